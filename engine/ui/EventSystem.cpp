/*
 * Turns mouse and touch input into handler calls on UI objects. Process runs once per RunFrame: it
 * lays out undrawn canvases, then takes each pointer through hit test, enter and exit, press, drag
 * and release, with PointerEventData carrying the gesture from frame to frame. Handlers run in the
 * middle of these steps and may disable the event system, which ends the pointers through
 * ReleaseAll. That is why the steps check Live() after calling out, and why ended pointers are
 * parked in retired_ until the frame is done.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine::ui {

namespace {

// Two presses on the same object this close together count as a double click.
constexpr float kMultiClickSeconds = 0.3f;

struct Registry {
    std::vector<Ref<EventSystem>> all;
    Ref<EventSystem> current;
};

Registry& R() {
    static Registry registry;
    return registry;
}

Vector2 MousePoint() {
    Vector3 m = Input::mousePosition();
    return {m.x, m.y};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registry and lifecycle

EventSystem* EventSystem::current() {
    // The system enabled last wins even while disabled. Once it is gone, the first enabled one is
    // taken, else the first registered. This fallback is not stored, so it is looked up again on
    // the next call.
    Registry& r = R();
    if (EventSystem* c = r.current.Get(); c && !c->IsDestroying()) return c;
    std::erase_if(r.all, [](const Ref<EventSystem>& e) { return !e || e->IsDestroying(); });
    EventSystem* fallback = nullptr;
    for (auto& e : r.all) {
        if (e->isActiveAndEnabled()) return e.Get();
        if (!fallback) fallback = e.Get();
    }
    return fallback;
}

void EventSystem::RunFrame() {
    if (EventSystem* es = current(); es && es->isActiveAndEnabled()) es->Process();
}

void EventSystem::Awake() {
    R().all.emplace_back(this);
    ColliderPointer::SetBlockPredicate(&EventSystem::PointerBlocksColliders);
}

void EventSystem::OnEnable() { R().current = this; }

void EventSystem::OnDisable() {
    ReleaseAll();
    SetSelectedGameObject(nullptr);
}

void EventSystem::OnDestroy() {
    Registry& r = R();
    std::erase_if(r.all, [this](const Ref<EventSystem>& e) { return !e || e.Get() == this; });
    if (r.current.Get() == this) r.current.Reset();
}

float EventSystem::dragThresholdPixels() const {
    // At 192 dpi the scale is 2, so a threshold of 10 becomes 20 pixels. At 72 dpi the 0.75 is
    // raised to 1, and a dpi of 0 also gives 1, so the threshold never shrinks.
    float scale = Screen::dpi > 0 ? Screen::dpi / 96.f : 1.f;
    return pixelDragThreshold * std::max(1.f, scale);
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    return GraphicRaycaster::RaycastAll(screenPoint);
}

std::vector<RaycastResult> EventSystem::RaycastWithin(const GameObject* root, Vector2 screenPoint) {
    if (!root) return {};
    return GraphicRaycaster::RaycastAll(screenPoint, root);
}

bool EventSystem::IsInside(const GameObject* root, Vector2 screenPoint) {
    return !RaycastWithin(root, screenPoint).empty();
}

bool EventSystem::IsTopmostInside(const GameObject* root, Vector2 screenPoint) {
    if (!root) return false;
    auto hits = RaycastAll(screenPoint);
    // Hits come top first, so the front one alone decides; no hit gives false.
    return !hits.empty() && hits.front().gameObject->transform()->IsChildOf(root->transform());
}

bool EventSystem::PointerBlocksColliders() {
    if (!current()) return false;
    return !RaycastAll(MousePoint()).empty();
}

bool EventSystem::IsPointerOverGameObject() const { return !RaycastAll(MousePoint()).empty(); }

bool EventSystem::IsPointerOverGameObject(long long fingerId) const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return !RaycastAll(t.position).empty();
    return false;
}

const PointerEventData* EventSystem::FindPointer(long long pointerId) const {
    if (pointerId == PointerEventData::kMouseId) return mouse_.get();
    auto it = touches_.find(pointerId);
    return it == touches_.end() ? nullptr : it->second.get();
}

RaycastResult EventSystem::TopHit(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// ---------------------------------------------------------------------------------------------
// Selection

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // OnDeselect and OnSelect run inside this method, so a handler that sets the selection again
    // would nest; the flag turns such a call into a warning.
    if (selecting_) {
        Log::Warning("The selection cannot change while it is changing.");
        return;
    }
    if (go == selected_.Get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // Assigned between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already sees the new one.
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// ---------------------------------------------------------------------------------------------
// The frame

void EventSystem::Process() {
    if (!Live()) return;
    processing_ = true;
    if (updateLayoutBeforeRaycast) {
        // A canvas drawn last frame was laid out then; one that was not (just built, or a frame
        // loop that does not draw) is laid out now.
        std::vector<Ref<Canvas>> roots;
        // Gathered as handles before any layout runs, then checked one by one, so a canvas
        // destroyed or disabled by an earlier layout is skipped.
        for (Canvas* c : Canvas::All())
            if (c->isRootCanvas() && c->drawOrder().empty()) roots.emplace_back(c);
        for (auto& c : roots)
            if (c && c->isActiveAndEnabled()) c->ForceUpdateLayout();
    }

    if (Input::touchCount() > 0) {
        // Fingers drive the pointers; the mouse they move is not a second pointer.
        if (mouse_) EnterExit(*mouse_, nullptr);
        hoverRestingAt_ = MousePoint();
        std::vector<Touch> touches = Input::touches();
        for (const Touch& t : touches) {
            if (!Live()) break;
            ProcessTouch(t);
        }
    } else {
        ProcessMouse();
    }
    if (Live()) DropVanishedTouches();
    processing_ = false;
    // Freed only here, because the steps above hold references to these objects across handler
    // calls.
    retired_.clear();
}

void EventSystem::ProcessMouse() {
    if (!mouse_) {
        mouse_ = std::make_unique<PointerEventData>();
        mouse_->pointerId = PointerEventData::kMouseId;
        mouse_->position = MousePoint();
    }
    PointerEventData& d = *mouse_;
    Vector2 pos = MousePoint();
    d.delta = pos - d.position;
    d.position = pos;
    d.scrollDelta = Input::mouseScrollDelta();
    d.used = false;
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    bool held = Input::GetMouseButton(0);

    if (hoverRestingAt_ && (pos != *hoverRestingAt_ || pressed || held)) hoverRestingAt_.reset();
    d.pointerCurrentRaycast = TopHit(pos);
    GameObject* over = d.pointerCurrentRaycast.gameObject;

    // A gesture whose release went unseen (the button went up while fingers had the screen).
    if (!pressed && !held && !released && (d.pointerPress || d.pointerDrag)) {
        Release(d, over, false);
        if (!Live()) return;
    }

    EnterExit(d, hoverRestingAt_ ? nullptr : over);
    if (!Live()) return;
    if (pressed) {
        Press(d, over);
        if (!Live()) return;
    }
    // A quick tap can go down and up within one frame, so press, drag and release may all run in
    // this call. Drag also runs on the release frame, so movement that first crosses the threshold
    // there becomes a drag, not a click.
    if (held || released) {
        Drag(d);
        if (!Live()) return;
    }
    if (released) {
        Release(d, over, true);
        if (!Live()) return;
    }
    if (d.IsScrolling()) Scroll(d, over);
}

void EventSystem::ProcessTouch(const Touch& touch) {
    bool began = touch.phase == TouchPhase::Began;
    bool ended = touch.phase == TouchPhase::Ended;
    bool cancelled = touch.phase == TouchPhase::Canceled;

    auto found = touches_.find(touch.fingerId);
    if (found == touches_.end()) {
        if (!began) return;  // a finger that touched down while we were not listening
        auto fresh = std::make_unique<PointerEventData>();
        fresh->pointerId = touch.fingerId;
        fresh->position = touch.position;
        found = touches_.emplace(touch.fingerId, std::move(fresh)).first;
    }
    PointerEventData& d = *found->second;
    d.delta = touch.position - d.position;
    d.position = touch.position;
    d.scrollDelta = {};
    d.used = false;
    d.pointerCurrentRaycast = TopHit(touch.position);
    GameObject* over = d.pointerCurrentRaycast.gameObject;

    if (!ended && !cancelled) {
        EnterExit(d, over);
        if (!Live()) return;
    }
    if (began) {
        Press(d, over);
        if (!Live()) return;
    }
    Drag(d);
    if (!Live()) return;
    if (ended || cancelled) {
        // The ended flag doubles as allowClick, so a cancelled touch releases without a click.
        Release(d, over, ended);
        if (!Live()) return;
        EnterExit(d, nullptr);
        if (!Live()) return;
        // Looked up again, since a handler may have disabled and re-enabled the system, which
        // empties touches_.
        auto it = touches_.find(touch.fingerId);
        if (it != touches_.end()) {
            retired_.push_back(std::move(it->second));
            touches_.erase(it);
        }
    }
}

// Ends the gestures of fingers that left the touch list without this system seeing an Ended or
// Canceled phase.
void EventSystem::DropVanishedTouches() {
    const auto& now = Input::touches();
    std::vector<long long> gone;
    for (auto& [id, d] : touches_)
        if (std::none_of(now.begin(), now.end(), [id = id](const Touch& t) { return t.fingerId == id; }))
            gone.push_back(id);
    // Works from collected ids, since Release calls handlers that may change touches_ and would
    // upset a loop over the map.
    for (long long id : gone) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        // Taken out of the map first, so a ReleaseAll made by a handler does not end this pointer
        // a second time.
        std::unique_ptr<PointerEventData> d = std::move(it->second);
        touches_.erase(it);
        Release(*d, nullptr, false);
        EnterExit(*d, nullptr);
        retired_.push_back(std::move(d));
        if (!Live()) return;
    }
}

void EventSystem::Press(PointerEventData& d, GameObject* over) {
    // A press with one still open means a release went unseen: close that one first.
    if (d.pointerPress || d.pointerDrag) {
        Release(d, nullptr, false);
        if (!Live()) return;
    }
    // Set before the pointer-down handlers run, so they can override these values; clearing
    // useDragThreshold, for instance, lets the drag start without covering the distance.
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Pressing anything but the selected object (or its parts) drops the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);

    // Runs after the old selection is dropped, so a pointer-down handler can select an object and
    // keep it selected.
    GameObject* target =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!Live()) return;
    // Without a pointer-down handler, the nearest click handler becomes the press target, so
    // Release has an object to match the click against.
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    float now = Time::unscaledTime;
    // Presses at 1.0, 1.2 and 1.4 seconds on the same object count 1, 2, 3, because each is
    // measured from the one before. lastPress is written when a press ends, so here it still names
    // the previous one.
    if (target && target == d.lastPress.Get() && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = target;
    d.rawPointerPress = over;

    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

// Starts the drag once, then sends OnDrag on each later call, even if the pointer rests. The frame
// of OnBeginDrag gets its OnDrag too.
void EventSystem::Drag(PointerEventData& d) {
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        if (!d.IsPointerMoving()) return;
        float threshold = dragThresholdPixels();
        // Compares squared lengths. With a threshold of 10, a move of (6, 8) gives 100, which is
        // not below 100, and starts the drag; (6, 7) gives 85 and waits.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
        d.dragging = true;
        d.eligibleForClick = false;
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // OnBeginDrag may have ended the gesture, which clears dragging; no OnDrag may follow
        // then.
        if (!Live() || !d.dragging) return;
        // The gesture is a drag now: the object that was pressed lets go.
        if (GameObject* press = d.pointerPress.Get(); press && press != d.pointerDrag.Get()) {
            d.lastPress = press;
            // Cleared before the call, so the later Release finds no press target and sends no
            // second pointer up.
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            if (!Live() || !d.dragging) return;
        }
    }
    // A begin-drag handler may have handed the drag to another object.
    if (GameObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, GameObject* over, bool allowClick) {
    // Each step clears its state before it calls out, so a handler that switches the event system
    // off (which releases everything) never sees a call twice.
    GameObject* press = d.pointerPress.Get();
    bool click = allowClick && d.eligibleForClick;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.eligibleForClick = false;
    if (press) {
        d.lastPress = press;
        // OnPointerUp may destroy the pressed object; the handle then reads as null where the raw
        // pointer would dangle.
        Ref<GameObject> pressRef = press;
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        press = pressRef.Get();
        // The handler search walks up from the release point, so pressing a button's icon and
        // letting go on its plain label still clicks the button.
        if (click && press && Live() && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == press)
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        d.dragging = false;
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Held until now so that OnEndDrag can still read which object was dragged.
    d.pointerDrag.Reset();
}

void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    // Every hovered object gets its exit here. This also covers an old target that was destroyed:
    // its surviving parents are still in hovered, so they are left, then entered afresh if the new
    // target lies under them.
    if (!newEnter || !d.pointerEnter) {
        std::vector<Ref<GameObject>> left;
        // Emptied before the calls, so a nested call from a handler finds nothing left to exit.
        left.swap(d.hovered);
        d.pointerEnter.Reset();
        for (auto& go : left)
            if (go) ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        if (!newEnter) return;
    }
    if (d.pointerEnter.Get() == newEnter) return;

    // Leave the objects between the old one and the first parent both share; enter the new ones.
    Transform* common = nullptr;
    if (GameObject* old = d.pointerEnter.Get()) {
        // Moving from button A to button B in one panel makes the panel common: A is left, B is
        // entered, and the panel gets no call.
        for (Transform* t = old->transform(); t && !common; t = t->parent())
            if (newEnter->transform()->IsChildOf(t)) common = t;
        std::vector<Ref<GameObject>> leaving;
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) leaving.emplace_back(t->gameObject());
        std::erase_if(d.hovered, [&](const Ref<GameObject>& h) {
            return !h || std::find(leaving.begin(), leaving.end(), h) != leaving.end();
        });
        for (auto& go : leaving)
            if (go) ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    d.pointerEnter = newEnter;
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) entering.emplace_back(t->gameObject());
    for (auto& go : entering) {
        // Recorded before the call, so an exit triggered inside OnPointerEnter includes this
        // object.
        d.hovered.push_back(go);
        if (go) ExecuteEvents::Execute<IPointerEnterHandler>(go.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Scroll(PointerEventData& d, GameObject* over) {
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::ReleaseAll() {
    // Detach first: the calls below may come back here.
    std::vector<std::unique_ptr<PointerEventData>> ending;
    if (mouse_) ending.push_back(std::move(mouse_));
    for (auto& [id, d] : touches_) ending.push_back(std::move(d));
    touches_.clear();
    for (auto& d : ending) {
        Release(*d, nullptr, false);
        EnterExit(*d, nullptr);
    }
    // During Process a caller up the stack may still use one of these pointers, so they are kept
    // until the frame ends; otherwise they are freed on return.
    if (processing_) {
        for (auto& d : ending) retired_.push_back(std::move(d));
    }
}

}  // namespace engine::ui
