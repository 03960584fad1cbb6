/*
 * Builds scene nodes, attaches components and carries activation changes down the tree. Create
 * hands the new object to a World and links it under a parent or as a root; AddComponent then goes
 * through Attach, which wakes and enables a Behaviour if the object is active. SetActive goes
 * through RefreshActive to ApplyActive, which visits this object's components first and its
 * children after. Callbacks may change the tree or the flags midway, so state is written before
 * each callback and checked again after it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n, World* world, std::unique_ptr<Transform> t)
    : Object(std::move(n)), world_(world), transform_(std::move(t)) {
    transform_->gameObject_ = this;
}

GameObject::~GameObject() {
    // Components go first, in reverse order of addition, then the transform.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
    // A child joins its parent's world, which need not be the current one; only a root falls back
    // to World::Current().
    World& world = parent ? *parent->gameObject()->world() : World::Current();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), &world, std::move(t)));
    GameObject* raw = go.get();
    world.Adopt(std::move(go));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_.get());
        // Copied directly, with no callbacks, because the object has no components yet. Under an
        // inactive parent it starts inactive, so Awake waits for the first activation.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        raw->transform_->OnParentChanged();
    } else {
        world.AddRoot(raw);
    }
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer is set before Awake runs, since Awake may ask for its object, transform or
    // sibling components.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    auto* b = detail::ComponentCast<Behaviour>(raw);
    if (!b || !activeInHierarchy_ || IsDestroying()) return;
    // Set before the call, so that an activation triggered from inside Awake does not run Awake a
    // second time.
    b->awakened_ = true;
    b->Awake();
    // Awake may have disabled, deactivated or destroyed it.
    if (b->enabled_ && activeInHierarchy_ && !b->IsDestroying() && !b->active_) {
        // Marked active before OnEnable, so a deactivation from inside that callback sees it and
        // sends the matching OnDisable.
        b->active_ = true;
        world_->BehaviourEnabled(b);
        b->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // An object is active only if its own flag and its whole parent chain are on; a root counts as
    // having an active parent.
    ApplyActive(parentActive && activeSelf_);
}

void GameObject::ApplyActive(bool nowActive) {
    // With no change the whole subtree is skipped, as its state already follows from this flag.
    if (nowActive == activeInHierarchy_) return;
    // Stored before any callback, so a nested SetActive compares against the new state and can be
    // noticed by the loop below.
    activeInHierarchy_ = nowActive;
    // Components by index: a callback may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = detail::ComponentCast<Behaviour>(components_[i].get());
        if (!b || b->IsDestroying()) continue;
        if (nowActive) {
            if (activeInHierarchy_ != nowActive) break;  // a callback flipped us back
            // Awake runs once in a component's life, at its first activation, even if the
            // component is disabled; OnEnable also needs enabled_.
            if (!b->awakened_) {
                b->awakened_ = true;
                b->Awake();
            }
            if (b->enabled_ && !b->active_ && activeInHierarchy_ && !b->IsDestroying()) {
                b->active_ = true;
                world_->BehaviourEnabled(b);
                b->OnEnable();
            }
        } else if (b->active_) {
            b->active_ = false;
            world_->BehaviourDisabled(b);
            b->OnDisable();
        }
    }
    // If a callback flipped the state, the nested ApplyActive has already dealt with the children,
    // and going on would push the outdated value down.
    if (activeInHierarchy_ != nowActive) return;
    // A callback may reparent children, so walk a copy; most objects have a handful of children,
    // and a pool activating hundreds of copies should not allocate for each.
    const auto& live = transform_->children();
    constexpr size_t kInline = 16;
    Transform* inlineCopy[kInline];
    std::vector<Transform*> heapCopy;
    std::span<Transform*> children;
    if (live.size() <= kInline) {
        std::copy(live.begin(), live.end(), inlineCopy);
        children = std::span<Transform*>(inlineCopy, live.size());
    } else {
        heapCopy = live;
        children = heapCopy;
    }
    for (auto* child : children) {
        // A child moved elsewhere by an earlier callback no longer takes its state from this
        // object.
        if (child->parent() != transform_.get()) continue;
        GameObject* go = child->gameObject();
        // A child switched off by itself stays off when the parent comes on: true && false gives
        // false, which it already has, so its call returns at once.
        go->ApplyActive(nowActive && go->activeSelf_);
    }
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    World::Current().ForEachObject([&](GameObject* go) {
        // The callback cannot stop the walk, so !found keeps the first match in the world's
        // visiting order. Inactive objects never match.
        if (!found && go->activeInHierarchy_ && go->name == name) found = go;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject([&](GameObject* go) {
        if (!found && go->activeInHierarchy_ && go->tag == tag) found = go;
    });
    return found;
}

void Destroy(Object* obj) {
    if (!obj) return;
    // Without a current world the request is dropped.
    if (World* w = World::CurrentOrNull()) w->QueueDestroy(obj);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (World* w = World::CurrentOrNull()) w->DestroyNow(obj);
}

void DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    // The flag goes on the root, so passing a component or a nested child keeps the whole tree it
    // belongs to.
    go->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

}  // namespace engine
