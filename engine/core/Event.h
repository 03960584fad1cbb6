#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast callback. Listeners run in the order they were added; one bound to an object that
// has since been destroyed is skipped and dropped.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;
    using Token = unsigned long long;

    Token AddListener(Fn fn) { return Add(std::move(fn), nullptr); }
    Token AddListener(Object* owner, Fn fn) { return Add(std::move(fn), owner); }
    void RemoveListener(Token t) {
        for (auto& l : listeners_)
            if (l.token == t) l.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        if (depth_ == 0) {
            listeners_.clear();  // pooled objects reset their events every game: keep no husks
            return;
        }
        for (auto& l : listeners_) l.fn = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += (l.fn && (!l.bound || l.owner)) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        // Listeners added while invoking wait for the next call.
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!listeners_[i].fn) continue;
            if (listeners_[i].bound && !listeners_[i].owner) {
                listeners_[i].fn = nullptr;
                continue;
            }
            auto fn = listeners_[i].fn;  // a listener may remove itself
            fn(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct L {
        Token token;
        Fn fn;
        bool bound;
        Ref<Object> owner;
    };
    // Removed listeners stay as empty slots while an Invoke walks the list, and go after it.
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const L& l) { return !l.fn; });
    }
    Token Add(Fn fn, Object* owner) {
        listeners_.push_back(L{++next_, std::move(fn), owner != nullptr, Ref<Object>(owner)});
        return next_;
    }
    std::vector<L> listeners_;
    Token next_ = 0;
    int depth_ = 0;
};

}  // namespace engine
