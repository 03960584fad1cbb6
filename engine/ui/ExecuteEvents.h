#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Finds handlers of an event interface and calls them.
class ExecuteEvents {
public:
    // Whether a component may be called now: alive, on an active object, and enabled if it is a
    // behaviour.
    static bool ShouldSendTo(const Component* component);

    template <class H>
    static bool HasHandler(const GameObject* go) {
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) && ShouldSendTo(c.get())) return true;
        return false;
    }

    // The nearest object, from `go` up through its parents, with a handler for H; or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (HasHandler<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls `call(handler)` for every handler of H on `go` (in component order); true when there
    // was one. Handlers may add, remove or destroy components or the object while this runs.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (!HasHandler<H>(go)) return false;
        std::vector<Ref<Component>> receivers;
        for (auto& c : go->components())
            if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
        bool any = false;
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (!c || !ShouldSendTo(c)) continue;
            if (H* h = dynamic_cast<H*>(c)) {
                call(*h);
                any = true;
            }
        }
        return any;
    }

    // Execute on the nearest handler from `go` up; returns the object that handled it, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, call);
        return target;
    }

    // The same, starting at the parent of `go`: a handler that wants to pass an event on (a tile
    // that lets its scroll view scroll) calls this from its own handler.
    template <class H, class F>
    static GameObject* ExecuteInParents(GameObject* go, F&& call) {
        Transform* p = go ? go->transform()->parent() : nullptr;
        return p ? ExecuteHierarchy<H>(p->gameObject(), call) : nullptr;
    }
};

}  // namespace engine::ui
