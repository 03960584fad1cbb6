/*
 * Drives GameRemote in a stepped world against a local remote config service, from registering
 * defaults through fetching and reading values to handing them to the ads manager. A test
 * configures the component while its object is inactive, activates it, then steps frames until a
 * flag or a log line shows the outcome, because the fetch does not finish at once. The captured
 * debug log serves as evidence for the order of steps and for things that must not happen. Other
 * tests cover failed fetches, unresolved dependencies, messaging, analytics, scene changes and
 * destruction during a fetch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AdmobManager.h"
#include "game/services/GameRemote.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/messaging/LocalMessaging.h"
#include "sdk/remoteconfig/LocalRemoteConfig.h"
#include "support/TinyServer.h"
#include "support/WorldFixture.h"

namespace {

namespace rc = sdk::remoteconfig;
using storage_test::LogCapture;
using storage_test::TempFolder;
using storage_test::WriteFile;

// The JSON documents in these tests spell this key out as dataRemote, so changing it here alone
// would leave their records unread.
constexpr const char* kRemoteKey = "dataRemote";

// Builds one group with one id, which in JSON is {"idGroups":[{"ids":["x"]}]} for Banner("x").
// That is enough to tell a fetched set from a default one.
BannerAdsId Banner(std::string id) {
    return BannerAdsId{{{{IdGroup{{std::move(id)}}}}}};
}
InterAdsId Inter(std::string id) {
    return InterAdsId{{{{IdGroup{{std::move(id)}}}}}};
}
RewardAdsId Reward(std::string id) {
    return RewardAdsId{{{{IdGroup{{std::move(id)}}}}}};
}

// Keeps event names in call order and drops any parameters.
class RecordingAnalytics : public sdk::analytics::Analytics {
public:
    void LogEvent(const std::string& name) override { names.push_back(name); }
    void LogEvent(const std::string& name, const std::vector<sdk::analytics::Parameter>&) override {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

// A world with the debug log on and captured, and a GameRemote made the way a scene makes it.
class GameRemoteTest : public testing_support::WorldTest {
protected:
    TempFolder folder;
    LogCapture log;
    // Read while the fixture is constructed, before SetUp changes the global log settings, so
    // TearDown can put the old ones back.
    engine::LogLevel previousLevel = engine::Log::MinLevel();
    bool previousDebug = engine::Log::DebugEnabled();

    void SetUp() override { DebugOn(); }
    void TearDown() override {
        engine::Log::SetMinLevel(previousLevel);
        engine::Log::SetDebugEnabled(previousDebug);
        // Reachability is global and the offline case takes it away, so it is restored for
        // whichever test runs next.
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    // Kept apart from SetUp because MakeAdmob has to switch the log on a second time.
    static void DebugOn() {
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        engine::Log::SetDebugEnabled(true);
    }

    // An empty document leaves the source unset, so the service has only the registered defaults
    // to offer. Otherwise the document goes to a fixed file name in the temporary folder, and a
    // second call in the same test would overwrite the first document.
    std::shared_ptr<rc::LocalRemoteConfig> Config(const std::string& document, double throttleSeconds = 0) {
        rc::LocalRemoteConfigSettings settings;
        if (!document.empty()) {
            settings.source = folder / "remote.json";
            WriteFile(settings.source, document);
        }
        settings.throttleSeconds = throttleSeconds;
        return std::make_shared<rc::LocalRemoteConfig>(settings);
    }

    // Set up before it becomes active, as its creation steps read what the scene set.
    GameRemote* MakeRemote(std::shared_ptr<rc::RemoteConfig> config,
                           std::function<void(GameRemote&)> more = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("GameRemote");
        go->SetActive(false);
        auto* remote = go->AddComponent<GameRemote>();
        remote->remoteKey = kRemoteKey;
        // The default ids, and the 4 and collapsible id below, are recognisable values that let a
        // test tell the scene's records from fetched ones.
        remote->bannerAdsIdDF = Banner("banner-default");
        remote->interAdsIdDF = Inter("inter-default");
        remote->rewardAdsIdDF = Reward("reward-default");
        remote->dataRemoteDF.delayUnitInter = 4;
        remote->collapsibleConfigDF.collapId = "collapsible-default";
        remote->remoteConfig = std::move(config);
        // Runs last so that a test can replace the defaults above as well as attach services.
        if (more) more(*remote);
        go->SetActive(true);
        return remote;
    }

    AdmobManager* MakeAdmob() {
        engine::GameObject* go = engine::GameObject::Create("AdmobManager");
        go->SetActive(false);
        auto* admob = go->AddComponent<AdmobManager>();
        admob->startupDelay = 1000;  // only the hand-over initialises it here
        // A fixed day keeps the result independent of the date on which the test runs.
        admob->dayOfYear = [] { return 1; };
        go->SetActive(true);
        DebugOn();  // the ads manager silences the debug log when it is made
        return admob;
    }

    // Steps frames until `done` holds, for a few seconds of real time at most.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        // The steady clock keeps a change of the system time from stretching or cutting the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // Reached only while the condition is still false, so a condition that holds on entry
            // succeeds even with no time left. Callers assert on the result, which ends the test
            // on a timeout.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            // Gives other threads real time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One further frame gives work left for the next update a chance to run before the caller
        // checks anything.
        Step();
        return true;
    }
    bool StepUntilLogged(engine::LogLevel level, const std::string& fragment) {
        return StepUntil([&] { return log.Has(level, fragment); });
    }
    // With an acquire load, a flag seen as set by a release store also makes the values written
    // before that store visible to this thread.
    static bool Got(const GameRemote& remote) { return remote.gotRemoteData.load(std::memory_order_acquire); }
    // The position of `line` in the log, so tests can check the order of lines.
    size_t Where(const std::string& line) const { return log.All().find(line); }
};

TEST_F(GameRemoteTest, WithNoRemoteValuesTheRegisteredDefaultsAreFetched) {
    std::shared_ptr<rc::LocalRemoteConfig> config = Config("");
    GameRemote* remote = MakeRemote(config);
    EXPECT_EQ(GameRemote::Instance.Get(), remote);
    ASSERT_TRUE(StepUntil([&] { return Got(*remote); })) << log.All();

    // MakeRemote sets neither startBanner nor startInter, so 2 and 3 are the component's own
    // starting values.
    EXPECT_EQ(remote->startBanner, 2);
    EXPECT_EQ(remote->startInter, 3);
    EXPECT_TRUE(remote->collapsibleConfig.enableCollapsible);
    EXPECT_FLOAT_EQ(remote->collapsibleConfig.refreshTime, 30.f);
    EXPECT_EQ(remote->collapsibleConfig, remote->collapsibleConfigDF);
    EXPECT_EQ(remote->dataRemote, remote->dataRemoteDF);
    EXPECT_EQ(remote->bannerAdsId, remote->bannerAdsIdDF);
    EXPECT_EQ(remote->interAdsId, remote->interAdsIdDF);
    EXPECT_EQ(remote->rewardAdsId, remote->rewardAdsIdDF);

    // The defaults registered with the service, as compact JSON of the scene's records.
    const std::vector<std::pair<std::string, std::string>> registered = {
        {kRemoteKey, remote->dataRemoteDF.ToJson()},
        {"bannerAds", R"({"idGroups":[{"ids":["banner-default"]}]})"},
        {"interAds", remote->interAdsIdDF.ToJson()},
        {"rewardedAds", remote->rewardAdsIdDF.ToJson()},
        {"collapsibleConfig",
         R"({"enableCollapsible":true,"collapId":"collapsible-default","refreshTime":30.0})"},
        {"startBanner", "2"},
        {"startInter", "3"},
    };
    // Checking the source as well as the text shows that each value comes from the registered
    // defaults and not from a fetch.
    for (const auto& [key, text] : registered) {
        EXPECT_EQ(config->GetValue(key).text, text) << key;
        EXPECT_EQ(config->GetValue(key).source, rc::ValueSource::Default) << key;
    }

    // This is the order of logging, not of reading: startBanner and startInter are logged last,
    // although the bannerAdsNotJson case below shows both being read before bannerAds.
    const std::vector<std::string> lines = {
        "Fetching data...",
        "Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time ",
        "Remote Data - Key: collapsibleConfig + param: " + remote->collapsibleConfigDF.ToJson(),
        "Remote Data - Key: bannerAds + param: ",
        "Remote Data - Key: interAds + param: ",
        "Remote Data - Key: rewardedAds + param: ",
        std::string("Remote Data - Key: ") + kRemoteKey + " + param: " + remote->dataRemoteDF.ToJson(),
        "Remote Data - Key: startBanner2",
        "Remote Data - Key: startInter3",
    };
    size_t last = 0;
    // Each search finds the first occurrence in the whole log, so a fragment must be specific
    // enough not to match earlier text. The comparison is strict, which means that even the first
    // fragment may not sit at offset 0.
    for (const std::string& line : lines) {
        const size_t at = Where(line);
        // npos is the largest size_t, so without this check a missing line would pass the order
        // comparison below.
        ASSERT_NE(at, std::string::npos) << "missing: " << line << "\n" << log.All();
        EXPECT_GT(at, last) << "out of order: " << line;
        last = at;
    }
}

struct ReadCase {
    const char* name;
    const char* document;
    // Whether gotRemoteData is expected to be set; false for documents with a value that does not
    // parse.
    bool got;
    // Runs once the live values have settled, and looks at both the values that were read and
    // those that must have kept their defaults.
    std::function<void(const GameRemote&)> check;
};

class GameRemoteReadTest : public GameRemoteTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GameRemoteReadTest, ReadsTheFetchedValuesInOrderAndStopsAtOneThatDoesNotParse) {
    const ReadCase& c = GetParam();
    GameRemote* remote = MakeRemote(Config(c.document));
    if (c.got) {
        ASSERT_TRUE(StepUntil([&] { return Got(*remote); })) << log.All();
    } else {
        ASSERT_TRUE(StepUntilLogged(engine::LogLevel::Warning, "does not parse")) << log.All();
        // A few more frames give the flag a chance to be set wrongly before it is checked.
        Step(3);
        EXPECT_FALSE(Got(*remote));
    }
    // What was read, up to the value that stopped it, is the main thread's to read now.
    ASSERT_TRUE(StepUntil([&] { return remote->LiveValuesSettled(); }));
    c.check(*remote);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GameRemoteReadTest,
    ::testing::Values(ReadCase{"startInterZero", R"({"startInter": "0"})", true,
                               [](const GameRemote& r) {
                                   // Zero is a real value and not a sign of absence: "0" replaces
                                   // the default 3, while startBanner, missing from the document,
                                   // stays at 2.
                                   EXPECT_EQ(r.startInter, 0);
                                   EXPECT_EQ(r.startBanner, 2);
                               }},
                      ReadCase{"valuesAsJson",
                               R"({"startBanner": 1, "bannerAds": {"idGroups": [{"ids": ["remote-banner"]}]},
                     "collapsibleConfig": {"enableCollapsible": false, "collapId": "c", "refreshTime": 45},
                     "dataRemote": {"delayUnitInter": 7}})",
                               true,
                               [](const GameRemote& r) {
                                   // Numbers and objects may stand in the document directly,
                                   // without being wrapped in strings as in the case above.
                                   EXPECT_EQ(r.startBanner, 1);
                                   EXPECT_EQ(r.bannerAdsId, Banner("remote-banner"));
                                   EXPECT_EQ(r.interAdsId, r.interAdsIdDF);
                                   EXPECT_FALSE(r.collapsibleConfig.enableCollapsible);
                                   EXPECT_EQ(r.collapsibleConfig.collapId, "c");
                                   EXPECT_FLOAT_EQ(r.collapsibleConfig.refreshTime, 45.f);
                                   EXPECT_EQ(r.dataRemote.delayUnitInter, 7);
                                   // The document's dataRemote holds only delayUnitInter, so a
                                   // field it omits still has its default of 20.
                                   EXPECT_EQ(r.dataRemote.delaySetInter, 20);
                               }},
                      ReadCase{"startBannerNotANumber", R"({"startBanner": "abc", "startInter": "0"})", false,
                               [](const GameRemote& r) {
                                   // "abc" leaves startBanner at 2 and also ends the reading, so
                                   // the valid "0" for startInter is never applied.
                                   EXPECT_EQ(r.startBanner, 2);
                                   EXPECT_EQ(r.startInter, 3) << "reading stopped before it";
                               }},
                      ReadCase{"startInterOutOfRange", R"({"startBanner": "4", "startInter": "99999999999"})",
                               false,
                               [](const GameRemote& r) {
                                   // 99999999999 consists of digits only but lies beyond
                                   // 2147483647, the limit of a 32-bit int, and counts as a value
                                   // that does not parse. There is no rollback: the 4 read before
                                   // it remains.
                                   EXPECT_EQ(r.startBanner, 4) << "a value read before the bad one stays";
                                   EXPECT_EQ(r.startInter, 3);
                               }},
                      ReadCase{"bannerAdsNotJson",
                               R"({"startBanner": "5", "startInter": "1", "dataRemote": {"delayUnitInter": 9},
                     "bannerAds": "{not json", "interAds": {"idGroups": [{"ids": ["remote-inter"]}]}})",
                               false,
                               [](const GameRemote& r) {
                                   // Shows the reading order: startBanner, startInter and
                                   // dataRemote have taken 5, 1 and 9 by the time the broken
                                   // bannerAds stops the reading, and interAds comes after it.
                                   EXPECT_EQ(r.startBanner, 5);
                                   EXPECT_EQ(r.startInter, 1);
                                   EXPECT_EQ(r.dataRemote.delayUnitInter, 9);
                                   EXPECT_EQ(r.bannerAdsId, r.bannerAdsIdDF);
                                   EXPECT_EQ(r.interAdsId, r.interAdsIdDF) << "reading stopped before it";
                               }},
                      ReadCase{"remoteKeyNotAnObject",
                               R"({"dataRemote": "[1]", "bannerAds": {"idGroups": []}})", false,
                               [](const GameRemote& r) {
                                   // "[1]" is valid JSON but an array where a record needs an
                                   // object, so it is refused too. Had reading gone on, bannerAds
                                   // would now have no groups and differ from its default.
                                   EXPECT_EQ(r.dataRemote, r.dataRemoteDF);
                                   EXPECT_EQ(r.bannerAdsId, r.bannerAdsIdDF);
                               }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    double throttleSeconds;
    bool offline;
    // A fragment of the debug log that tells this kind of failure from the other.
    const char* line;
};

class GameRemoteFailureTest : public GameRemoteTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GameRemoteFailureTest, AFailedFetchHandsTheBuiltInSetsToTheAdsManager) {
    const FailureCase& c = GetParam();
    // Has to come before MakeRemote, since activating the component sets off the fetch.
    if (c.offline) engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    AdmobManager* admob = MakeAdmob();
    GameRemote* remote = MakeRemote(
        Config(R"({"startInter": "0", "bannerAds": {"idGroups": [{"ids": ["remote"]}]}})", c.throttleSeconds),
        [&](GameRemote& r) { r.admobManager = admob; });
    ASSERT_TRUE(StepUntil([&] { return admob->adsInited; })) << log.All();

    // The flag is set after a failed fetch as well, so it tells that the values are ready for use,
    // not that they came from the service.
    EXPECT_TRUE(Got(*remote));
    EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Fetch encountered an error.")) << log.All();
    EXPECT_TRUE(log.Has(engine::LogLevel::Debug, c.line)) << log.All();
    // The document offers "0" for startInter and "remote" as banner id. Finding 3 and the built-in
    // sets instead shows that nothing from it got through.
    EXPECT_EQ(remote->startInter, 3);
    EXPECT_EQ(admob->bannerId, remote->bannerAdsIdDF);
    EXPECT_EQ(admob->interstitialId, remote->interAdsIdDF);
    EXPECT_EQ(admob->rewardId, remote->rewardAdsIdDF);
    EXPECT_EQ(admob->delayUnitInterSeconds, remote->dataRemoteDF.delayUnitInter);
}

// Each case has a single cause: the throttled one keeps the network, and the offline one has no
// throttle.
INSTANTIATE_TEST_SUITE_P(
    Failures, GameRemoteFailureTest,
    ::testing::Values(FailureCase{"throttled", 120, false, "Fetch throttled until 20"},
                      FailureCase{"offline", 0, true, "Fetch failed for unknown reason"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(GameRemoteTest, FetchedSetsAreHandedToTheAdsManagerOnceTheyAreRead) {
    AdmobManager* admob = MakeAdmob();
    GameRemote* remote = MakeRemote(Config(R"({"bannerAds": {"idGroups": [{"ids": ["remote-banner"]}]},
                                               "rewardedAds": {"idGroups": [{"ids": ["r1", "r2"]}]},
                                               "dataRemote": {"delaySetReward": 12}})"),
                                    [&](GameRemote& r) { r.admobManager = admob; });
    // MakeAdmob's long startup delay keeps the manager from initialising itself within the wait,
    // so adsInited can be taken as proof of the hand-over.
    ASSERT_TRUE(StepUntil([&] { return admob->adsInited; })) << log.All();
    EXPECT_TRUE(Got(*remote));
    EXPECT_EQ(admob->bannerId, Banner("remote-banner"));
    // The document has no interAds, so the manager gets the default set for that kind alongside
    // the fetched ones.
    EXPECT_EQ(admob->interstitialId, remote->interAdsIdDF);
    // Both ids of the group arrive, in the order in which the document lists them.
    EXPECT_EQ(admob->rewardId.idGroups.at(0).ids, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(admob->delaySetRewardSeconds, 12);
}

TEST_F(GameRemoteTest, UnresolvedDependenciesLogTheStatusAndNeverFetch) {
    rc::LocalRemoteConfigSettings settings;
    settings.dependencyStatus = rc::DependencyStatus::UnavailableMissing;
    auto config = std::make_shared<rc::LocalRemoteConfig>(settings);
    sdk::messaging::LocalMessagingSettings messagingSettings;
    // Puts the token file in the temporary folder, where its absence can be checked at the end.
    messagingSettings.userFolder = folder.path();
    auto messaging = std::make_shared<sdk::messaging::LocalMessaging>(messagingSettings);
    AdmobManager* admob = MakeAdmob();
    GameRemote* remote = MakeRemote(config, [&](GameRemote& r) {
        r.admobManager = admob;
        r.messaging = messaging;
    });

    ASSERT_TRUE(
        StepUntilLogged(engine::LogLevel::Error,
                        "Could not resolve all remote configuration dependencies: UnavailableMissing"))
        << log.All();
    // The error line alone does not show that the component stopped there, so more frames run to
    // let a stray fetch or hand-over appear.
    Step(5);
    EXPECT_FALSE(Got(*remote));
    // Settled does not imply fetched: with no fetch begun there is nothing to wait for, and the
    // flag above stays unset.
    EXPECT_TRUE(remote->LiveValuesSettled());
    EXPECT_FALSE(admob->adsInited);
    EXPECT_EQ(config->Info().lastFetchStatus, rc::LastFetchStatus::NoFetchYet);
    EXPECT_EQ(Where("Fetching data..."), std::string::npos);
    EXPECT_FALSE(engine::FileSystem::Exists(folder / sdk::messaging::LocalMessaging::kTokenFileName))
        << "no push messaging either";
}

TEST_F(GameRemoteTest, MessagingIsLoggedButTheTokenNeverIs) {
    sdk::messaging::LocalMessagingSettings settings;
    settings.userFolder = folder.path();
    // A short polling interval makes a delivered message show up well within the waiting time.
    settings.pollSeconds = 0.01;
    auto messaging = std::make_shared<sdk::messaging::LocalMessaging>(settings);
    MakeRemote(Config(""), [&](GameRemote& r) { r.messaging = messaging; });
    ASSERT_TRUE(StepUntilLogged(engine::LogLevel::Debug, "Received a registration token")) << log.All();

    sdk::messaging::Message message;
    // The line break in the sender must reach the log as a space, as the expected text below has
    // it. Otherwise the rest of the name would begin a line of its own and look like a separate
    // log entry.
    message.from = "studio\nforged line";
    messaging->Deliver(message);
    ASSERT_TRUE(StepUntilLogged(engine::LogLevel::Debug, "Received a new message from: studio forged line"))
        << log.All();

    // The token is read from the file that messaging wrote, as the log must not reveal it.
    const std::string token =
        engine::FileSystem::ReadText(folder / sdk::messaging::LocalMessaging::kTokenFileName).value_or("");
    // Ends the test when the file is missing or the token is short, because the searches below
    // need a full prefix to mean anything.
    ASSERT_GE(token.size(), 64u);
    EXPECT_EQ(log.All().find(token.substr(0, 64)), std::string::npos);
    // The shorter prefix also catches a token that was logged in abbreviated form.
    EXPECT_EQ(log.All().find(token.substr(0, 16)), std::string::npos);
}

TEST_F(GameRemoteTest, LogEventReachesAnalytics) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    // No remote config is given here: logging an event must work without one.
    GameRemote* remote = MakeRemote(nullptr, [&](GameRemote& r) { r.analytics = analytics; });
    remote->LogEvent("picture_start");
    remote->LogEvent("pieces_count_36");
    EXPECT_EQ(analytics->names, (std::vector<std::string>{"picture_start", "pieces_count_36"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "picture_start"));
}

TEST_F(GameRemoteTest, ItSurvivesSceneChanges) {
    engine::World::RegisterScene("game-remote-test-empty", [](engine::World&) {});
    // Held as a Ref and not as a raw pointer, so that the check after the scene change can tell
    // whether the component still exists.
    engine::Ref<GameRemote> remote = MakeRemote(nullptr);
    Step();
    ASSERT_TRUE(world.LoadScene("game-remote-test-empty"));
    Step(2);
    EXPECT_TRUE(remote);
    // The singleton has to be the same component as before, not a new one made after the load.
    EXPECT_EQ(GameRemote::Instance.Get(), remote.Get());
}

TEST_F(GameRemoteTest, AFetchEndingAfterTheComponentIsGoneTouchesNothing) {
    using testing_support::TinyServer;
    // The reply is held back for 100 ms, which leaves time to destroy the component while the
    // request is still open.
    TinyServer server([](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return TinyServer::Reply{testing_support::Response(200, "OK", R"({"startInter": "0"})")};
    });
    rc::LocalRemoteConfigSettings settings;
    settings.source = server.Url("/config.json");
    GameRemote* remote = MakeRemote(std::make_shared<rc::LocalRemoteConfig>(settings));
    // One connection means that the fetch is under way; destroying the component earlier might
    // test a fetch that never began.
    ASSERT_TRUE(StepUntil([&] { return server.connections() == 1; }));
    // The raw pointer must not be used after this; the checks below go through Instance, the
    // server and the log.
    engine::Destroy(remote->gameObject());
    Step();
    EXPECT_FALSE(GameRemote::Instance);
    // Waits for the reply to go out, so that the fetch really ends after the component is gone,
    // and the frames that follow give a late completion the chance to run.
    ASSERT_TRUE(StepUntil([&] { return server.served() == 1; }));
    Step(10);
    // The completion step logs this line when it runs, as the defaults test shows, so its absence
    // means the step was skipped.
    EXPECT_FALSE(log.Has(engine::LogLevel::Debug, "Fetch completed")) << log.All();
}

}  // namespace
