#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a GameObject. Owned by its object; dies with it.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // This component as a Behaviour, or null: the question every activation asks of every
    // component, answered without a cast.
    Behaviour* AsBehaviour() const { return behaviour_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    Behaviour* behaviour_ = nullptr;
};

}  // namespace engine
