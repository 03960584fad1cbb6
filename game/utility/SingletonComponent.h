/*
 * Keeps one shared T per type in a static reference, filled by Awake through SetInstance or, if
 * Instance() is called earlier, by a search of the current world. A later copy gets a warning and
 * stays alive, but does not replace the live one.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/utility/TypeName.h"

namespace vantor {

// A component singleton that is never created on demand: the scene must hold one.
template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        T* found = engine::World::Current().FindObjectOfType<T>();
        if (!found) {
            engine::Log::Warning(engine::Format(
                "[SingletonComponent] Returning null instance for component of type {0}.", TypeName<T>()));
            return nullptr;
        }
        instance = found;
        return found;
    }

    // Looks only at the stored reference, without the search Instance() makes, so it can be false
    // while an unregistered T sits in the scene.
    static bool Exists() { return static_cast<bool>(instance); }

    static inline bool isInitialized = false;

    // Subclasses that override this call it first.
    void Awake() override { SetInstance(); }

protected:
    bool SetInstance() {
        if (T* live = instance.Get(); live && live != this) {
            engine::Log::Warning("[SingletonComponent] Instance already set for type " + FullTypeName<T>());
            return false;
        }
        instance = GetComponent<T>();
        isInitialized = true;
        return true;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace vantor
