#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/play/SelfPlay.h"
#include "game/progress/HintBalance.h"
#include "game/services/AdmobManager.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"
#include "game/services/OnlineServices.h"
#include "sdk/LocalServices.h"
#include "support/PlaySceneWithServices.h"

using namespace engine;

namespace {

// The play scene with the local services of a real run: the banner when the board is ready, the
// interstitial before the next-game panel, a video for a hint with none left.
class PlayAdsTest : public testing_support::PlaySceneWithServices {
protected:
    void SetUp() override {
        PlaySceneWithServices::SetUp();
        StartServices([](sdk::LocalServiceSettings& s) { s.ads.videoSeconds = 1; });
    }
    void StartPlaying(int playedCount) {
        AdmobManager::SetPlayedCount(playedCount);
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
        AdmobManager* ads = AdmobManager::Instance.Get();
        ASSERT_NE(ads, nullptr);
        // Loaded, not just asked for: on a busy machine the network's answer can take a while.
        ASSERT_TRUE(StepUntil([ads] {
            return ads->interstitial && ads->interstitial->CanShowAd() && ads->rewardedAd && ads->rewardedAd->CanShowAd();
        })) << "no ads loaded";
    }
};

TEST_F(PlayAdsTest, TheBannerTakesItsStripAndTheTrayAndBoardStayAboveIt) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying(2));
    ASSERT_TRUE(StepUntil([] { return Screen::bottomInset > 0; })) << "no banner at two completed pictures";
    Step(2);
    const float inset = static_cast<float>(Screen::bottomInset);
    EXPECT_GE(ui::RectOf(scene->dock.Get())->worldRect().y, inset - 0.5f);
    EXPECT_GE(ScreenOf({0, 0, 0}).y, inset) << "the board's bottom edge is under the banner";
    // The tray still plays.
    auto* player = scene->gameObject()->AddComponent<SelfPlay>();
    player->scene = scene;
    Step(120);
    EXPECT_GE(player->piecesDropped(), 3);
    EXPECT_EQ(InPlace(), player->piecesDropped());
}

TEST_F(PlayAdsTest, AHintWithNoneLeftPlaysAVideoThatBuysOne) {
    HintBalance::Set(0);
    ASSERT_NO_FATAL_FAILURE(StartPlaying(0));
    EXPECT_TRUE(scene->hintAdsObject->activeSelf()) << "the hint button offers a video";
    const int before = InPlace();
    Press(scene->btnHint.Get());
    ASSERT_TRUE(StepUntil([] { return Page("RewardedPage") != nullptr; }));
    EXPECT_EQ(InPlace(), before) << "no hint is given for the asking";
    ASSERT_TRUE(StepUntil([] { return HintBalance::Get() == 1; }, 60 * 3))
        << "the watched video paid nothing";
    EXPECT_EQ(scene->hintTxt->text, "1");
    Press(Page("RewardedPage")->transform()->Find("Close")->gameObject());
    EXPECT_EQ(Page("RewardedPage"), nullptr);
    Press(scene->btnHint.Get());
    EXPECT_EQ(InPlace(), before + 1);
    EXPECT_EQ(HintBalance::Get(), 0);
}

TEST_F(PlayAdsTest, TheInterstitialComesBeforeTheNextGamePanel) {
    // This completion is the third: interstitials begin.
    ASSERT_NO_FATAL_FAILURE(StartPlaying(2));
    int shown = 0;
    scene->onShowNextGame.AddListener([&shown] { ++shown; });
    auto* player = scene->gameObject()->AddComponent<SelfPlay>();
    player->scene = scene;
    // A generous bound: the services answer from their own threads, slower on a busy machine.
    ASSERT_TRUE(StepUntil([] { return Page("InterstitialPage") != nullptr; }, 60 * 40));
    EXPECT_EQ(State(), JigsawGameStates::COMPLETED);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(scene->nextGame->gameObject()->activeSelf());
    // Self-play closes it through its close button as soon as that works, as a player would; the
    // panel comes only then.
    ASSERT_TRUE(StepUntil([&] { return shown == 1; }, 60 * 10));
    EXPECT_EQ(Page("InterstitialPage"), nullptr);
    EXPECT_TRUE(scene->nextGame->gameObject()->activeSelf());
    EXPECT_EQ(AdmobManager::PlayedCount(), 3);
}

}  // namespace
