/*
 * Drives LocalRemoteConfig through fetches from files and a small local HTTP server, and checks
 * the values, status and times it reports afterwards. FetchNow is the usual path: it starts a
 * fetch, drains the main-thread queue while waiting, and returns the finished task with the thread
 * its completion ran on. The fixture supplies the source, either a file in a temporary folder or a
 * server it owns. Values are expected to come from the remote document first, then the defaults,
 * then an empty static value. The last tests destroy the service during a fetch and check the
 * dependency status it answers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "sdk/remoteconfig/LocalRemoteConfig.h"
#include "support/TinyServer.h"

namespace {

namespace rc = sdk::remoteconfig;
using SystemClock = std::chrono::system_clock;
using storage_test::LogCapture;
using storage_test::TempFolder;
using storage_test::WriteFile;
using testing_support::Always;
using testing_support::ClosedPort;
using testing_support::Response;
using testing_support::TinyServer;

// A copy of the finished task and the thread its completion ran on, kept so that the test can
// check both later.
struct Fetched {
    rc::FetchTask task;
    std::thread::id thread;
};

// Runs one fetch to its end, running the main-thread queue meanwhile as the frame loop would.
// Bounded, so a fetch that never ends fails the test instead of hanging it.
std::optional<Fetched> FetchNow(rc::RemoteConfig& config, double seconds = 10) {
    // Held through a shared pointer that the completion copies, so one arriving after FetchNow has
    // given up still writes to live memory.
    struct Shared {
        std::mutex mutex;
        std::optional<Fetched> result;
        int calls = 0;
    };
    auto shared = std::make_shared<Shared>();
    config.FetchAndActivate([shared](const rc::FetchTask& task) {
        std::lock_guard lock(shared->mutex);
        shared->result = Fetched{task, std::this_thread::get_id()};
        ++shared->calls;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Drained before the mutex is taken: the completion locks the same mutex, so running it
        // from the queue under the lock would deadlock.
        engine::MainThread::Drain();
        {
            std::lock_guard lock(shared->mutex);
            if (shared->result) {
                EXPECT_EQ(shared->calls, 1);
                return shared->result;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Callers assert on the returned optional before reading it, so a timeout ends their test here
    // instead of dereferencing nothing.
    ADD_FAILURE() << "the fetch did not complete";
    return std::nullopt;
}

// The 3 second timeout is shorter than the 10 seconds of FetchNow, so a server that stays silent
// should end as a failed fetch before the helper gives up.
rc::LocalRemoteConfigSettings From(std::string source) {
    rc::LocalRemoteConfigSettings settings;
    settings.source = std::move(source);
    settings.timeoutSeconds = 3;
    return settings;
}

// Extra header lines bring their own line ending, as the Retry-After header below does too.
std::string Json200(const std::string& body) {
    return Response(200, "OK", body, "Content-Type: application/json\r\n");
}

// The document the source tests serve, with the values it should give.
constexpr const char* kDocument =
    R"({"startInter": "0", "startBanner": 5, "interAds": {"idGroups": [{"ids": ["a", "b"]}]},)"
    R"( "flag": true, "gone": null})";

// Chosen against kDocument: startInter and startBanner are replaced by it, gone is null in it and
// onlyDefault is absent from it.
const std::map<std::string, std::string> kDefaults = {
    {"startInter", "3"}, {"startBanner", "2"}, {"gone", "fallback"}, {"onlyDefault", "d"}};

// Public: the case tables reach it through lambdas.
class RemoteConfigTest : public ::testing::Test {
public:
    TempFolder folder;
    LogCapture log;
    // Owned by the fixture so that it goes on answering after Serve returns; another call to Serve
    // replaces it.
    std::unique_ptr<TinyServer> server;

    // The path is the same on every call, so a later call in the same test overwrites the earlier
    // content.
    std::string FileWith(const std::string& content) {
        const std::string path = folder / "remote.json";
        WriteFile(path, content);
        return path;
    }
    std::string Serve(const std::string& reply) {
        server = std::make_unique<TinyServer>(Always(reply));
        return server->Url("/config.json");
    }
};

struct ExpectedValue {
    std::string key;
    std::string text;
    rc::ValueSource source;
};

TEST_F(RemoteConfigTest, FetchActivatesTheSourcesValuesOverTheDefaults) {
    // Values that are not strings come back as JSON text: 5 as "5", true as "true", and interAds
    // without the spaces of the source. A key known to neither side gives an empty text marked
    // Static.
    const std::vector<ExpectedValue> fromDocument = {
        {"startInter", "0", rc::ValueSource::Remote},
        {"startBanner", "5", rc::ValueSource::Remote},
        {"interAds", R"({"idGroups":[{"ids":["a","b"]}]})", rc::ValueSource::Remote},
        {"flag", "true", rc::ValueSource::Remote},
        {"gone", "fallback", rc::ValueSource::Default},  // null: no remote value
        {"onlyDefault", "d", rc::ValueSource::Default},
        {"unknown", "", rc::ValueSource::Static},
    };
    // With an empty source the fetch still succeeds but brings no values, so the defaults go on
    // answering.
    const std::vector<ExpectedValue> defaultsOnly = {
        {"startInter", "3", rc::ValueSource::Default},
        {"startBanner", "2", rc::ValueSource::Default},
        {"unknown", "", rc::ValueSource::Static},
    };
    // The source is a function so that its file or server is made when the case runs; the fixture
    // has room for one server at a time.
    struct Case {
        const char* name;
        std::function<std::string(RemoteConfigTest&)> source;
        std::vector<ExpectedValue> expected;
    };
    const std::vector<Case> cases = {
        {"file", [](RemoteConfigTest& t) { return t.FileWith(kDocument); }, fromDocument},
        {"http", [](RemoteConfigTest& t) { return t.Serve(Json200(kDocument)); }, fromDocument},
        {"none", [](RemoteConfigTest&) { return std::string(); }, defaultsOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rc::LocalRemoteConfig config(From(c.source(*this)));
        config.SetDefaults(kDefaults);
        // Defaults answer before any fetch has been made.
        EXPECT_EQ(config.GetValue("startInter").source, rc::ValueSource::Default);
        EXPECT_EQ(config.Info().lastFetchStatus, rc::LastFetchStatus::NoFetchYet);

        // The two readings bracket the fetch, so the reported fetch time must lie between them.
        const auto before = SystemClock::now();
        std::optional<Fetched> fetched = FetchNow(config);
        const auto after = SystemClock::now();
        ASSERT_TRUE(fetched);
        EXPECT_TRUE(fetched->task.IsCompleted()) << fetched->task.error;
        EXPECT_NE(fetched->thread, std::this_thread::get_id()) << "completions run on the service's thread";

        const rc::ConfigInfo info = config.Info();
        EXPECT_EQ(info.lastFetchStatus, rc::LastFetchStatus::Success);
        EXPECT_EQ(info.lastFetchFailureReason, rc::FetchFailureReason::None);
        EXPECT_GE(info.fetchTime, before);
        EXPECT_LE(info.fetchTime, after);
        for (const ExpectedValue& e : c.expected) {
            const rc::ConfigValue value = config.GetValue(e.key);
            EXPECT_EQ(value.text, e.text) << e.key;
            EXPECT_EQ(value.source, e.source) << e.key;
        }
        // Dropped before the next case, so a source cannot be answered by the server of an earlier
        // one.
        server.reset();
    }
    // Successful fetches, including the one without a source, must log no warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.All();
}

TEST_F(RemoteConfigTest, FailedFetchesFaultWithAnErrorAndALoggedReason) {
    // Declared ahead of the table, like deep, because lambdas in it capture both by reference.
    ClosedPort closed;
    // The 100 brackets are balanced, so the text is well-formed JSON and only its depth can make
    // it fail.
    std::string deep = R"({"a": )" + std::string(100, '[') + std::string(100, ']') + "}";
    struct Case {
        const char* name;
        std::function<std::string(RemoteConfigTest&)> source;
    };
    const std::vector<Case> cases = {
        {"a body that is not JSON", [](RemoteConfigTest& t) { return t.Serve(Json200("hello")); }},
        {"a JSON array", [](RemoteConfigTest& t) { return t.Serve(Json200("[1, 2]")); }},
        {"a server error", [](RemoteConfigTest& t) { return t.Serve(Response(503, "Unavailable", "{}")); }},
        {"an unreachable server",
         [&](RemoteConfigTest&) { return "http://127.0.0.1:" + std::to_string(closed.port()) + "/c.json"; }},
        {"a missing file", [](RemoteConfigTest& t) { return t.folder / "absent.json"; }},
        {"a truncated file", [](RemoteConfigTest& t) { return t.FileWith(R"({"startInter": "0")"); }},
        {"a document nested too deep", [&](RemoteConfigTest& t) { return t.FileWith(deep); }},
        {"an address of another scheme",
         [](RemoteConfigTest&) { return std::string("ftp://127.0.0.1/c.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case, so a warning from an earlier case cannot satisfy the check
        // below.
        LogCapture caseLog;
        rc::LocalRemoteConfig config(From(c.source(*this)));
        // Set so that a failed fetch can be seen to leave them alone. The truncated file holds "0"
        // for startInter, yet the default "3" must still come back, so nothing is taken from a
        // document that fails to parse.
        config.SetDefaults(kDefaults);
        std::optional<Fetched> fetched = FetchNow(config);
        ASSERT_TRUE(fetched);
        EXPECT_TRUE(fetched->task.IsFaulted());
        EXPECT_FALSE(fetched->task.error.empty());
        EXPECT_NE(fetched->thread, std::this_thread::get_id());
        const rc::ConfigInfo info = config.Info();
        EXPECT_EQ(info.lastFetchStatus, rc::LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, rc::FetchFailureReason::Error);
        // No fetch has succeeded on this instance, so the time is still the clock's epoch.
        EXPECT_EQ(info.fetchTime, SystemClock::time_point{});
        EXPECT_TRUE(caseLog.Has(engine::LogLevel::Warning, "remote config: fetch from")) << caseLog.All();
        // The defaults still answer.
        EXPECT_EQ(config.GetValue("startInter").text, "3");
        server.reset();
    }
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheValuesActivatedBefore) {
    const std::string path = FileWith(R"({"startInter": "1"})");
    rc::LocalRemoteConfig config(From(path));
    config.SetDefaults(kDefaults);
    // This only asserts that the fetch ended; that it succeeded shows below, where the value "1"
    // is still marked Remote.
    ASSERT_TRUE(FetchNow(config));
    // Same path, new content: the second fetch reads the file again and fails to parse it.
    WriteFile(path, "{not json");
    std::optional<Fetched> second = FetchNow(config);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->task.IsFaulted());
    const rc::ConfigValue value = config.GetValue("startInter");
    EXPECT_EQ(value.text, "1");
    EXPECT_EQ(value.source, rc::ValueSource::Remote);
    // The failure must not reset the fetch time to the epoch, which is what an instance without a
    // successful fetch reports.
    EXPECT_NE(config.Info().fetchTime, SystemClock::time_point{});
}

TEST_F(RemoteConfigTest, TooManyRequestsThrottlesUntilTheServersRetryAfter) {
    struct Case {
        const char* retryAfter;  // nullptr: no header
        double seconds;
    };
    // A number is taken as seconds, a missing or unreadable header gives the default wait, and a
    // very long one is cut to the maximum.
    const Case cases[] = {
        {"30", 30},
        {nullptr, rc::LocalRemoteConfig::kDefaultRetryAfterSeconds},
        {"soon", rc::LocalRemoteConfig::kDefaultRetryAfterSeconds},
        {"999999999", rc::LocalRemoteConfig::kMaxRetryAfterSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryAfter ? c.retryAfter : "no Retry-After");
        const std::string header = c.retryAfter ? std::string("Retry-After: ") + c.retryAfter + "\r\n" : "";
        rc::LocalRemoteConfig config(From(Serve(Response(429, "Too Many Requests", "", header))));
        const auto before = SystemClock::now();
        std::optional<Fetched> fetched = FetchNow(config);
        const auto after = SystemClock::now();
        ASSERT_TRUE(fetched);
        EXPECT_TRUE(fetched->task.IsFaulted());
        rc::ConfigInfo info = config.Info();
        EXPECT_EQ(info.lastFetchStatus, rc::LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, rc::FetchFailureReason::Throttled);
        // The table holds seconds as a double, so they are converted to the system clock's own
        // ticks before being added to its time points.
        const auto wait =
            std::chrono::duration_cast<SystemClock::duration>(std::chrono::duration<double>(c.seconds));
        // The service sets the end at some moment during the fetch, so it lies between the two
        // readings, each moved on by the wait. For "30" that is from 30 seconds after before to 30
        // seconds after after.
        EXPECT_GE(info.throttledEndTime, before + wait);
        EXPECT_LE(info.throttledEndTime, after + wait);

        // Told to wait, the client does not ask again before the end.
        std::optional<Fetched> again = FetchNow(config);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->task.IsFaulted());
        EXPECT_EQ(config.Info().lastFetchFailureReason, rc::FetchFailureReason::Throttled);
        // An unchanged end shows that a fetch refused during the wait does not lengthen it.
        EXPECT_EQ(config.Info().throttledEndTime, info.throttledEndTime);
        // Still the one connection of the first fetch, so the second was refused without reaching
        // the server.
        EXPECT_EQ(server->connections(), 1);
        server.reset();
    }
}

TEST_F(RemoteConfigTest, ThrottleSecondsSimulatesAServerThatThrottlesThisClient) {
    // The file itself is valid, so the throttling can only come from the setting below.
    rc::LocalRemoteConfigSettings settings = From(FileWith(kDocument));
    settings.throttleSeconds = 120;
    rc::LocalRemoteConfig config(settings);
    config.SetDefaults(kDefaults);
    const auto before = SystemClock::now();
    std::optional<Fetched> fetched = FetchNow(config);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(fetched->task.IsFaulted());
    const rc::ConfigInfo info = config.Info();
    EXPECT_EQ(info.lastFetchFailureReason, rc::FetchFailureReason::Throttled);
    EXPECT_GE(info.throttledEndTime, before + std::chrono::seconds(120));
    // The file holds startInter, but a throttled fetch activates nothing, so the default answers.
    EXPECT_EQ(config.GetValue("startInter").source, rc::ValueSource::Default);
}

TEST_F(RemoteConfigTest, OfflineEveryFetchFailsWithAnErrorWhateverTheSource) {
    // The reachability is a global shared with other tests. The destructor sets it to a local
    // network connection even when an assertion leaves the test early.
    struct Reachability {
        ~Reachability() {
            engine::Application::internetReachability =
                engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    } restore;
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    // Both sources succeed when online, as the first test shows, so the failures here come from
    // the reachability alone.
    for (const std::string& source : {std::string(), FileWith(kDocument)}) {
        SCOPED_TRACE(source.empty() ? "no source" : "a file");
        rc::LocalRemoteConfig config(From(source));
        std::optional<Fetched> fetched = FetchNow(config);
        ASSERT_TRUE(fetched);
        EXPECT_TRUE(fetched->task.IsFaulted());
        EXPECT_EQ(config.Info().lastFetchStatus, rc::LastFetchStatus::Failure);
        EXPECT_EQ(config.Info().lastFetchFailureReason, rc::FetchFailureReason::Error);
        // No defaults were set here, so an unfetched key falls through to the static value.
        EXPECT_EQ(config.GetValue("startInter").source, rc::ValueSource::Static);
    }
}

// Drains the main-thread queue for a while, as frames would.
void DrainFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(RemoteConfigTest, AFetchStillOutWhenTheServiceGoesIsCanceledOnce) {
    // The first round destroys the service before the queue has been drained, the second once the
    // server has seen the connection.
    for (bool requestSent : {false, true}) {
        SCOPED_TRACE(requestSent ? "while the request is out" : "before the request is sent");
        // Answers late, after the service has gone.
        server = std::make_unique<TinyServer>([](const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return TinyServer::Reply{Json200(kDocument)};
        });
        // Declared outside the service's scope because the completion captures them by reference
        // and is still to run while the service is being destroyed.
        std::mutex mutex;
        std::vector<rc::FetchTask> tasks;
        {
            rc::LocalRemoteConfig config(From(server->Url("/config.json")));
            config.FetchAndActivate([&](const rc::FetchTask& task) {
                std::lock_guard lock(mutex);
                tasks.push_back(task);
            });
            // Skipped in the first round. In the second it drains about a millisecond at a time
            // until the server reports a connection, and gives up after 5000 rounds.
            for (int i = 0; requestSent && server->connections() == 0 && i < 5000; ++i)
                DrainFor(std::chrono::milliseconds(1));
            // Without draining, no connection may have been made: sending the request depends on
            // the main-thread queue being run.
            EXPECT_EQ(server->connections(), requestSent ? 1 : 0);
        }
        {
            // Checked with no draining after the scope ends, so the canceled completion must have
            // been raised by the time the destructor returns.
            std::lock_guard lock(mutex);
            ASSERT_EQ(tasks.size(), 1u);
            EXPECT_TRUE(tasks[0].IsCanceled());
        }
        // Whatever the service left on the main thread's queue or the network finds it gone.
        for (int i = 0; requestSent && server->served() == 0 && i < 5000; ++i)
            DrainFor(std::chrono::milliseconds(1));
        // Leaves time for a late completion to arrive; the count below must still be one.
        DrainFor(std::chrono::milliseconds(50));
        std::lock_guard lock(mutex);
        EXPECT_EQ(tasks.size(), 1u);
        server.reset();
    }
}

TEST(RemoteConfigDependencies, TheCheckAnswersTheConfiguredStatusOnTheServiceThread) {
    for (rc::DependencyStatus status : rc::kAllDependencyStatuses) {
        SCOPED_TRACE(rc::DependencyStatusName(status));
        rc::LocalRemoteConfigSettings settings;
        settings.dependencyStatus = status;
        rc::LocalRemoteConfig config(settings);
        std::mutex mutex;
        std::optional<rc::DependencyStatus> answer;
        std::thread::id thread;
        // The answer and its thread are written under the mutex because the callback runs on the
        // service's thread.
        config.CheckDependencies([&](rc::DependencyStatus s) {
            std::lock_guard lock(mutex);
            answer = s;
            thread = std::this_thread::get_id();
        });
        // Waits without draining the main-thread queue, so the answer must not depend on it.
        // Leaving the loop releases the inner lock, which lets the one after it be taken.
        for (int i = 0; i < 5000; ++i) {
            {
                std::lock_guard lock(mutex);
                if (answer) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard lock(mutex);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, status);
        EXPECT_NE(thread, std::this_thread::get_id());

        // Starts from a fixed status, so a parse that reports success without writing its result
        // is noticed for every other status.
        rc::DependencyStatus parsed = rc::DependencyStatus::UnavailableOther;
        EXPECT_TRUE(rc::ParseDependencyStatus(rc::DependencyStatusName(status), parsed));
        EXPECT_EQ(parsed, status);
    }
    // An unknown name must return false and leave the output argument as it was.
    rc::DependencyStatus untouched = rc::DependencyStatus::Available;
    EXPECT_FALSE(rc::ParseDependencyStatus("missing", untouched));
    EXPECT_EQ(untouched, rc::DependencyStatus::Available);
}

}  // namespace
