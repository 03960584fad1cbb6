/*
 * Drives an ads manager frame by frame against a local ad network and checks the pages and banner
 * room on screen, the callbacks, and the lines written for analytics and attribution. A test calls
 * Make first, then changes identifiers or delays, and only then calls UpdateIDAds, which starts
 * the loading from them. The played count decides whether interstitials and banners may show, so
 * it is set before the request. Outcomes are awaited by stepping frames until a condition holds,
 * with a frame limit, because loads and pages take a varying number of frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "game/services/AdmobManager.h"
#include "sdk/ads/LocalAdsNetwork.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/attribution/LocalAttributionTracker.h"
#include "support/WorldFixture.h"

namespace {

using nlohmann::json;

AdsIdSet Groups(std::vector<std::vector<std::string>> groups) {
    AdsIdSet set;
    for (auto& ids : groups) set.idGroups.push_back(IdGroup{std::move(ids)});
    return set;
}
template <class Set>
Set As(const AdsIdSet& set) {
    // Only the groups are carried over, which lets one Groups literal fill the banner,
    // interstitial and rewarded set types alike.
    Set s;
    s.idGroups = set.idGroups;
    return s;
}

// An ads manager on the real local network, with analytics and attribution writing to files of
// a fresh user folder. Ads load at once; pages are short.
class AdmobManagerTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    storage_test::LogCapture log;
    std::shared_ptr<sdk::analytics::LocalAnalytics> analytics;
    std::shared_ptr<sdk::attribution::LocalAttributionTracker> attribution;
    // Null until Make runs.
    AdmobManager* ads = nullptr;

    // Read while the fixture is constructed, before SetUp changes the level, so TearDown can put
    // the old one back.
    engine::LogLevel previousLevel_ = engine::Log::MinLevel();

    void SetUp() override {
        // The manager reports load failures at the info level.
        engine::Log::SetMinLevel(engine::LogLevel::Info);
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::Paths::SetPersistentDataPath(folder.path());
        // The preferences live in the test's own folder, so stored values such as "AdCount" and
        // "currentDay" do not carry over from one test to the next.
        engine::PlayerPrefs::Open(folder.path());
    }
    void TearDown() override {
        engine::Log::SetMinLevel(previousLevel_);
        engine::Input::Reset();
        engine::PlayerPrefs::Close();
    }

    static sdk::ads::LocalAdsSettings QuickSettings() {
        sdk::ads::LocalAdsSettings s;
        s.latencySeconds = 0;
        s.videoSeconds = 1;
        // Tests that close an interstitial wait 0.6 seconds first, just past this delay.
        s.interstitialCloseDelaySeconds = 0.5;
        s.seed = 7;
        return s;
    }

    void Make(sdk::ads::LocalAdsSettings settings = QuickSettings()) {
        analytics = std::make_shared<sdk::analytics::LocalAnalytics>(folder / "analytics.jsonl");
        attribution =
            std::make_shared<sdk::attribution::LocalAttributionTracker>(folder / "attribution.jsonl");
        engine::GameObject* go = engine::GameObject::Create("AdmobManager");
        // The object stays inactive while the fields are filled in, so that whatever the manager
        // does on becoming active finds its network, its reporters and its identifiers in place.
        go->SetActive(false);
        ads = go->AddComponent<AdmobManager>();
        ads->network = std::make_shared<sdk::ads::LocalAdsNetwork>(settings);
        ads->analytics = analytics;
        ads->attribution = attribution;
        ads->bannerIdDefault = As<BannerAdsId>(Groups({{"local-ads/banner/1"}}));
        ads->interstitialIdDefault = As<InterAdsId>(Groups({{"local-ads/interstitial/1"}}));
        ads->rewardIdDefault = As<RewardAdsId>(Groups({{"local-ads/rewarded/1"}}));
        // The tests start the ads themselves.
        ads->startupDelay = 1000;
        // A fixed day keeps the choice of identifier the same on every date the tests run.
        ads->dayOfYear = [] { return 40; };
        go->SetActive(true);
    }

    // Initialises and waits until one ad of each full-screen kind is loaded.
    void InitAndLoad() {
        // Three empty sets leave the manager with the default identifiers given in Make.
        ads->UpdateIDAds({}, {}, {});
        ASSERT_TRUE(StepUntil([&] { return ads->interstitial && ads->rewardedAd; }))
            << "the ads never loaded";
    }

    bool StepUntil(const std::function<bool()>& done, int frames = 900) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more at the end, so the last frame counts too. A condition may therefore be called
        // again after it has come true and must bear that.
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            // The short sleep gives work that runs in real time, outside the stepped frames, a
            // chance to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void StepFor(float seconds) {
        // Counts at 60 frames a second and adds one for the part cut off: 0.5 seconds gives 30 + 1
        // = 31 frames.
        const int frames = static_cast<int>(seconds * 60.f) + 1;
        for (int i = 0; i < frames; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Null while no such page is open, which is how the tests tell whether one is showing.
    static engine::GameObject* Page(const char* name) { return engine::GameObject::Find(name); }
    // Presses a page's close button through the pointer, as a player would.
    void Close(const char* page) {
        // A missing page and a missing button both end as null, so the assertion below reports
        // either one before the pointer is used.
        engine::Transform* close = Page(page) ? Page(page)->transform()->Find("Close") : nullptr;
        ASSERT_NE(close, nullptr) << page;
        engine::InputSimulator::Tap(engine::ui::RectOf(close->gameObject())->worldRect().center());
        Step(3);
    }

    std::vector<json> Lines(const std::string& file) const {
        std::vector<json> out;
        std::ifstream in(folder / file);
        // One JSON value per line. A file that does not exist yet gives an empty list, while a
        // malformed line makes the parse throw.
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    int Events(const std::string& name) const {
        int n = 0;
        // The file is read afresh on each call, so the count can be polled from StepUntil while
        // events are still arriving.
        for (const json& j : Lines("analytics.jsonl")) n += j.value("name", "") == name;
        return n;
    }
};

// One row of the table below. The rates are used only at their ends: a fill rate of 0 means no ad
// loads, a show failure rate of 1 means every show fails. The last field is the expected outcome,
// not a setting.
struct InterCase {
    const char* name;
    int playedCount;
    double fillRate;
    double showFailureRate;
    bool initialise;
    bool pageShows;
};

class ShowInterPaths : public AdmobManagerTest, public ::testing::WithParamInterface<InterCase> {};

// The continuation runs exactly once whatever happens to the interstitial, and only the third
// completed picture on lets one show.
TEST_P(ShowInterPaths, TheContinuationRunsExactlyOnce) {
    const InterCase& c = GetParam();
    auto settings = QuickSettings();
    settings.fillRate = c.fillRate;
    settings.showFailureRate = c.showFailureRate;
    Make(settings);
    AdmobManager::SetPlayedCount(c.playedCount);
    if (c.initialise) {
        ads->UpdateIDAds({}, {}, {});
        // Wait for the load to end, whichever way it ends: an ad that fills is there once it
        // has loaded (on a busy machine that takes more than a few frames).
        if (c.fillRate > 0) {
            ASSERT_TRUE(StepUntil([&] { return ads->interstitial != nullptr; })) << "the ad never loaded";
        }
        // With a fill rate of 0 there is no ad to wait for, so a fixed time lets the failing load
        // end.
        StepFor(0.2f);
    }
    int runs = 0;
    ads->ShowInter([&] { ++runs; });
    // The result of this wait is dropped on purpose: the expectation after it reports a page that
    // never came.
    if (c.pageShows)
        StepUntil([] { return Page("InterstitialPage") != nullptr; }, 300);
    else
        Step(2);
    EXPECT_EQ(Page("InterstitialPage") != nullptr, c.pageShows);
    if (c.pageShows) {
        EXPECT_EQ(runs, 0) << "the game must wait for the interstitial";
        // The page's close button needs 0.5 seconds before it works, so the tap comes after 0.6.
        StepFor(0.6f);
        Close("InterstitialPage");
        ASSERT_TRUE(StepUntil([&] { return runs > 0; }));
        EXPECT_EQ(Page("InterstitialPage"), nullptr);
    } else {
        ASSERT_TRUE(StepUntil([&] { return runs > 0; }));
    }
    // A further second gives a second, late call the time to show up in the count.
    StepFor(1.f);
    EXPECT_EQ(runs, 1);
}

// The first four rows vary the played count around the limit of three. The last three keep it at
// 3, so the count cannot be what holds the page back there. The name column becomes part of the
// test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Paths, ShowInterPaths,
                         ::testing::Values(InterCase{"ShownAndClosed", 3, 1, 0, true, true},
                                           InterCase{"FromTheThirdPictureOn", 7, 1, 0, true, true},
                                           InterCase{"NotAllowedAtTwoPictures", 2, 1, 0, true, false},
                                           InterCase{"NotAllowedAtFirst", 0, 1, 0, true, false},
                                           InterCase{"FailsToShow", 3, 1, 1, true, false},
                                           InterCase{"NotReady", 3, 0, 0, true, false},
                                           InterCase{"NotInitialised", 3, 1, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobManagerTest, TwoRequestsInOneFrameEachGetTheirContinuation) {
    Make();
    int first = 0, second = 0;
    // No ads were initialised, so neither request can show a page, yet both must be answered.
    // Keeping only the latest continuation would leave the first count at 0.
    ads->ShowInter([&] { ++first; });
    ads->ShowInter([&] { ++second; });
    StepFor(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdmobManagerTest, NoBannerBeforeTheSecondCompletedPicture) {
    Make();
    InitAndLoad();
    AdmobManager::SetPlayedCount(1);
    ads->ShowAdaptiveBanner();
    StepFor(0.3f);
    EXPECT_EQ(Page("BannerStrip"), nullptr);
    EXPECT_EQ(engine::Screen::bottomInset, 0);

    AdmobManager::SetPlayedCount(2);
    ads->ShowAdaptiveBanner();
    // The inset grows only once the banner is up, so it serves as the signal that the strip
    // exists.
    ASSERT_TRUE(StepUntil([] { return engine::Screen::bottomInset > 0; }));
    EXPECT_NE(Page("BannerStrip"), nullptr);
    // The first banner of a run is the collapsible one.
    EXPECT_TRUE(ads->bannerView->IsCollapsible());
    ads->HideBanner();
    ASSERT_TRUE(StepUntil([] { return engine::Screen::bottomInset == 0; }));
}

// Day 40 with three identifiers in the first rewarded group: index 1 wherever a group has two or
// more, index 0 in a group of one.
TEST_F(AdmobManagerTest, TheDayOfTheYearPicksTheIdentifierInEveryGroup) {
    Make();
    ads->rewardIdDefault = As<RewardAdsId>(Groups({{"r0", "r1", "r2"}, {"s0", "s1"}, {"t0"}}));
    ads->interstitialIdDefault = As<InterAdsId>(Groups({{"i0", "i1"}, {"j0"}}));
    ads->UpdateIDAds({}, {}, {});
    // The default of -1 tells a day that was never stored from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentDay", -1), 1);
    // 40 leaves 1 when divided by three, matching the stored 1. Divided by two it leaves 0, so
    // expecting "s1" rules out taking the day against each group's own size. Step 9 lies past the
    // last group and stays on it.
    const std::vector<std::pair<int, std::string>> rewarded{{0, "r1"}, {1, "s1"}, {2, "t0"}, {9, "t0"}};
    for (const auto& [step, id] : rewarded) {
        ads->rewardStep = step;
        EXPECT_EQ(ads->ChooseRewardId(), id) << "step " << step;
    }
    ads->interStep = 0;
    EXPECT_EQ(ads->ChooseInterId(), "i1");
    ads->interStep = 1;
    EXPECT_EQ(ads->ChooseInterId(), "j0");
}

// A group with no identifiers gives way to the fallback set.
TEST_F(AdmobManagerTest, AnEmptyGroupFallsBackToTheDefaults) {
    Make();
    ads->UpdateIDAds(As<BannerAdsId>(Groups({{"local-ads/banner/5"}, {}})), {}, {});
    // Step 1 points at the empty group.
    ads->bannerStep = 1;
    EXPECT_EQ(ads->ChooseBannerId(), "local-ads/banner/1");
    // The whole set is swapped, not just the empty group: "local-ads/banner/5" is no longer in it
    // either.
    EXPECT_EQ(ads->bannerId, ads->bannerIdDefault);
}

// Two groups: the second attempt uses group 1 after the unit delay, the third group 0 again after
// the set delay.
TEST_F(AdmobManagerTest, FailuresStepThroughTheGroupsWithTheirDelays) {
    Make();
    // The two groups fail with different messages, "No fill" for the first and another for the
    // second, so the log text shows which group an attempt used.
    ads->interstitialIdDefault = As<InterAdsId>(Groups({{"local-ads/interstitial/nofill"}, {"not-a-unit"}}));
    ads->delayUnitInterSeconds = 1;
    ads->delaySetInterSeconds = 3;
    // Remote configuration would replace these; without it they stay.
    ads->UpdateIDAds({}, {}, {});
    struct Failure {
        double at;
        bool noFill;
        int stepAfter;
    };
    std::vector<Failure> failures;
    // Position in the log up to which lines were handled. It outlives each call of the lambda, so
    // no failure is recorded twice.
    size_t seen = 0;
    auto failed = [&] {
        const auto lines = log.Lines();
        for (; seen < lines.size(); ++seen) {
            const std::string& text = lines[seen].text;
            if (text.find("interstitial failed to load") == std::string::npos) continue;
            // Time and step are taken in the frame that logged the failure, before the delay of at
            // least a second lets the next attempt change them.
            failures.push_back({engine::Time::realtimeSinceStartup, text.find("No fill") != std::string::npos,
                                ads->interStep});
        }
        return failures.size() >= 3;
    };
    // 480 frames are about eight seconds, twice the 1 + 3 seconds of delays being waited out.
    ASSERT_TRUE(StepUntil(failed, 60 * 8));
    EXPECT_TRUE(failures[0].noFill);
    EXPECT_EQ(failures[0].stepAfter, 1);
    EXPECT_FALSE(failures[1].noFill) << "the second attempt asks group 1";
    EXPECT_EQ(failures[1].stepAfter, 0);
    EXPECT_TRUE(failures[2].noFill) << "the third attempt is back at group 0";
    EXPECT_GE(failures[1].at - failures[0].at, 1.0 - 1e-3);
    // The upper bound tells the unit delay of 1 second from the set delay of 3.
    EXPECT_LT(failures[1].at - failures[0].at, 3.0);
    EXPECT_GE(failures[2].at - failures[1].at, 3.0 - 1e-3);
}

// A paid event of 2 500 micro-units is 0.0025 in every revenue event and at the tracker.
TEST_F(AdmobManagerTest, RevenueIsReportedInUnitsAndMicroUnits) {
    auto settings = QuickSettings();
    settings.interstitialMicros = 2500;
    Make(settings);
    InitAndLoad();
    AdmobManager::SetPlayedCount(3);
    ads->ShowInter(nullptr);
    // This event is the last of the five in the expected order, so once it is in the file the
    // other four are too.
    ASSERT_TRUE(StepUntil([&] { return Events("Ad_Rev_AllTime") > 0; }));
    std::vector<std::string> names;
    for (const json& j : Lines("analytics.jsonl")) {
        // Keeps only names that begin with "Ad_"; other events need not carry the revenue
        // parameters.
        if (j["name"].get<std::string>().rfind("Ad_", 0) != 0) continue;
        names.push_back(j["name"]);
        EXPECT_EQ(j["parameters"]["valuemicros"], 2500);
        EXPECT_DOUBLE_EQ(j["parameters"]["value"].get<double>(), 0.0025);
        EXPECT_EQ(j["parameters"]["currency"], "USD");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ad_Impression_Revenue", "Ad_Rev_3D", "Ad_Rev_7D",
                                               "Ad_Rev_14D", "Ad_Rev_AllTime"}));
    const auto reports = Lines("attribution.jsonl");
    // Five analytics events, but a single report to the tracker, so the revenue is not counted
    // several times there.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0]["revenue"].get<double>(), 0.0025);
    EXPECT_EQ(reports[0]["currency"], "USD");
    EXPECT_EQ(reports[0]["parameters"]["ad_unit"], "interstitial");
    EXPECT_EQ(reports[0]["monetizationNetwork"], ads->network->name());
}

// A shown interstitial counts twice (shown, then opened); "view_5_ads" is logged once on the way.
TEST_F(AdmobManagerTest, AdViewsCountTowardsTheMilestones) {
    Make();
    InitAndLoad();
    AdmobManager::SetPlayedCount(3);
    // Starting at 4, the shown ad makes 5 and logs the milestone, and the opening makes 6, which
    // has no event of its own.
    engine::PlayerPrefs::SetInt("AdCount", 4);
    ads->ShowInter(nullptr);
    ASSERT_TRUE(StepUntil([] { return engine::PlayerPrefs::GetInt("AdCount", 0) == 6; }));
    EXPECT_EQ(Events("view_5_ads"), 1);
    EXPECT_EQ(Events("view_6_ads"), 0);
}

TEST_F(AdmobManagerTest, TheRewardComesOnlyForAVideoWatchedToTheEnd) {
    Make();
    InitAndLoad();
    int rewards = 0;
    // An unearned call adds 100, so a final count of 1 can only mean a single call with a reward.
    auto reward = [&](bool earned) { rewards += earned ? 1 : 100; };

    // Closed early: no reward, ever.
    ads->ShowReward(reward);
    ASSERT_TRUE(StepUntil([] { return Page("RewardedPage") != nullptr; }));
    // Well short of the one-second video, so the page closes before the reward is earned.
    StepFor(0.3f);
    Close("RewardedPage");
    // Longer than the video and the half-second reward delay together, so a reward still on its
    // way would be seen.
    StepFor(1.5f);
    EXPECT_EQ(rewards, 0);

    // Watched through: one reward, half a second after it was earned.
    ASSERT_TRUE(StepUntil([&] { return ads->rewardedAd && ads->rewardedAd->CanShowAd(); }));
    ads->ShowReward(reward);
    ASSERT_TRUE(StepUntil([&] { return rewards > 0; }, 60 * 4));
    Close("RewardedPage");
    StepFor(1.f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdmobManagerTest, WithNoVideoNothingShowsAndAReloadIsScheduled) {
    auto settings = QuickSettings();
    settings.fillRate = 0;
    Make(settings);
    // Two groups make a failed load visible as a step from 0 to 1.
    ads->rewardIdDefault = As<RewardAdsId>(Groups({{"local-ads/rewarded/1"}, {"local-ads/rewarded/2"}}));
    // Far longer than the test runs, so the scheduled retry cannot move the step in the meantime.
    ads->delayUnitRewardSeconds = 100;
    ads->UpdateIDAds({}, {}, {});
    StepFor(0.2f);
    ASSERT_FALSE(ads->rewardedAd);
    ASSERT_EQ(ads->rewardStep, 1) << "the failed load steps on";
    // Set back by hand, so that finding 1 again at the end is the work of the ShowReward call.
    ads->rewardStep = 0;
    int rewards = 0;
    ads->ShowReward([&](bool) { ++rewards; });
    StepFor(0.5f);
    EXPECT_EQ(Page("RewardedPage"), nullptr);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(ads->rewardStep, 1);
}

}  // namespace

// A player folds an expanded banner with its arrow; the room it took goes back to the game.
TEST_F(AdmobManagerTest, TheArrowFoldsTheCollapsibleBanner) {
    Make();
    InitAndLoad();
    AdmobManager::SetPlayedCount(2);
    ads->ShowAdaptiveBanner();
    ASSERT_TRUE(StepUntil([] { return engine::Screen::bottomInset > 0; }));
    ASSERT_TRUE(ads->bannerView->IsCollapsible());
    // Kept before the tap, since the test asks only that the room shrinks, not for a particular
    // folded height.
    const int expanded = engine::Screen::bottomInset;
    engine::Transform* arrow = Page("BannerStrip") ? Page("BannerStrip")->transform()->Find("Collapse") : nullptr;
    ASSERT_NE(arrow, nullptr);
    engine::InputSimulator::Tap(engine::ui::RectOf(arrow->gameObject())->worldRect().center());
    ASSERT_TRUE(StepUntil([expanded] { return engine::Screen::bottomInset < expanded; }));
}
