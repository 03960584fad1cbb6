#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/StorageTestSupport.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/StartScenes.h"
#include "game/scenes/UiKit.h"
#include "game/shell/AppStartScene.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/GameApp.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/SimpleAlertPopup.h"
#include "game/shell/WellcomeScene.h"
#include "support/WorldFixture.h"

namespace {

using Clock = std::chrono::system_clock;

// Stands in for the picture selection: the flow's destination after the logo.
class SelectionStandIn : public BaseScene {};

// Registered under the path the logo scene goes to next, so the flow builds this root instead of
// the real selection. The component has to be a BaseScene, because Bottom recognises the scene by
// casting to its type.
engine::GameObject* BuildSelection(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("SelectImageScene", parent);
    root->AddComponent<SelectionStandIn>();
    UiKit::SceneCanvas(root->transform());
    return root;
}

// The game's own flow from its first engine scene, in a fresh user folder, with a clock the test
// moves.
class ApplicationTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    // Fixed at 20000 days after the clock's epoch, so results don't depend on the real date and
    // moving an hour back stays far above zero.
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(24 * 20000);

    void SetUp() override {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Input::Reset();
        engine::RegisterAudioResources();
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Paths::SetPersistentDataPath(folder.path());
        engine::PlayerPrefs::Open(folder.path());
        PlayerDataStore::Unload();
        MySceneManager::Get().Reset();
        // Captures this fixture, so later changes to now are seen at once; the hook must not
        // outlive the fixture.
        App::utcNow = [this] { return now; };
        StartScenes::Register();
        engine::Prefab::Register(WellcomeScene::kNextPath, BuildSelection);
        world.endOfFrameServices.push_back([] { PlayerDataStore::Tick(); });
        world.endOfFrameServices.push_back([] { engine::PlayerPrefs::Tick(); });
        // Loaded last, because the flow starts here and needs the folder, the clock and the
        // registered selection in place.
        ASSERT_TRUE(world.LoadScene(StartScenes::kFirstScene));
    }
    void TearDown() override {
        world.endOfFrameServices.clear();
        // Replaces the hook that points into this fixture before the fixture is destroyed; a later
        // call would otherwise read a dead object.
        App::utcNow = [] { return Clock::now(); };
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        MySceneManager::Get().Reset();
        PlayerDataStore::Unload();
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataPath("");
        engine::Input::Reset();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
    }

    template <class T>
    static bool Bottom() {
        // Casting a null pointer gives null, so having no bottom scene simply counts as false.
        return dynamic_cast<T*>(MySceneManager::Get().GetDownScene()) != nullptr;
    }
    // Frames until the bottom scene is a T; -1 when it never comes.
    template <class T>
    int FramesUntil(int limit) {
        // Looks before it steps, so a scene already in place costs 0 frames. The check after the
        // loop covers the last step, which may be the one that brings the scene.
        for (int i = 0; i < limit; ++i) {
            if (Bottom<T>()) return i;
            Step();
        }
        return Bottom<T>() ? limit : -1;
    }
    // Allows 360 frames, 6 s at 60 per second, for a logo of about 4 s. A failed ASSERT only
    // leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void ReachSelection() { ASSERT_GE(FramesUntil<SelectionStandIn>(60 * 6), 0); }
    // The clock moves between pause and resume, so the application sees the whole absence on its
    // return. The two frames after that give a restart time to replace the bottom scene.
    void Resume(std::chrono::minutes away) {
        world.ApplicationPause(true);
        now += away;
        world.ApplicationPause(false);
        Step(2);
    }
};

TEST_F(ApplicationTest, TheLogoTakesFourSecondsToTheSelection) {
    ASSERT_GE(FramesUntil<WellcomeScene>(30), 0);
    // Counting begins when the logo is already at the bottom, so earlier start-up frames are left
    // out. A tolerance of 0.1 s accepts roughly 234 to 246 frames.
    const int frames = FramesUntil<SelectionStandIn>(60 * 6);
    ASSERT_GE(frames, 0) << "the flow never reached the selection";
    EXPECT_NEAR(frames / 60.0, 4.0, 0.1);
    ASSERT_NE(ApplicationApp::Instance, nullptr);
    EXPECT_FALSE(ApplicationApp::Instance->cantLoadServer);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
}

TEST_F(ApplicationTest, ALongAbsenceOrAClockSetBackStartsTheFlowAgain) {
    struct Case {
        std::chrono::minutes away;
        bool restarts;
    };
    // 119 and 121 minutes sit on either side of a two-hour limit, and -60 is a clock set back. The
    // cases share one running application: after the first, the selection is still there and
    // ReachSelection returns at once; after a restart it waits through the logo again.
    for (const Case& c : {Case{std::chrono::minutes(119), false}, Case{std::chrono::minutes(121), true},
                          Case{std::chrono::minutes(-60), true}}) {
        ASSERT_NO_FATAL_FAILURE(ReachSelection());
        Resume(c.away);
        EXPECT_EQ(!Bottom<SelectionStandIn>(), c.restarts) << c.away.count() << " min away";
        if (c.restarts) {
            EXPECT_TRUE(Bottom<AppStartScene>() || Bottom<WellcomeScene>());
        }
    }
}

TEST_F(ApplicationTest, EveryBackKeyPressOpensItsOwnExitQuestion) {
    ASSERT_NO_FATAL_FAILURE(ReachSelection());
    for (int press = 0; press < 2; ++press) {
        // The second press comes while the first question is still open, so two alerts at the end
        // show that it neither closes the first nor is swallowed by it.
        engine::InputSimulator::KeyPress(engine::KeyCode::Escape);
        Step(3);
    }
    int alerts = 0;
    for (BaseScene* s : MySceneManager::Get().GetScenes()) {
        auto* alert = dynamic_cast<SimpleAlertPopup*>(s);
        if (!alert) continue;
        ++alerts;
        EXPECT_EQ(alert->txtTitle->text, vantor::LanguageManage::Get().getText("Exit_Game_Header"));
        EXPECT_TRUE(alert->btnCancel->gameObject()->activeSelf());
    }
    EXPECT_EQ(alerts, 2);
    EXPECT_TRUE(Bottom<SelectionStandIn>());
}

TEST_F(ApplicationTest, NoNetworkAtStartOnlyMarksTheServerUnreachable) {
    // A run that starts without a network: the one built in SetUp goes first.
    Step(3);
    ASSERT_NE(ApplicationApp::Instance, nullptr);
    engine::Destroy(ApplicationApp::Instance->gameObject());
    Step();
    // Set before the scene loads, so the new application starts without a network. TearDown
    // restores it.
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    ASSERT_TRUE(world.LoadScene(GameApp::kGameScene));
    ASSERT_NE(ApplicationApp::Instance, nullptr);
    ASSERT_GE(FramesUntil<WellcomeScene>(30), 0);
    const int frames = FramesUntil<SelectionStandIn>(60 * 6);
    // If the selection never came, frames is -1, about -0.02 s, and this check fails too.
    EXPECT_NEAR(frames / 60.0, 4.0, 0.1) << "the logo does not wait for the network";
    EXPECT_TRUE(ApplicationApp::Instance->cantLoadServer);
}

// A change of the progress record just before quitting reaches the disk through the
// application's own quit path: nothing in this test saves.
TEST_F(ApplicationTest, QuittingRightAfterAChangeKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(ReachSelection());
    PlayerData& record = ResourceManager::Get()->playerData();
    // Copied before the change, since record is a reference and its coin moves with addCoint.
    const int coins = record.coin;
    record.addCoint(7);
    world.ApplicationQuit();
    engine::PlayerPrefs::Close();
    auto stored = engine::FileSystem::ReadText(folder / "prefs.json");
    ASSERT_TRUE(stored.has_value());
    // The record is stored as JSON text inside a JSON string, so its quotes are escaped in the
    // file. With 100 coins before, the search is for \"coin\":107.
    EXPECT_NE(stored->find("\\\"coin\\\":" + std::to_string(coins + 7)), std::string::npos) << *stored;
}

TEST_F(ApplicationTest, GoingToTheBackgroundSavesTheRecord) {
    ASSERT_NO_FATAL_FAILURE(ReachSelection());
    ResourceManager::Get()->playerData().addCoint(3);
    world.ApplicationPause(true);
    // Read with no Step and no Close after the pause, so the saving cannot be left to a later
    // frame or to closing the preferences.
    auto stored = engine::FileSystem::ReadText(folder / "prefs.json");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("\\\"coin\\\":" + std::to_string(ResourceManager::Get()->playerData().coin)),
              std::string::npos);
}

}  // namespace
