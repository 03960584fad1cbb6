#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/UIObject.h"
#include "game/services/OnlineServices.h"
#include "sdk/LocalServices.h"
#include "support/PlaySceneFixture.h"

namespace testing_support {

// The play scene with the local services of a real run (ads load at once, pages are short,
// consent answers at once). The services answer from their own threads, so waits step frames
// with a little real time between them.
class PlaySceneWithServices : public PlaySceneFixture {
protected:
    // Installs and starts the services; `adjust` may change the settings first.
    void StartServices(const std::function<void(sdk::LocalServiceSettings&)>& adjust = nullptr) {
        sdk::LocalServiceSettings settings = sdk::LocalServiceSettings::ForUserFolder(folder.path());
        settings.ads.latencySeconds = 0;
        settings.ads.videoSeconds = 0.5;
        settings.ads.interstitialCloseDelaySeconds = 0.3;
        settings.ads.seed = 3;
        settings.consent.latencySeconds = 0;
        if (adjust) adjust(settings);
        OnlineServices::Install(sdk::CreateLocalServices(settings));
        // The application's own engine scene starts them in a real run.
        OnlineServices::Start();
    }
    void TearDown() override {
        OnlineServices::Uninstall();
        PlaySceneFixture::TearDown();
    }

    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static engine::GameObject* Page(const char* name) { return engine::GameObject::Find(name); }
    // A tap on the middle of the object, through the pointer.
    void Press(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        engine::InputSimulator::Tap(engine::ui::RectOf(go)->worldRect().center());
        Step(3);
    }
    void Press(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        Press(c->gameObject());
    }
};

}  // namespace testing_support
