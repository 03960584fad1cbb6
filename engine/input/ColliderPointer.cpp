/*
 * Follows button 0 through press, hold and release, and calls OnMouseDown, OnMouseDrag and
 * OnMouseUp on the object that took the press. Dispatch reads the current Input state and keeps
 * the captured object in shared state between calls, so hit testing and blocking matter just at
 * the press.
 */
#include "engine/input/ColliderPointer.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

struct State {
    Ref<GameObject> captured;
    bool blocked = false;
    std::function<bool()> blockPredicate;
};

State& S() {
    static State state;
    return state;
}

bool Alive(const Ref<GameObject>& go) {
    return go && !go->IsDestroying();
}

void Send(GameObject* go, void (Behaviour::*call)()) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    // Handlers may add, remove or destroy behaviours, or the object itself, as they run.
    std::vector<Ref<Behaviour>> receivers;
    // Listing the receivers first means a behaviour added by a handler misses this call. Each one
    // is checked again before its turn, so one destroyed or disabled meanwhile is skipped.
    for (Behaviour* b : go->GetComponents<Behaviour>()) receivers.emplace_back(b);
    Ref<GameObject> self = go;
    for (auto& r : receivers) {
        if (!Alive(self) || !self->activeInHierarchy()) return;
        if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) (b->*call)();
    }
}

GameObject* TopmostUnderPointer() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
    BoxCollider2D* hit = Physics2D::OverlapPoint({world.x, world.y});
    return hit ? hit->gameObject() : nullptr;
}

}  // namespace

void ColliderPointer::Dispatch() {
    State& s = S();
    if (s.captured && !Alive(s.captured)) s.captured.Reset();

    if (Input::GetMouseButtonDown(0)) {
        // A press with a capture still open means a release went unseen: close it first.
        if (Ref<GameObject> previous = s.captured) {
            // Cleared before the call, so captured() is already null inside OnMouseUp. This comes
            // ahead of the blocking test, so a blocked press still closes the old capture.
            s.captured.Reset();
            Send(previous.Get(), &Behaviour::OnMouseUp);
        }
        if (IsBlocked()) return;
        if (GameObject* target = TopmostUnderPointer()) {
            // Set before the call, so an OnMouseDown handler already sees this object in
            // captured().
            s.captured = target;
            Send(target, &Behaviour::OnMouseDown);
        }
    } else if (!Input::GetMouseButton(0)) {
        // The branch tests that the button is not held, not that it went up this frame, so a
        // capture still closes if that frame was missed.
        if (Ref<GameObject> released = s.captured) {
            s.captured.Reset();
            Send(released.Get(), &Behaviour::OnMouseUp);
        }
    } else if (s.captured) {
        Send(s.captured.Get(), &Behaviour::OnMouseDrag);
    }
}

void ColliderPointer::SetBlocked(bool blocked) {
    S().blocked = blocked;
}

void ColliderPointer::SetBlockPredicate(std::function<bool()> predicate) {
    S().blockPredicate = std::move(predicate);
}

bool ColliderPointer::IsBlocked() {
    return S().blocked || (S().blockPredicate && S().blockPredicate());
}

GameObject* ColliderPointer::captured() {
    return Alive(S().captured) ? S().captured.Get() : nullptr;
}

void ColliderPointer::Reset() {
    S() = State{};
}

}  // namespace engine
