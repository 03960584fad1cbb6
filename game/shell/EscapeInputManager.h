#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/utility/SingletonBehaviour.h"

// Hands the device's back key (Escape) to the screens that want it, newest first. Handlers in
// `tops` are asked before those in `normals`; the first that returns true takes the press. While
// any busy key is held (the scene manager holds "CloseScene" during a close) the key is ignored.
//
// Append and InsertTop return a HandlerId; Remove takes it. A handler may be bound to an owner
// object: once the owner is destroyed the handler is skipped and dropped, so a screen that forgets
// to remove its handler never has it called on a dead screen.
class EscapeInputManager : public vantor::SingletonBehaviour<EscapeInputManager> {
public:
    using Handler = std::function<bool()>;
    using HandlerId = unsigned long long;

    struct Entry {
        HandlerId id = 0;
        Handler handler;
        // Set when the handler was bound to an owner.
        bool bound = false;
        engine::Ref<engine::Object> owner;
    };

    // Asked in order.
    std::vector<Entry> normals;
    std::vector<Entry> tops;
    // No duplicates.
    std::vector<std::string> busys;

    // At the front of `normals`: the newest handler is asked first. An empty handler is ignored
    // (id 0).
    HandlerId Append(Handler handler, engine::Object* owner = nullptr);
    // At the front of `tops`.
    HandlerId InsertTop(Handler handler, engine::Object* owner = nullptr);
    // From `normals` and `tops`; an unknown id does nothing.
    void Remove(HandlerId id);
    // Empties `normals` only.
    void Clear();

    void AppendKey(const std::string& key);
    void RemoveKey(const std::string& key);
    void ClearKey();
    bool IsBusying() const;

    // Asks the handlers about one press: `tops`, then `normals`, up to the first that takes it.
    // True when one did. A handler that throws ends the dispatch; the exception goes on to the
    // caller.
    bool Dispatch();

    // Each frame: when the back key went down and nothing is busy, Dispatch. A handler's failure is
    // logged, so one broken screen does not stop the frame.
    void Update() override;

private:
    HandlerId Add(std::vector<Entry>& list, Handler handler, engine::Object* owner);
    static bool Ask(std::vector<Entry>& list);

    HandlerId nextId_ = 0;
};
