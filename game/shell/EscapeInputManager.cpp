/*
 * Update polls Escape each frame and, with no busy key held, has Dispatch run Ask over `tops` and
 * then `normals`. Append and InsertTop both go through Add, which numbers handlers from one
 * counter, so an id is unique across the two lists and Remove can search both. Ask walks a
 * snapshot of ids instead of the list itself, which lets handlers register and remove freely
 * during a press.
 */
#include "game/shell/EscapeInputManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

EscapeInputManager::HandlerId EscapeInputManager::Add(std::vector<Entry>& list, Handler handler,
                                                      engine::Object* owner) {
    if (!handler) return 0;
    const HandlerId id = ++nextId_;
    // `bound` is stored apart from the reference because a dead owner and no owner would both read
    // as null.
    list.insert(list.begin(),
                Entry{id, std::move(handler), owner != nullptr, engine::Ref<engine::Object>(owner)});
    return id;
}

EscapeInputManager::HandlerId EscapeInputManager::Append(Handler handler, engine::Object* owner) {
    return Add(normals, std::move(handler), owner);
}

EscapeInputManager::HandlerId EscapeInputManager::InsertTop(Handler handler, engine::Object* owner) {
    return Add(tops, std::move(handler), owner);
}

void EscapeInputManager::Remove(HandlerId id) {
    if (id == 0) return;
    auto same = [id](const Entry& e) { return e.id == id; };
    std::erase_if(normals, same);
    std::erase_if(tops, same);
}

void EscapeInputManager::Clear() {
    normals.clear();
}

// Keys are not counted: two appends of the same key are undone by one RemoveKey.
void EscapeInputManager::AppendKey(const std::string& key) {
    if (std::find(busys.begin(), busys.end(), key) == busys.end()) busys.push_back(key);
}

void EscapeInputManager::RemoveKey(const std::string& key) {
    std::erase(busys, key);
}

void EscapeInputManager::ClearKey() {
    busys.clear();
}

bool EscapeInputManager::IsBusying() const {
    return !busys.empty();
}

bool EscapeInputManager::Ask(std::vector<Entry>& list) {
    auto gone = [](const Entry& e) { return e.bound && (!e.owner || e.owner->IsDestroying()); };
    std::erase_if(list, gone);
    // A handler may add or remove handlers (its screen closes, a popup opens): ask the ones that
    // were there when the key went down and are still there when their turn comes.
    std::vector<HandlerId> order;
    // With ids 3, 2, 1, if 3 removes 2 and returns false, 1 is asked next; a handler added as 4
    // waits for the next press.
    for (const Entry& e : list) order.push_back(e.id);
    for (HandlerId id : order) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list.end() || gone(*it)) continue;
        const Handler handler = it->handler;  // the call may change the list
        if (handler()) return true;
    }
    return false;
}

bool EscapeInputManager::Dispatch() {
    return Ask(tops) || Ask(normals);
}

void EscapeInputManager::Update() {
    if (IsBusying() || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    try {
        Dispatch();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("EscapeInputManager: a back-key handler failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("EscapeInputManager: a back-key handler failed");
    }
}
