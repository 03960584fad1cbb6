#pragma once

#include <chrono>
#include <functional>

#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/App.h"

class BaseScene;

// The application itself: it configures the device, opens the first scene and keeps the flow
// going across pauses (saving the player's progress each time the game leaves the screen), long
// absences (the flow starts over after more than two hours, or when the clock went back) and the
// back key (an exit confirmation on every press). Lives for the whole run.
class ApplicationApp : public App {
public:
    static inline engine::Ref<ApplicationApp> Instance;
    // The UI input event system, which the scene manager switches off around transitions.
    static inline engine::Ref<engine::ui::EventSystem> currentEventSystem;

    // No network reachability at start-up (not updated afterwards).
    bool cantLoadServer = false;
    // Run by RunAction once its scene is up.
    std::function<void()> callback;
    // The selection scene's tab the gameplay scene returns to; set by the scene.
    int tabIndex = 0;

    // Start on the picture selection at once, without the logo (a player's choice).
    static inline bool skipIntro = false;
    // Opens the first screen instead of the start scene (a board opened straight from the command
    // line); unset, the flow starts at the start scene.
    static inline std::function<void()> firstScene;

    // The exit confirmation (quits on OK); with no application running, quits at once.
    static void AskToQuit();

    // Waits until `scene` is active and enabled, then runs `callback` (read then, not now).
    void RunAction(BaseScene* scene);
    static void ClearData();
    void LoginWithTrialAccount();

    void Update() override;

protected:
    void OnAppStart() override;
    void OnAppActive() override;
    void OnAppTombstone() override;
    void OnLeaveLongTime(double hours) override;

private:
    engine::Routine WaitThenRun(engine::Ref<BaseScene> scene);
};
