/*
 * Reads real time from the monotonic clock; the first delta counts from construction, later ones
 * from the previous call.
 */
#include "engine/core/Clock.h"

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::NextDelta() {
    double now = Now();
    double d = now - last_;
    last_ = now;
    return d;
}

}  // namespace engine
