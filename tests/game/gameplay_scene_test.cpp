/*
 * Drives the gameplay scene through real frames, pressing its buttons, and compares what it shows
 * with what it leaves behind: coins in the player data, PlayerPrefs keys and lines in
 * analytics.jsonl. Tests that check ads or events call StartServices before OpenAndPlay, and the
 * claim tests then call Finish instead of solving the board. These helpers use fatal assertions,
 * which return only from the helper itself, so the tests wrap the calls in ASSERT_NO_FATAL_FAILURE
 * to stop there too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/play/ThemeLoader.h"
#include "game/progress/HintBalance.h"
#include "game/services/AdmobManager.h"
#include "game/services/OnlineServices.h"
#include "sdk/LocalServices.h"
#include "support/PlaySceneWithServices.h"

using namespace engine;

namespace {

// The gameplay scene's own parts around the board: hints, the end of the game and its claim,
// with the local services of a real run (videos are short and always there unless a test says).
class GameplaySceneTest : public testing_support::PlaySceneWithServices {
protected:
    void StartServices(double fillRate = 1) {
        // The qualified name is needed: the overload declared here hides the base one, and a
        // lambda does not convert to double.
        PlaySceneWithServices::StartServices(
            [fillRate](sdk::LocalServiceSettings& s) { s.ads.fillRate = fillRate; });
        AdmobManager::Instance->UpdateIDAds({}, {}, {});
    }
    // The end of the game without playing it: what the controller calls at the last piece.
    void Finish() {
        scene->PrepareToWin();
        scene->showNextGame(0.1f);
        ASSERT_TRUE(StepUntil([&] { return scene->winPopup->activeSelf(); }, 120));
    }
    // Counts the lines holding the event, not every occurrence. The closing quote in the pattern
    // keeps "picture_com_7" from also matching "picture_com_70". If the file cannot be opened, the
    // loop never runs and the count is 0.
    int AnalyticsEvents(const std::string& name) const {
        std::ifstream in(folder / "analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"name\":\"" + name + "\"") != std::string::npos;
        return n;
    }
};

// One claim: shown is the text the popup offers, credited the whole change in coins. They differ
// for a video, where "+75" pays 3 x 75 = 225.
struct ClaimCase {
    const char* name;
    int sizeIndex;
    bool triple;
    double fillRate;  // the videos' fill rate
    const char* shown;
    int credited;
};

class Claims : public GameplaySceneTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claims, PayThePayoutOnceOrThreeTimesForAVideo) {
    const ClaimCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartServices(c.fillRate));
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", c.sizeIndex, false, false, false}));
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(scene->coinClaimTxt->text, c.shown);
    // Read after Finish and before the press, so the difference at the end is what the claim alone
    // paid.
    const int coins = ResourceManager::Get()->playerData().coin;
    if (c.triple) {
        // The result is ignored on purpose: at fill rate 0 no ad comes, the wait runs out after 60
        // steps and the button is pressed all the same.
        StepUntil([] { return AdmobManager::Instance->rewardedAd != nullptr; }, 60);
        Press(scene->claimx3btn.Get());
        StepUntil([&] { return ResourceManager::Get()->playerData().coin != coins; }, 180);
        // In the case without a video there may be no page to close, so a missing one is not a
        // failure.
        if (engine::GameObject* page = engine::GameObject::Find("RewardedPage")) {
            InputSimulator::Tap(
                ui::RectOf(page->transform()->Find("Close")->gameObject())->worldRect().center());
            Step(3);
        }
    } else {
        Press(scene->claimbtn.Get());
    }
    // The extra frames give a second payment time to show up, which the exact comparison below
    // would catch.
    Step(30);
    EXPECT_EQ(ResourceManager::Get()->playerData().coin, coins + c.credited);
    // Without a video nothing happened: both buttons still work.
    EXPECT_EQ(scene->claimbtn->interactable, c.credited == 0);
}

INSTANTIATE_TEST_SUITE_P(Payouts, Claims,
                         ::testing::Values(ClaimCase{"Plain400", 5, false, 1, "+75", 75},
                                           ClaimCase{"Video400", 5, true, 1, "+75", 225},
                                           ClaimCase{"Plain36", 0, false, 1, "+5", 5},
                                           ClaimCase{"TripleWithNoVideo", 0, true, 0, "+5", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplaySceneTest, ThreeFreeHintsThenAVideo) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    // A balance left in the preferences would change the count, so the key goes before the scene
    // opens and the text starts at 3.
    engine::PlayerPrefs::DeleteKey(HintBalance::kKey);
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    EXPECT_EQ(scene->hintTxt->text, "3");
    for (int used = 1; used <= 3; ++used) {
        Press(scene->btnHint.Get());
        EXPECT_EQ(InPlace(), used);
    }
    EXPECT_FALSE(scene->hintTxt->gameObject()->activeSelf());
    EXPECT_TRUE(scene->hintAdsObject->activeSelf());
    // The ad has to be loaded before the fourth press, or there would be no video to open.
    ASSERT_TRUE(StepUntil([] { return AdmobManager::Instance->rewardedAd != nullptr; }, 60));
    Press(scene->btnHint.Get());
    EXPECT_EQ(InPlace(), 3) << "the fourth asks for a video instead";
    EXPECT_TRUE(StepUntil([] { return engine::GameObject::Find("RewardedPage") != nullptr; }, 60));
    // The fourth press is counted as well, although it placed no piece.
    EXPECT_EQ(AnalyticsEvents("use_hint"), 4);
}

TEST_F(GameplaySceneTest, EachCompletionCountsAndNamesItsNumber) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    // Starting from 6, this completion is number 7, and the event name carries the number after
    // the increase.
    AdmobManager::SetPlayedCount(6);
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    EXPECT_EQ(AnalyticsEvents("picture_start"), 1);
    EXPECT_EQ(AnalyticsEvents("pieces_count_36"), 1);
    scene->showNextGame(0.1f);
    Step(2);
    EXPECT_EQ(AdmobManager::PlayedCount(), 7);
    EXPECT_EQ(AnalyticsEvents("picture_com_7"), 1);
}

}  // namespace

namespace {

// A theme picked from the picker stays picked: the next game shows it on every themed element.
TEST_F(GameplaySceneTest, AChosenThemeIsKeptForTheNextGame) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    Press(scene->btnChangeBG.Get());
    ASSERT_TRUE(scene->themNode->activeSelf());
    ASSERT_GE(scene->lstThemBtn.size(), 3u);
    Press(scene->lstThemBtn[2]->GetComponent<ui::Button>());
    // The default of 0 differs from the expected 2, so a key that was never written cannot pass.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("themID", 0), 2);

    ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", 0, false, false, false}));
    ASSERT_TRUE(StepToPlaying());
    EXPECT_EQ(ResourceManager::Get()->themeID, 2);
    const auto& wood = scene->themeConfig.at(2).lstSpr;
    int themed = 0;
    // Elements that are switched off (the expand button without multi-select) theme themselves when shown.
    for (ThemeLoader* loader : scene->gameObject()->GetComponentsInChildren<ThemeLoader>()) {
        ++themed;
        // A loader themes either a UI image or a sprite renderer; the renderer is read only when
        // there is no image.
        const auto shown = loader->image ? loader->image->sprite : loader->spriteRenderer->sprite;
        EXPECT_EQ(shown, wood.at(static_cast<size_t>(loader->themIndex))) << loader->gameObject()->name;
    }
    // Without this the loop would also pass if it found no loaders at all.
    EXPECT_GT(themed, 5);
    Press(scene->btnChangeBG.Get());
    EXPECT_TRUE(scene->lstThemBtn[2]->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(scene->lstThemBtn[0]->transform()->GetChild(1)->gameObject()->activeSelf());
}

}  // namespace
