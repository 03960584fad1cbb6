/*
 * Keeps one program-wide map from event id to a list of callbacks, and the public functions all
 * work on that map. Registering appends an entry and hands back its handle; removing by handle or
 * by owner filters the list and erases an id left with none. Posting walks a copy of the list but
 * rechecks the live map before each call, which lets a callback change the registrations. The
 * extension functions reorder their arguments and forward to the same map. Nothing here takes a
 * lock.
 */
#include "game/utility/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace vantor {

namespace {

// `bound` tells a listener that never had an owner from one whose owner is gone, since `owner`
// alone reads as empty in both cases. The callback is shared so that the copy made in PostEvent
// keeps it alive even when it removes itself while running.
struct Listener {
    EventDispatcher::Handle handle;
    std::shared_ptr<EventDispatcher::Callback> callback;
    bool bound;
    engine::Ref<engine::Object> owner;
};

// A function-local static is built on first use, so registering from another file's static
// initializer finds a ready map.
std::map<EventID, std::vector<Listener>>& Listeners() {
    static std::map<EventID, std::vector<Listener>> listeners;
    return listeners;
}

EventDispatcher::Handle NextHandle() {
    static EventDispatcher::Handle next = 0;
    // Counting up before returning makes the first handle 1 and leaves 0 free for a refused
    // registration. The counter is shared by all ids, so a handle never repeats across them.
    return ++next;
}

EventDispatcher::Handle Register(EventID id, bool bound, engine::Ref<engine::Object> owner,
                                 EventDispatcher::Callback callback) {
    // Returning before the map is touched keeps a refused callback from creating an empty list.
    if (!callback) return 0;
    const auto handle = NextHandle();
    Listeners()[id].push_back(
        {handle, std::make_shared<EventDispatcher::Callback>(std::move(callback)), bound, std::move(owner)});
    return handle;
}

// Removes the listeners of the id that match, dropping the id once its list is empty.
template <class Match>
void RemoveIf(EventID id, Match match) {
    auto& all = Listeners();
    auto it = all.find(id);
    if (it == all.end()) return;
    std::erase_if(it->second, match);
    // HasListeners only looks for the key, so an empty list must not stay behind.
    if (it->second.empty()) all.erase(it);
}

bool IsRegistered(EventID id, EventDispatcher::Handle handle) {
    auto& all = Listeners();
    auto it = all.find(id);
    if (it == all.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Listener& l) { return l.handle == handle; });
}

void LogFailure(EventID id, const char* message) {
    engine::Log::Error(
        engine::Format("Error when PostEvent : {0}, message : {1}", EnumUtility::GetName(id), message));
}

}  // namespace

EventDispatcher::Handle EventDispatcher::RegisterListener(EventID id, Callback callback) {
    return Register(id, false, {}, std::move(callback));
}

EventDispatcher::Handle EventDispatcher::RegisterListener(EventID id, engine::Ref<engine::Object> owner,
                                                          Callback callback) {
    // An owner that already reads as gone still counts as bound, so the next post drops the entry
    // without calling it.
    return Register(id, true, std::move(owner), std::move(callback));
}

void EventDispatcher::RemoveListener(EventID id, Handle handle) {
    RemoveIf(id, [&](const Listener& l) { return l.handle == handle; });
}

void EventDispatcher::RemoveListener(EventID id) {
    Listeners().erase(id);
}

void EventDispatcher::RemoveListeners(EventID id, const engine::Object* owner) {
    // A destroyed owner reads as null, so without this test a null argument would match listeners
    // whose owners are gone.
    if (owner == nullptr) return;
    RemoveIf(id, [&](const Listener& l) { return l.bound && l.owner.Get() == owner; });
}

void EventDispatcher::PostEvent(EventID id, engine::Object* sender, const std::vector<std::any>& params) {
    auto it = Listeners().find(id);
    if (it == Listeners().end()) return;
    // Callbacks may register or remove listeners (their own included) while we walk, so walk a copy and
    // check each entry is still registered before calling it.
    const std::vector<Listener> snapshot = it->second;
    for (const auto& listener : snapshot) {
        // If A and B are registered and A removes B, B is still in the copy; this lookup is what
        // stops the call.
        if (!IsRegistered(id, listener.handle)) continue;
        if (listener.bound && !listener.owner) {
            RemoveListener(id, listener.handle);
            continue;
        }
        try {
            (*listener.callback)(sender, params);
        } catch (const std::exception& e) {
            LogFailure(id, e.what());
            RemoveListener(id, listener.handle);
        } catch (...) {
            LogFailure(id, "unknown exception");
            RemoveListener(id, listener.handle);
        }
    }
}

bool EventDispatcher::HasListeners(EventID id) {
    return Listeners().contains(id);
}

std::size_t EventDispatcher::ListenerCount(EventID id) {
    auto it = Listeners().find(id);
    return it == Listeners().end() ? 0 : it->second.size();
}

EventDispatcher::Handle EventDispatcherExtension::RegisterListener(engine::Object* owner, EventID id,
                                                                   EventDispatcher::Callback callback) {
    // With no owner the listener is unbound: it stays until removed by handle or with its whole
    // id, or until it throws.
    if (owner == nullptr) return EventDispatcher::RegisterListener(id, std::move(callback));
    return EventDispatcher::RegisterListener(id, engine::Ref<engine::Object>(owner), std::move(callback));
}

void EventDispatcherExtension::RemoveListener(engine::Object*, EventID id, EventDispatcher::Handle handle) {
    EventDispatcher::RemoveListener(id, handle);
}

void EventDispatcherExtension::RemoveListener(engine::Object* owner, EventID id) {
    EventDispatcher::RemoveListeners(id, owner);
}

void EventDispatcherExtension::PostEvent(engine::Object* sender, EventID id,
                                         const std::vector<std::any>& params) {
    EventDispatcher::PostEvent(id, sender, params);
}

}  // namespace vantor
