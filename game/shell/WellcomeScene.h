#pragma once

#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/BaseScene.h"

// The logo: 1.5 s in, 1 s held, 1.5 s out, then the picture selection. The hand-over waits for
// two signals (the end of the fade-in and one given at start), so a task run meanwhile, such as
// a catalog download, can hold it back by giving the second signal itself when it ends.
class WellcomeScene : public BaseScene {
public:
    static constexpr const char* kPath = "Scenes/WellcomeScene";
    static constexpr const char* kNextPath = "Scenes/SelectImageScene";
    static constexpr float kFadeIn = 1.5f, kHold = 1.f, kFadeOut = 1.5f;

    // Set by the scene: the logo.
    engine::Ref<engine::ui::CanvasGroup> img;
    bool showCompleted = false;

    void Start() override;
    // A signal and nothing else.
    void UnLoad();
    // Downloads the catalog to "config.txt" in the persistent folder, then gives a signal.
    engine::Routine down(std::string address);

private:
    void Signal();
    void Transfer();
};
