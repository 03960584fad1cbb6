#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/utility/DelayBehaviour.h"
#include "game/utility/TypeName.h"

namespace vantor {

// A component singleton that lives for the whole run: found in the loaded objects, or made on an
// object of its own named after the class, kept across scene loads. Recreated after a Dispose.
template <class T>
class SingletonBehaviour : public DelayBehaviour {
public:
    static T* Get() {
        if (T* live = _instance.Get()) return live;
        T* found = engine::World::Current().FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* go = engine::GameObject::Create(TypeName<T>());
            found = go->AddComponent<T>();
            engine::DontDestroyOnLoad(go);
        }
        _instance = found;
        return found;
    }

    static void Dispose() {
        if (T* live = _instance.Get()) engine::Destroy(live->gameObject());
        _instance.Reset();
    }

    static bool HasInstance() { return static_cast<bool>(_instance); }

    // Subclasses that override this call it.
    void OnDestroy() override {
        if (_instance.Get() == this) _instance.Reset();
    }

protected:
    static inline engine::Ref<T> _instance;
};

}  // namespace vantor
