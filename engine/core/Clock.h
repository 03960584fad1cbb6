#pragma once

#include <chrono>

namespace engine {

// Where the frame loop gets its time from. The World asks for the next frame's delta; tests and
// self-play supply time themselves.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Seconds the coming frame should simulate, taken when the frame starts.
    virtual double NextDelta() = 0;
    // A frame of `seconds` was simulated (simulated clocks move by it; the real one ignores it).
    virtual void Advance(double /*seconds*/) {}
    // Whether the frame loop should pace itself to real time.
    virtual bool RealTime() const { return false; }
};

class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;
    double NextDelta() override;
    bool RealTime() const override { return true; }

private:
    std::chrono::steady_clock::time_point start_;
    double last_ = 0;
};

// Time moves only when told: Advance() in tests, a fixed step per frame otherwise.
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() const override { return now_; }
    double NextDelta() override { return step_; }
    void Advance(double seconds) override { now_ += seconds; }
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }

private:
    double now_ = 0;
    double step_;
};

// Simulated frames of fixed length, run as fast as the machine allows (headless self-play).
class FastForwardClock : public ManualClock {
public:
    using ManualClock::ManualClock;
};

}  // namespace engine
