#pragma once

#include <functional>

namespace engine {

class GameObject;

// Turns mouse button 0 (a finger, through the simulated mouse) into the collider pointer calls of
// Behaviour, once per frame after Input::ProcessFrame:
// - in the frame the button goes down, the topmost collider under the pointer (Physics2D, through
//   Camera::main) captures the pointer and every behaviour on its object gets OnMouseDown;
// - in every later frame the button is held, OnMouseDrag, moving or not and wherever the pointer
//   is (never in the press frame itself);
// - in the frame it goes up, OnMouseUp, to the captured object wherever the pointer is.
// Only behaviours that are enabled on an active object are called. The capture belongs to the
// object, not its collider: removing the collider mid-drag does not end it. A destroyed captured
// object ends the capture silently; a deactivated one gets no calls until it is active again.
//
// Blocking (a flag, or a predicate such as "the pointer is over the user interface") is read when
// the button goes down: a blocked press captures nothing, so nothing is called until the next
// press. A drag that began unblocked runs to its release even if blocking turns on meanwhile, so
// a picked-up object always sees its release.
class ColliderPointer {
public:
    static void Dispatch();

    static void SetBlocked(bool blocked);
    static void SetBlockPredicate(std::function<bool()> predicate);
    // The flag, or the predicate's answer now.
    static bool IsBlocked();

    // The object holding the pointer, or null.
    static GameObject* captured();

    // Drops the capture (without calls), the flag and the predicate.
    static void Reset();
};

}  // namespace engine
