/*
 * Walks the home scene from panel to panel, in English and then in Vietnamese, and saves a picture
 * at each stop under a name that begins with the language code. The order matters, because one
 * open scene carries its state from stop to stop: a panel has to be closed or left before the next
 * is drawn. The assertions check only that the walk can go on and that the pictures were made, not
 * how they look.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/core/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/home/DailyReward.h"
#include "game/home/LastestGame.h"
#include "game/home/MysteryImage.h"
#include "game/home/SelectCategorie.h"
#include "game/home/SelectImageScene.h"
#include "game/home/SettingButton.h"
#include "game/play/PlayLayers.h"
#include "game/resources/LanguageManage.h"
#include "game/services/AdmobManager.h"
#include "support/HomeSceneFixture.h"
#include "support/ScreenWriter.h"

using testing_support::HomeSceneFixture;

namespace {

// JIGSAW_HOME_SCREENS=<folder> draws every screen and panel of the home screen at 1080 x 1920
// into <folder>/<name>.png for a person to look at. Off by default, so test runs write no files.
class HomeScreensTest : public HomeSceneFixture {
protected:
    testing_support::ScreenWriter screens;

    void SetUp() override {
        // The skip returns from SetUp before the base fixture has set anything up, so TearDown has
        // to allow for that.
        if (!screens.Open("JIGSAW_HOME_SCREENS"))
            GTEST_SKIP() << "set JIGSAW_HOME_SCREENS to a folder to draw the home screens";
        HomeSceneFixture::SetUp();
        // Needs the world, so it comes after the base SetUp.
        ASSERT_TRUE(screens.Attach(world));
        StartServices();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp skipped, and then there is nothing to detach or
        // tear down.
        if (!screens.enabled()) return;
        // Undone in the reverse order of SetUp: the writer lets go of the world before the base
        // fixture takes it down.
        screens.Detach(world);
        HomeSceneFixture::TearDown();
    }

    // The frames let animations settle before the picture is taken. A failed shot is reported with
    // EXPECT, so the walk still goes on to the other screens.
    void Shot(const std::string& name, int frames = 40) {
        EXPECT_TRUE(screens.Shot(name, frames, [this] { Step(); })) << name;
    }
};

TEST_F(HomeScreensTest, DrawsEveryScreen) {
    for (const char* lang : {"en", "vi"}) {
        const std::string l = lang;
        vantor::LanguageManage::Get().SelectLanguage(
            static_cast<int>(l == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));
        // The English pass ends with the tutorial skipped, so the key is deleted for the
        // Vietnamese pass to show it again.
        engine::PlayerPrefs::DeleteKey("tutorial");
        ASSERT_NO_FATAL_FAILURE(OpenHome(1));
        Shot(l + "_tutorial", 120);
        Shot(l + "_tutorial_board", 300);

        SkipTutorial();
        ASSERT_NO_FATAL_FAILURE(OpenHome(1));
        Shot(l + "_home", 90);
        // Vertical positions run from 1 at the top to 0 at the end, so 0.4 is 60% of the way down.
        home->listScroll[0]->SetNormalizedPosition({0, 0.4f});
        Shot(l + "_home_grid");
        home->listScroll[0]->SetNormalizedPosition({0, 1});
        // The saved-puzzle card, as it slides in for a puzzle left unfinished.
        if (const auto saved = GridTiles(); !saved.empty() && home->lastedGame) {
            home->lastedGame->showLastedGame(saved[0]->imgData, 0.45f, 6);
            Shot(l + "_saved_puzzle");
            home->lastedGame->close();
        }

        const auto entries = SelectImageScene::Categories();
        home->onShowCategorie(entries[0].first, entries[0].second);
        Shot(l + "_category");
        home->showPanel(home->allImage.Get(), engine::ui::RectOf(home->selectCategorie.Get()), -1);
        Shot(l + "_back_home", 30);

        home->showMystery();
        Shot(l + "_mystery");
        home->showPanel(home->allImage.Get(), engine::ui::RectOf(home->mysteryImage.Get()), -1);

        // A tile that has its picture already: tiles load theirs only once they come near the view.
        ImageView* shown = nullptr;
        // There is no break, but the test on shown keeps the first match.
        for (ImageView* tile : GridTiles())
            if (!shown && tile->img && tile->img->sprite) shown = tile;
        ASSERT_NE(shown, nullptr) << "no tile of the grid has its picture";
        ASSERT_TRUE(home->setPreviewImage(shown->imgData.url, shown->img->sprite, false));
        home->showPreView();
        home->setPiece(0);
        Shot(l + "_preview_36");
        home->setPiece(5);
        Shot(l + "_preview_400");
        // A collapsible banner comes up expanded and takes a good part of the screen.
        if (AdmobManager* ads = AdmobManager::Instance.Get(); ads && l == "en") {
            AdmobManager::SetPlayedCount(10);
            ads->ShowAdaptiveBanner();
            // An inset above 0 means the banner has taken its room at the bottom. The result is
            // not checked, so a picture is made even if no banner comes.
            StepUntil([] { return engine::Screen::bottomInset > 0; });
            Shot(l + "_preview_400_expanded_banner");
            ads->HideBanner();
            Shot(l + "_preview_400_no_banner", 10);
        }
        home->showPanel(home->allImage.Get(), home->preview.Get(), -1);

        // The dialog shows the locked picture a tap on its tile hands it.
        if (home->unlockImg) home->unlockImg->sprite = shown->img->sprite;
        // The same call opens and closes the dialog, hence the second one after the picture;
        // without it the dialog would stay over the next shots.
        home->unLockClicked();
        Shot(l + "_unlock");
        home->unLockClicked();
        home->watchAdsClicked();
        Shot(l + "_watch_ads");
        home->watchAdsClicked();

        // Starts at 1 because tab 0 is the home page already drawn above.
        for (int tab = 1; tab < 4; ++tab) {
            home->lstToggle[static_cast<size_t>(tab)]->SetIsOn(true);
            Shot(l + "_tab" + std::to_string(tab));
        }
        home->lstToggle[0]->SetIsOn(true);
        home->dailyReward->gameObject()->SetActive(true);
        Shot(l + "_daily_reward", 90);
        home->dailyReward->gameObject()->SetActive(false);

        auto* settings = home->gameObject()->GetComponentInChildren<SettingButton>(true);
        ASSERT_NE(settings, nullptr);
        settings->showSetting();
        Shot(l + "_settings");
        // Opening the scene afresh clears the settings panel away before the trophies are shown.
        OpenHome(1);
        // The earlier pointer belongs to the scene just replaced, so the button is looked up
        // again; true includes inactive objects.
        settings = home->gameObject()->GetComponentInChildren<SettingButton>(true);
        settings->showTropy();
        Shot(l + "_trophies");
    }
}

}  // namespace
