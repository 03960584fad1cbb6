#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
struct Touch;
}

namespace engine::ui {

// Turns the mouse and the touch screen into the UI's pointer calls (see EventHandlers.h).
//
// Once a frame (RunFrame, from the World's input phase) each pointer — the left mouse button, or
// each finger while any finger is down — goes through the same steps:
// - enter and exit as it moves over objects (the mouse hovers with or without a button held; a
//   finger enters at its press and leaves at its release);
// - at the press: the nearest pointer-down handler up from the hit (or, without one, the nearest
//   click handler) becomes the press target, the nearest drag handler the drag candidate (which
//   gets OnInitializePotentialDrag), and the nearest selectable is selected (a press elsewhere
//   clears the selection);
// - once the pointer has moved past the drag threshold, OnBeginDrag and OnDrag to the candidate:
//   the click is off, and a press target other than the dragged object gets its pointer up now;
// - at the release: pointer up to the press target, the click when released over the same object
//   with no drag, then OnEndDrag. A cancelled touch never clicks.
// The wheel goes to the nearest scroll handler under the mouse.
//
// The event system that was enabled last is current; switched off, it stays current (so whoever
// switched it off can switch it back on), processes nothing, and ends every press and drag
// cleanly (pointer up, end drag, exit) and clears the selection as it goes off.
class EventSystem : public Behaviour {
public:
    static EventSystem* current();
    // One frame of pointer handling by the current event system, when it is enabled.
    static void RunFrame();

    // How far (in screen pixels at 96 dpi; scaled up on denser screens) a press moves before it
    // is a drag.
    float pixelDragThreshold = 10;
    float dragThresholdPixels() const;
    // Lays out the root canvases that were not drawn last frame (just built, or in a frame loop
    // that does not draw) before hit-testing, so they are hit where they will be drawn.
    bool updateLayoutBeforeRaycast = true;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the current object (OnDeselect) and selects `go` (OnSelect); null clears.
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    // Whether the mouse, or the finger with this id, is over any UI that catches the pointer (from
    // the positions now, whether or not this event system is enabled).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(long long fingerId) const;

    // Every graphic under the point, top first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Hit-testing of one object tree, for code that owns a part of the screen (a scene manager
    // that asks whether a press landed on a popup, a transition that covers the screen):
    // RaycastWithin lists the hits in `root`'s tree as if nothing else were on screen, top first;
    // IsInside says whether there is one; IsTopmostInside whether the topmost UI at the point
    // belongs to `root` (nothing of another tree covers it there).
    static std::vector<RaycastResult> RaycastWithin(const GameObject* root, Vector2 screenPoint);
    static bool IsInside(const GameObject* root, Vector2 screenPoint);
    static bool IsTopmostInside(const GameObject* root, Vector2 screenPoint);
    // The collider pointer's block predicate: a press on UI does not reach the world's colliders.
    // It holds while the event system is switched off too: the UI still covers the world.
    static bool PointerBlocksColliders();

    // The state of a pointer being tracked (PointerEventData::kMouseId for the mouse), or null.
    const PointerEventData* FindPointer(long long pointerId) const;

    // One frame of pointer handling (RunFrame calls it on the current event system).
    void Process();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Live() const { return isActiveAndEnabled(); }
    RaycastResult TopHit(Vector2 screenPoint) const;
    void ProcessMouse();
    void ProcessTouch(const Touch& touch);
    void Press(PointerEventData& d, GameObject* over);
    void Drag(PointerEventData& d);
    void Release(PointerEventData& d, GameObject* over, bool allowClick);
    void EnterExit(PointerEventData& d, GameObject* newEnter);
    void Scroll(PointerEventData& d, GameObject* over);
    // Ends every gesture and forgets the pointers.
    void ReleaseAll();
    void DropVanishedTouches();

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::unique_ptr<PointerEventData> mouse_;
    std::map<long long, std::unique_ptr<PointerEventData>> touches_;
    // Pointers ended while a frame was being processed; freed when it is done.
    std::vector<std::unique_ptr<PointerEventData>> retired_;
    bool processing_ = false;
    // After a touch the (simulated) mouse rests where the finger lifted: it does not hover until
    // it moves, so a tapped button does not stay highlighted on a phone.
    std::optional<Vector2> hoverRestingAt_;
};

}  // namespace engine::ui
