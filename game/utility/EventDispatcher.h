#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/utility/EventID.h"

namespace vantor {

// The game's class-wide event hub: per event id, the callbacks registered for it, called in registration
// order. A callback that throws is logged and dropped; the others still run. Main thread only.
class EventDispatcher {
public:
    using Callback = std::function<void(engine::Object* sender, const std::vector<std::any>& params)>;
    // Names one registration; 0 is never handed out.
    using Handle = uint64_t;

    static Handle RegisterListener(EventID id, Callback callback);
    // A listener bound to an owner: once the owner is destroyed it is skipped and dropped.
    static Handle RegisterListener(EventID id, engine::Ref<engine::Object> owner, Callback callback);

    static void RemoveListener(EventID id, Handle handle);
    // Every callback of the id.
    static void RemoveListener(EventID id);
    // Every callback of the id bound to that owner.
    static void RemoveListeners(EventID id, const engine::Object* owner);

    // Calls the id's callbacks with the sender and the parameters. Listeners added while posting wait for
    // the next post; listeners removed while posting are not called.
    static void PostEvent(EventID id, engine::Object* sender = nullptr,
                          const std::vector<std::any>& params = {});

    // Whether the id has a list at all (an id whose last callback goes is dropped).
    static bool HasListeners(EventID id);
    static std::size_t ListenerCount(EventID id);
};

// The same operations in the form a component uses: the component is the owner of what it registers and
// the sender of what it posts.
class EventDispatcherExtension {
public:
    static EventDispatcher::Handle RegisterListener(engine::Object* owner, EventID id,
                                                    EventDispatcher::Callback callback);
    static void RemoveListener(engine::Object* owner, EventID id, EventDispatcher::Handle handle);
    // Every callback of the id that this owner registered.
    static void RemoveListener(engine::Object* owner, EventID id);
    static void PostEvent(engine::Object* sender, EventID id, const std::vector<std::any>& params = {});
};

}  // namespace vantor
