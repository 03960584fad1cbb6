#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

// Everything a routine can wait on, as one value type, so a wait can be stored and passed around
// ("wait on this, then run that"). Awaited with co_await inside a Routine.
class Wait {
public:
    enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, While };

    Kind kind() const { return kind_; }
    double seconds() const { return seconds_; }
    const std::function<bool()>& predicate() const { return *predicate_; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

    static Wait Make(Kind k, double seconds) { return Wait(k, seconds, nullptr); }
    static Wait Make(Kind k, std::function<bool()> pred) {
        return Wait(k, 0, std::make_shared<std::function<bool()>>(std::move(pred)));
    }

private:
    Wait(Kind k, double s, std::shared_ptr<std::function<bool()>> p)
        : kind_(k), seconds_(s), predicate_(std::move(p)) {}
    Kind kind_;
    double seconds_;
    // Shared so copies of one wait (a stored end-of-frame wait, say) cost nothing.
    std::shared_ptr<std::function<bool()>> predicate_;
};

// A zero-second wait: resumes on the next frame.
inline Wait NextFrame() { return Wait::Make(Wait::Kind::NextFrame, 0.0); }
// Scaled game time; resumes no earlier than the next frame, even for zero.
inline Wait WaitForSeconds(double s) { return Wait::Make(Wait::Kind::Seconds, s); }
inline Wait WaitForSecondsRealtime(double s) { return Wait::Make(Wait::Kind::SecondsRealtime, s); }
// Resumes after this frame has been drawn.
inline Wait WaitForEndOfFrame() { return Wait::Make(Wait::Kind::EndOfFrame, 0.0); }
// Checked once a frame from the next frame on.
inline Wait WaitUntil(std::function<bool()> pred) { return Wait::Make(Wait::Kind::Until, std::move(pred)); }
inline Wait WaitWhile(std::function<bool()> pred) { return Wait::Make(Wait::Kind::While, std::move(pred)); }

}  // namespace engine
