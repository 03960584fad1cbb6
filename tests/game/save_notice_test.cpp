/*
 * Checks that the player is told on screen when progress cannot be saved. SaveNotice is started
 * after the preferences are opened; a write that fails later shows in the banner, while a folder
 * held by another store brings up an alert popup. The tests cause both troubles for real, with a
 * write fault hook and a second PrefStore, and then read the folder back to see what reached the
 * disk.
 */
#include "game/shell/SaveNotice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/StorageTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/Resources.h"
#include "game/resources/LanguageManage.h"
#include "game/scenes/ShellPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/NotificationMove.h"
#include "game/shell/SimpleAlertPopup.h"
#include "support/WorldFixture.h"

namespace {

using engine::PlayerPrefs;

// Looks the expected text up by key, so the tests hold whatever the wording is.
std::string Text(const char* key) {
    return vantor::LanguageManage::Get().getText(key);
}

class SaveNoticeTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    storage_test::FaultHookGuard faults;

    void SetUp() override {
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        ShellPrefabs::Register();
        // A small backdrop made of a canvas and a clear image. The builder has to fill Background
        // itself, since no asset does the wiring.
        engine::Prefab::Register("Scenes/SceneBackground", [](engine::Transform* parent) {
            engine::GameObject* root = engine::GameObject::Create("SceneBackground", parent);
            auto* canvas = UiKit::SceneCanvas(root->transform());
            root->AddComponent<BackgroundController>()->Background =
                UiKit::Image("Background", canvas->transform(), nullptr, engine::Color::clear());
            return root;
        });
        MySceneManager::Get().Reset();
    }
    void TearDown() override {
        MySceneManager::Get().Reset();
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        PlayerPrefs::Close();
        engine::Paths::SetDataPath("");
    }
    // Call it after PlayerPrefs::Open, so that the result of opening is already known when the
    // notice starts. The two frames let it get going.
    void StartNotice() {
        engine::GameObject::Create("App")->AddComponent<SaveNotice>();
        Step(2);
    }
    // Without a banner the result is an empty string, so a comparison fails with a readable
    // message instead of a crash.
    static std::string Banner() {
        NotificationMove* banner = NotificationMove::Get();
        return banner && banner->txtContent ? banner->txtContent->text : "";
    }
};

TEST_F(SaveNoticeTest, APlayerIsToldOnceWhenSavingFailsAndOnceWhenItWorksAgain) {
    PlayerPrefs::Open(folder.path());
    StartNotice();
    int told = 0;
    const auto listener = PlayerPrefs::saveFailingChanged.AddListener([&told](bool) { ++told; });
    // rfind with position 0 matches only at the very start, so this tests for the prefix of a
    // missing entry. If the key were missing, the banner comparison below could pass on two equal
    // placeholders.
    ASSERT_EQ(Text("Save_Failing").rfind(vantor::LanguageManage::kMissingPrefix, 0), std::string::npos);

    // Returning true makes that stage fail, and only the write stage is hit, so the three saves
    // below return false.
    engine::FileSystem::SetWriteFaultHook([](engine::WriteStage s) { return s == engine::WriteStage::Write; });
    storage_test::LogCapture quiet;
    for (int i = 0; i < 3; ++i) {
        PlayerPrefs::SetInt("coins", i);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    Step();
    EXPECT_EQ(told, 1) << "three failed saves, one notice";
    EXPECT_EQ(Banner(), Text("Save_Failing"));

    engine::FileSystem::SetWriteFaultHook({});
    // Nothing is set again before this save. It has to write the value left from the failed ones,
    // which is 2 from the last pass of the loop.
    EXPECT_TRUE(PlayerPrefs::Save());
    Step();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(Banner(), Text("Save_Working"));
    engine::PrefStore reader(folder.path());
    EXPECT_EQ(reader.GetInt("coins"), 2) << "the change waited in memory and reached the disk";
    // The listener holds a reference to the local variable told, so it must be removed before the
    // test returns.
    PlayerPrefs::saveFailingChanged.RemoveListener(listener);
}

TEST_F(SaveNoticeTest, ASecondCopyOnTheSameFolderSaysItCannotSave) {
    storage_test::LogCapture quiet;
    // Stays alive to the end of the test, because its hold on the folder is what makes Open return
    // false.
    engine::PrefStore first(folder.path());  // the copy of the game already running
    first.SetInt("coins", 7);
    ASSERT_TRUE(first.Save());
    EXPECT_FALSE(PlayerPrefs::Open(folder.path()));
    StartNotice();
    // Asks again at each call, as the popup takes some frames to appear. The cast gives null while
    // another scene, or none, is on top.
    auto alert = [] { return dynamic_cast<SimpleAlertPopup*>(MySceneManager::Get().GetTopScene()); };
    for (int i = 0; i < 60 && !alert(); ++i) Step();
    ASSERT_NE(alert(), nullptr) << "the player is told on screen";
    EXPECT_EQ(alert()->txtContent->text, Text("Save_Busy_Content"));

    // Writes through the store that failed to open, then closes it. The folder must still hold 7
    // and not 1.
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_EQ(engine::PrefStore(folder.path()).GetInt("coins"), 7) << "the first copy keeps its data";
}

}  // namespace
