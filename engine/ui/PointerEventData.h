#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/SortKey.h"

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The canvas whose draw item the graphic belongs to.
    const Canvas* canvas = nullptr;
    Vector2 screenPosition{};
    // Where the hit sits in the draw order: its canvas's key, then its place in that canvas.
    SortKey sortKey{};
    int depth = 0;

    bool isValid() const { return gameObject != nullptr; }
};

// What the event system knows about one pointer (the mouse, or one finger), handed to every
// handler it calls. Object fields are weak: an object destroyed mid-gesture reads as null.
class PointerEventData {
public:
    // The mouse's id; fingers use their own ids.
    static constexpr long long kMouseId = -1;

    long long pointerId = kMouseId;
    Vector2 position{};
    // Movement since the previous frame.
    Vector2 delta{};
    Vector2 pressPosition{};
    // Wheel movement this frame (y > 0 away from the user).
    Vector2 scrollDelta{};

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The object under the pointer that received the enter call, and its parents that did too.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that received the pointer down (or will get the click), the object actually hit
    // at the press, and the last object pressed (for click counting).
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    // The drag target. A begin-drag handler may set it to another object to hand the gesture over
    // (a scroll view passing an off-axis drag to the one around it).
    Ref<GameObject> pointerDrag;

    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may clear it in OnInitializePotentialDrag to start dragging on the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
    GameObject* enterObject() const { return pointerEnter.Get(); }

    // A handler marks the event used; later handlers can look.
    void Use() { used = true; }
    bool used = false;
};

}  // namespace engine::ui
