#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

namespace detail {
struct RoutineTask;
}

// A game routine: a C++20 coroutine that waits across frames. Started with
// Behaviour::StartRoutine, which owns its frame; awaiting another Routine runs it to completion
// first (a nested routine). A Routine that is never started or awaited is simply destroyed.
class Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Gives the frame away (to the scheduler); the Routine no longer destroys it.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another one: the child runs now, the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
