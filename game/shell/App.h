#pragma once

#include <chrono>
#include <functional>

#include "game/utility/SingletonBehaviour.h"

// The application's base: it notes when the game was created or last left the screen, and turns
// the engine's pause, resume and quit calls into the four hooks below.
class App : public vantor::SingletonBehaviour<App> {
public:
    using Clock = std::chrono::system_clock;

    // The moment the application was created or last sent to the background (UTC).
    Clock::time_point LeaveTime{};
    // The wall clock (tests set it; a player may set the device's clock back).
    static inline std::function<Clock::time_point()> utcNow = [] { return Clock::now(); };

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    virtual void OnAppStart() {}
    virtual void OnAppActive() {}
    virtual void OnAppTombstone() {}
    virtual void OnLeaveLongTime(double) {}
};
