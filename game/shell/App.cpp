/*
 * Feeds the engine's pause flag into the hooks, reporting each absence on resume from the stamp
 * the last pause left.
 */
#include "game/shell/App.h"

void App::Awake() {
    LeaveTime = utcNow();
    OnAppStart();
}

void App::OnApplicationPause(bool paused) {
    if (paused) {
        LeaveTime = utcNow();
        OnAppTombstone();
        return;
    }
    OnAppActive();
    // The 3600-second ratio makes the count fractional hours: 90 minutes gives 1.5, and a clock
    // set back past LeaveTime gives a negative number.
    const std::chrono::duration<double, std::ratio<3600>> away = utcNow() - LeaveTime;
    OnLeaveLongTime(away.count());
}

void App::OnApplicationQuit() {
    OnAppTombstone();
}
