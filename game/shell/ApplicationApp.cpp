/*
 * Ties the App hooks to the device settings, the scene manager and the saved data. Start-up
 * publishes the static Instance and currentEventSystem before it opens a scene, since other code
 * reaches the application and its input through them. Pausing and quitting share one save path,
 * and a resume may send the player back to the start scene.
 */
#include "game/shell/ApplicationApp.h"

#include <cstdio>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/ResourceManager.h"
#include "game/shell/AppStartScene.h"
#include "game/shell/BaseScene.h"
#include "game/shell/MySceneManager.h"
#include "game/utility/PlatformUtility.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/SimpleAlertPopup.h"
#include "game/shell/WaitingPopup.h"
#include "game/shell/WellcomeScene.h"

void ApplicationApp::OnAppStart() {
    // AskToQuit tests this reference, so it is set before a scene can open and ask for the exit
    // popup.
    Instance = this;
    engine::Application::targetFrameRate = 60;
    engine::Application::sleepTimeout = engine::Application::kSleepSystemSetting;
    currentEventSystem = engine::ui::EventSystem::current();
    vantor::AudioUtility::GetMusic();
    vantor::AudioUtility::GetSound();
    cantLoadServer = !engine::Application::IsOnline();
    gameObject()->AddComponent<SaveNotice>();
    // An explicit first scene wins over skipIntro, which is looked at only when firstScene is
    // unset.
    if (firstScene)
        firstScene();
    else if (!skipIntro)
        MySceneManager::Get().Navigation<AppStartScene>(AppStartScene::kPath);
    else
        MySceneManager::Get().Navigation("SelectImageScene", WellcomeScene::kNextPath);
}

void ApplicationApp::OnAppActive() {}

// Runs on a pause and again on a quit, so it must stay harmless when called twice in a row.
void ApplicationApp::OnAppTombstone() {
    engine::Application::sleepTimeout = engine::Application::kSleepSystemSetting;
    // The player's progress must survive whatever follows: a kill in the background, a logout.
    ResourceManager::Get()->savePlayerData();
    // Last, so that it also covers any preference written by the steps before it.
    engine::PlayerPrefs::Save();
}

// Called on every resume, however short the absence: 0.1 or exactly 2.0 hours leaves the current
// scene alone, while 2.5 or -0.1 restarts the flow.
void ApplicationApp::OnLeaveLongTime(double hours) {
    // Long away, or the clock went back: the player starts from the top again.
    if (hours > 2.0 || hours < 0.0) MySceneManager::Get().Navigation<AppStartScene>(AppStartScene::kPath);
}

void ApplicationApp::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) AskToQuit();
}

void ApplicationApp::AskToQuit() {
    if (!Instance) {
        vantor::PlatformUtility::QuitApplication();
        return;
    }
    SimpleAlertPopup::ShowAlertPopup(
        vantor::LanguageManage::Get().getText("Exit_Game_Header", vantor::TextCase::Normal),
        vantor::LanguageManage::Get().getText("Exit_Game_Content", vantor::TextCase::Normal),
        [](bool ok) {
            // A refusal needs no action here; the game simply goes on.
            if (ok) vantor::PlatformUtility::QuitApplication();
        },
        true, false);
}

void ApplicationApp::RunAction(BaseScene* scene) {
    StartRoutine(WaitThenRun(scene));
}

// The scene is held as a Ref because the wait spans frames: if it is destroyed meanwhile, the test
// sees null instead of touching a dead object. The callback is not cleared after it runs, so a
// later RunAction repeats it unless another has been set.
engine::Routine ApplicationApp::WaitThenRun(engine::Ref<BaseScene> scene) {
    co_await engine::WaitUntil([scene] { return scene && scene->isActiveAndEnabled(); });
    if (callback) callback();
}

void ApplicationApp::ClearData() {
    engine::PlayerPrefs::DeleteAll();
}

void ApplicationApp::LoginWithTrialAccount() {
    if (WaitingPopup* waiting = WaitingPopup::showWaiting()) waiting->gameObject()->name = "waiting Login";
    std::random_device device;
    std::mt19937_64 bits(device());
    auto hex = [&bits](int digits) {
        std::string out;
        for (int i = 0; i < digits; ++i) out += "0123456789abcdef"[bits() % 16];
        return out;
    };
    // The last two groups of a random GUID's standard text form.
    const std::string name = "Tavo" + hex(4) + "-" + hex(12) + std::to_string(bits() % 1000);
    engine::Log::Info(name);
}
