#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/utility/TypeName.h"

namespace Patterns {

// A component singleton where the first one made wins: a later copy removes its own object.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = s_instance.Get(); live && !live->IsDestroying()) return live;
        T* found = engine::World::Current().FindObjectOfType<T>();
        if (!found) found = engine::GameObject::Create(vantor::TypeName<T>())->template AddComponent<T>();
        if (!s_instance) s_instance = found;
        return s_instance.Get();
    }

    // Subclasses that override this call it first.
    void Awake() override {
        if (T* live = s_instance.Get(); live && live != this) {
            engine::Destroy(gameObject());
            return;
        }
        s_instance = static_cast<T*>(this);
        engine::DontDestroyOnLoad(gameObject());
    }

protected:
    static inline engine::Ref<T> s_instance;
};

}  // namespace Patterns
