#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk {

// An event a service raises on one of its own threads while the game subscribes on the main
// thread, as the real SDKs' events are. Handlers run in the order they were added, on the thread
// that raises the event; raising copies the list first, so a handler may add or clear handlers.
template <class... Args>
class ServiceEvent {
public:
    using Fn = std::function<void(Args...)>;

    void Add(Fn fn) {
        if (!fn) return;
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::make_shared<Fn>(std::move(fn)));
    }
    ServiceEvent& operator+=(Fn fn) {
        Add(std::move(fn));
        return *this;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Fn>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (const auto& fn : copy) (*fn)(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Fn>> handlers_;
};

}  // namespace sdk
