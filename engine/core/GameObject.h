#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

namespace detail {

// Component lookups ask "is this component a T?" thousands of times a frame, mostly of the same
// few classes; a failing dynamic_cast walks the whole class tree each time (and compares class
// names as strings). The answer depends only on the two classes, so it is asked of dynamic_cast
// once per pair and remembered, per thread so with no lock, in a small two-way table indexed by
// the component's class: a class pushed out by two others is asked again. A T that is a
// component is then reached with a static_cast, and a Behaviour straight from the component.
struct CastAnswer {
    const std::type_info* type = nullptr;
    bool isT = false;
};
constexpr size_t kCastSets = 64;

template <class T>
CastAnswer* ComponentCastAnswers() {
    thread_local CastAnswer answers[kCastSets * 2];
    return answers;
}

inline size_t CastSet(const std::type_info* type) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58) % kCastSets;
}

template <class T, class From>
T* ComponentCast(From* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Behaviour> && std::is_base_of_v<Component, From>) {
        return c->AsBehaviour();
    } else {
        const std::type_info* type = &typeid(*c);
        CastAnswer* set = ComponentCastAnswers<T>() + CastSet(type) * 2;
        for (int way = 0; way < 2; ++way)
            if (set[way].type == type) {
                if (!set[way].isT) return nullptr;
                if constexpr (std::is_base_of_v<From, T>)
                    return static_cast<T*>(c);
                else
                    return dynamic_cast<T*>(c);
            }
        T* t = dynamic_cast<T*>(c);
        set[1] = set[0];  // the newer answer first, the older kept beside it
        set[0] = {type, t != nullptr};
        return t;
    }
}

}  // namespace detail

// A node of the scene: a Transform, a list of components, an active flag, a tag.
// Created with GameObject::Create and owned by the World; destroyed with engine::Destroy.
class GameObject : public Object {
public:
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a Transform subclass (RectTransform for UI).
    template <class TransformT>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateWithTransform(std::move(name), parent, std::make_unique<TransformT>());
    }
    static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);

    ~GameObject() override;

    Transform* transform() const { return transform_.get(); }
    World* world() const { return world_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        if (auto* t = detail::ComponentCast<T>(static_cast<Component*>(transform_.get()))) return t;
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_->children())
            if (auto* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_.get(); t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    // An active object by name anywhere in the world, or null.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(Object* obj);

    GameObject(std::string name, World* world, std::unique_ptr<Transform> t);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive();
    void ApplyActive(bool nowActive);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        if (auto* t = detail::ComponentCast<T>(static_cast<Component*>(transform_.get()))) out.push_back(t);
        for (auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (auto* child : transform_->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    size_t worldIndex_ = 0;
};

// Asks for the object (a GameObject with its children, or one component) to be destroyed at the
// end of the frame. Calling it twice is harmless; a null object is ignored.
void Destroy(Object* obj);
// Destroys at once; for teardown and scene loads, not for game code inside a frame.
void DestroyImmediate(Object* obj);
// The object's root survives engine scene loads.
void DontDestroyOnLoad(Object* obj);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
