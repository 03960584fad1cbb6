#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/LoggableAddress.h"
#include "engine/net/WebRequest.h"
#include "support/TinyServer.h"

namespace engine {
inline void PrintTo(WebRequestResult r, std::ostream* os) { *os << ToString(r); }
}  // namespace engine

namespace {

using engine::MainThread;
using engine::WebRequest;
using Result = engine::WebRequestResult;
using Clock = std::chrono::steady_clock;
using testing_support::TinyServer;
using testing_support::ClosedPort;
using testing_support::Response;
using testing_support::Always;
using testing_support::PathOf;
using testing_support::HeaderValues;

// Runs the main-thread queue until `done` holds. Bounded, so a broken request fails the test
// instead of hanging it.
bool DrainUntil(const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        MainThread::Drain();
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        DrainUntil([] { return true; });
        engine::Log::SetSink(previousSink_);
    }

    static std::shared_ptr<WebRequest> Make(const std::string& url) {
        auto request = WebRequest::Get(url);
        request->SetConnectTimeout(2);
        request->SetTimeout(5);
        return request;
    }

    // Sends and waits for the completion.
    static void Run(WebRequest& request) {
        request.SendWebRequest();
        EXPECT_FALSE(request.isDone()) << "completed inside SendWebRequest";
        ASSERT_TRUE(DrainUntil([&] { return request.isDone(); })) << request.url();
    }

    static std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto request = Make(url);
        Run(*request);
        return request;
    }

    // Log lines at `level` or above that contain every one of `parts`.
    int LogLines(engine::LogLevel level, std::initializer_list<std::string> parts) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (auto& [l, line] : log_) {
            if (l < level) continue;
            bool all = true;
            for (auto& p : parts) all = all && line.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }

private:
    engine::Log::Sink previousSink_;
    std::mutex logMutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
};

// ---------------------------------------------------------------------------------------------
// Plain requests

TEST_F(WebRequestTest, GetsTextWithStatusAndResponseHeaders) {
    TinyServer server(
        Always(Response(200, "OK", "hello", "Content-Type: text/plain\r\nX-Puzzle: 42 pieces\r\n")));
    auto r = Fetch(server.Url("/greeting"));

    EXPECT_EQ(r->result(), Result::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->downloadHandler().text(), "hello");
    EXPECT_EQ(r->downloadHandler().data(), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(r->GetResponseHeader("X-Puzzle"), "42 pieces");
    EXPECT_EQ(r->GetResponseHeader("x-puzzle"), "42 pieces");
    EXPECT_EQ(r->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(r->GetResponseHeader("X-Absent"), "");
    EXPECT_EQ(r->url(), server.Url("/greeting"));
    EXPECT_EQ(r->downloadedBytes(), 5u);
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.f);
    ASSERT_EQ(server.heads().size(), 1u);
    EXPECT_EQ(server.heads()[0].rfind("GET /greeting HTTP/1.1\r\n", 0), 0u) << server.heads()[0];
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, {}), 0);
}

TEST_F(WebRequestTest, RequestHeadersReachTheServer) {
    TinyServer server(Always(Response(200, "OK", "")));
    auto r = Make(server.Url("/"));
    r->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    r->SetRequestHeader("Pragma", "no-cache");
    r->SetRequestHeader("X-Choice", "first");
    r->SetRequestHeader("x-choice", "second");
    r->SetRequestHeader("X-Empty", "");
    // Refused: a line break would smuggle in a header of its own; a space is not allowed in a name.
    r->SetRequestHeader("X-Injected", "a\r\nX-Evil: 1");
    r->SetRequestHeader("Bad Name", "x");
    Run(*r);

    ASSERT_EQ(r->result(), Result::Success) << r->error();
    ASSERT_EQ(server.heads().size(), 1u);
    const std::string head = server.heads()[0];
    EXPECT_EQ(HeaderValues(head, "Cache-Control"), std::vector<std::string>{"max-age=0, no-cache, no-store"});
    EXPECT_EQ(HeaderValues(head, "Pragma"), std::vector<std::string>{"no-cache"});
    EXPECT_EQ(HeaderValues(head, "X-Choice"), std::vector<std::string>{"second"});
    EXPECT_EQ(HeaderValues(head, "X-Empty"), std::vector<std::string>{""});
    EXPECT_TRUE(HeaderValues(head, "X-Injected").empty());
    EXPECT_TRUE(HeaderValues(head, "X-Evil").empty());
    EXPECT_EQ(head.find("Bad Name"), std::string::npos);
    EXPECT_EQ(LogLines(engine::LogLevel::Error, {"refused the request header"}), 2);
}

TEST_F(WebRequestTest, HttpErrorIsProtocolErrorWithTheBodyKept) {
    struct Case {
        int code;
        const char* reason;
        const char* body;
    };
    for (const Case& c :
         {Case{404, "Not Found", "no such picture"}, Case{500, "Internal Server Error", "oops"}}) {
        SCOPED_TRACE(c.code);
        TinyServer server(Always(Response(c.code, c.reason, c.body)));
        auto r = Fetch(server.Url("/picture.png"));
        EXPECT_EQ(r->result(), Result::ProtocolError);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->downloadHandler().text(), c.body);
        EXPECT_NE(r->error().find(std::to_string(c.code)), std::string::npos) << r->error();
        const std::string url = server.Url("/picture.png");
        EXPECT_EQ(LogLines(engine::LogLevel::Warning, {url, std::to_string(c.code)}), 1);
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsConnectionError) {
    ClosedPort port;
    const std::string url = "http://127.0.0.1:" + std::to_string(port.port()) + "/";
    auto r = Fetch(url);
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->error().empty());
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, {url, r->error()}), 1);
}

TEST_F(WebRequestTest, BodyShorterThanAnnouncedIsAnError) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n";
    for (const std::string& sent : {std::string(), std::string("0123456789")}) {
        SCOPED_TRACE(sent.size());
        TinyServer server(Always(head + sent));
        auto r = Fetch(server.Url("/cut.jpg"));
        EXPECT_EQ(r->result(), Result::ConnectionError);
        EXPECT_FALSE(r->error().empty());
        EXPECT_LT(r->downloadProgress(), 1.f);
    }
}

// ---------------------------------------------------------------------------------------------
// Addresses

TEST_F(WebRequestTest, DisallowedAddressesAreRefusedWithoutTouchingTheNetwork) {
    TinyServer server(Always(Response(200, "OK", "should never be asked")));
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    for (const std::string& url :
         {"ftp://" + hostPort + "/a", "gopher://" + hostPort + "/a", "telnet://" + hostPort,
          "dict://" + hostPort + "/d", "scp://" + hostPort + "/f", std::string("javascript:alert(1)"),
          hostPort + "/a", std::string("")}) {
        SCOPED_TRACE(url);
        auto r = Fetch(url);
        EXPECT_EQ(r->result(), Result::ConnectionError);
        EXPECT_EQ(r->responseCode(), 0);
        EXPECT_FALSE(r->error().empty());
        EXPECT_EQ(LogLines(engine::LogLevel::Warning, {"WebRequest " + url + " failed"}), 1);
    }
    EXPECT_EQ(server.connections(), 0);
    auto ftp = Fetch("ftp://" + hostPort + "/a");
    EXPECT_NE(ftp->error().find("only http, https and file"), std::string::npos) << ftp->error();
}

TEST_F(WebRequestTest, LogsAndErrorsKeepNoSecrets) {
    using engine::net::LoggableAddress;
    EXPECT_EQ(LoggableAddress("https://user:secret@example.org/a.png?token=abc#top"),
              "https://example.org/a.png?...");
    EXPECT_EQ(LoggableAddress("http://example.org/a@b.png"), "http://example.org/a@b.png");
    EXPECT_EQ(LoggableAddress("http://ex\nample.org"), "http://ex?ample.org");
    EXPECT_LT(LoggableAddress("http://example.org/" + std::string(5000, 'a')).size(), 200u);

    ClosedPort closed;
    const std::string base = "http://user:hunter2@127.0.0.1:" + std::to_string(closed.port());
    auto failed = Fetch(base + "/a.png?key=hunter2");
    EXPECT_EQ(failed->result(), Result::ConnectionError);
    auto refused = Fetch("ftp://user:hunter2@127.0.0.1/a?key=hunter2");
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, {"failed"}), 2);
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, {"hunter2"}), 0);
    EXPECT_EQ(refused->error().find("hunter2"), std::string::npos) << refused->error();
}

TEST_F(WebRequestTest, RedirectsToDisallowedAddressesAreRefused) {
    const std::filesystem::path secret = std::filesystem::temp_directory_path() /
                                         ("webrequest_secret_" + std::to_string(::getpid()));
    std::ofstream(secret) << "local secret";
    ClosedPort unused;  // a redirect must not even try to connect here
    const std::string hostPort = "127.0.0.1:" + std::to_string(unused.port());
    for (const std::string& target :
         {"ftp://" + hostPort + "/x", "gopher://" + hostPort + "/x", "file://" + secret.string()}) {
        SCOPED_TRACE(target);
        TinyServer server(Always(Response(302, "Found", "", "Location: " + target + "\r\n")));
        auto r = Fetch(server.Url("/jump"));
        EXPECT_EQ(r->result(), Result::ConnectionError);
        EXPECT_NE(r->error().find(target), std::string::npos) << r->error();
        EXPECT_EQ(r->downloadHandler().text().find("local secret"), std::string::npos);
        EXPECT_EQ(server.connections(), 1);
    }
    std::filesystem::remove(secret);
}

TEST_F(WebRequestTest, FollowsRedirectsUpToTheLimit) {
    TinyServer server([](const std::string& head) {
        std::string path = PathOf(head);
        if (path == "/start") return TinyServer::Reply{Response(302, "Found", "", "Location: /final\r\n")};
        if (path == "/final") return TinyServer::Reply{Response(200, "OK", "arrived", "X-Leg: final\r\n")};
        return TinyServer::Reply{Response(301, "Moved", "", "Location: /loop\r\n")};
    }, 8);

    auto r = Fetch(server.Url("/start"));
    EXPECT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->downloadHandler().text(), "arrived");
    EXPECT_EQ(r->GetResponseHeader("X-Leg"), "final");
    EXPECT_EQ(r->GetResponseHeader("Location"), "") << "headers of the redirect leaked into the result";
    EXPECT_EQ(r->url(), server.Url("/start"));

    auto loop = Make(server.Url("/loop"));
    loop->SetRedirectLimit(2);
    Run(*loop);
    EXPECT_EQ(loop->result(), Result::ConnectionError);
    EXPECT_FALSE(loop->error().empty());
    EXPECT_EQ(server.connections(), 2 + 3);  // the first request, then the loop and its two redirects
}

TEST_F(WebRequestTest, ReadsALocalFile) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("webrequest_file_" + std::to_string(::getpid()) + ".bin");
    const std::string bytes("PNG\0\xff\x01 binary", 13);
    std::ofstream(file, std::ios::binary) << bytes;

    auto r = Fetch("file://" + file.string());
    EXPECT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->downloadHandler().text(), bytes);
    EXPECT_EQ(r->downloadHandler().data().size(), bytes.size());
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.f);

    std::filesystem::remove(file);
    auto missing = Fetch("file://" + file.string());
    EXPECT_EQ(missing->result(), Result::ConnectionError);
    EXPECT_EQ(LogLines(engine::LogLevel::Warning, {file.string()}), 1);
}

// ---------------------------------------------------------------------------------------------
// Completion and threads

TEST_F(WebRequestTest, CompletionRunsOnlyInsideDrainOnTheCallingThread) {
    TinyServer server(Always(Response(200, "OK", "done")));
    auto r = Make(server.Url("/"));
    bool insideDrain = false;
    int calls = 0;
    bool ranInsideDrain = false;
    std::thread::id ranOn;
    std::string text;
    r->SendWebRequest([&](WebRequest& done) {
        ++calls;
        ranInsideDrain = insideDrain;
        ranOn = std::this_thread::get_id();
        text = done.downloadHandler().text();
        EXPECT_TRUE(done.isDone());
        EXPECT_EQ(done.result(), Result::Success);
    });

    // Let the network thread finish; nothing may show before the queue runs.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (server.served() < 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->result(), Result::InProgress);
    EXPECT_EQ(r->downloadHandler().text(), "");
    EXPECT_EQ(calls, 0);

    deadline = Clock::now() + std::chrono::seconds(10);
    while (calls == 0 && Clock::now() < deadline) {
        insideDrain = true;
        MainThread::Drain();
        insideDrain = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(ranInsideDrain);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(text, "done");
    DrainUntil([] { return false; }, 0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, CallbackRequestKeepsItselfAliveUntilItCompletes) {
    TinyServer server(Always(Response(200, "OK", "kept")));
    std::string text;
    std::weak_ptr<WebRequest> watch;
    {
        auto r = Make(server.Url("/"));
        watch = r;
        r->SendWebRequest([&](WebRequest& done) { text = done.downloadHandler().text(); });
    }
    EXPECT_FALSE(watch.expired());
    ASSERT_TRUE(DrainUntil([&] { return !text.empty(); }));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(watch.expired()) << "the request outlived its completion";
}

TEST_F(WebRequestTest, ManyRequestsRunAtOnce) {
    constexpr int kCount = 6;
    auto echoPath = [](const std::string& head) {
        return TinyServer::Reply{Response(200, "OK", PathOf(head))};
    };
    TinyServer server(echoPath, kCount);
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kCount; ++i) {
        requests.push_back(Make(server.Url("/n" + std::to_string(i))));
        requests.back()->SendWebRequest();
    }
    ASSERT_TRUE(DrainUntil([&] {
        for (auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i]->result(), Result::Success) << requests[i]->error();
        EXPECT_EQ(requests[i]->downloadHandler().text(), "/n" + std::to_string(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Limits

TEST_F(WebRequestTest, BodyOverTheCapFailsCleanly) {
    const std::string big(2000, 'x');
    struct Case {
        const char* name;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"announced", Response(200, "OK", big)},
        {"unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n7d0\r\n" +
                        big + "\r\n0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyServer server(Always(c.reply));
        auto r = Make(server.Url("/huge"));
        r->SetMaxBodyBytes(1000);
        Run(*r);
        EXPECT_EQ(r->result(), Result::DataProcessingError);
        EXPECT_NE(r->error().find("1000"), std::string::npos) << r->error();
        EXPECT_LE(r->downloadHandler().data().size(), 1000u);
    }
    TinyServer exact(Always(Response(200, "OK", std::string(1000, 'y'))));
    auto r = Make(exact.Url("/exact"));
    r->SetMaxBodyBytes(1000);
    Run(*r);
    EXPECT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->downloadHandler().data().size(), 1000u);
}

TEST_F(WebRequestTest, ProgressClimbsToOneOnSuccess) {
    std::string body(256 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    struct Case {
        const char* name;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"announced", Response(200, "OK", body)},
        {"unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyServer server(Always(c.reply));
        auto r = Make(server.Url("/big"));
        r->SendWebRequest();
        std::vector<float> seen;
        ASSERT_TRUE(DrainUntil([&] {
            seen.push_back(r->downloadProgress());
            return r->isDone();
        }));
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_GE(seen[i], 0.f);
            EXPECT_LE(seen[i], 1.f);
            if (i > 0) {
                EXPECT_GE(seen[i], seen[i - 1]);
            }
        }
        EXPECT_EQ(r->result(), Result::Success) << r->error();
        EXPECT_FLOAT_EQ(r->downloadProgress(), 1.f);
        EXPECT_EQ(r->downloadedBytes(), body.size());
        EXPECT_TRUE(r->downloadHandler().text() == body);
    }
}

TEST_F(WebRequestTest, StalledResponseTimesOut) {
    // No length: if the time limit were ignored, the server giving up would end it "successfully".
    TinyServer server(Always("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\npartial", true));
    auto r = Make(server.Url("/slow"));
    r->SetTimeout(0.3);
    Run(*r);
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_FALSE(r->error().empty());
    ASSERT_TRUE(DrainUntil([&] { return server.served() == 1; }));
    EXPECT_TRUE(server.clientHungUp());
}

// ---------------------------------------------------------------------------------------------
// Abort and lifetime

TEST_F(WebRequestTest, AbortEndsARunningRequestAndDropsItsCompletion) {
    TinyServer server(Always("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nstart", true));
    auto r = Make(server.Url("/"));
    int calls = 0;
    r->SendWebRequest([&](WebRequest&) { ++calls; });
    ASSERT_TRUE(DrainUntil([&] { return server.connections() == 1; }));

    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");

    ASSERT_TRUE(DrainUntil([&] { return server.served() == 1; }));
    EXPECT_TRUE(server.clientHungUp());
    DrainUntil([] { return false; }, 0.05);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r->error(), "Request aborted");
    r->Abort();  // a second abort changes nothing
    EXPECT_EQ(r->result(), Result::ConnectionError);
}

TEST_F(WebRequestTest, DroppingARunningRequestAbortsIt) {
    TinyServer server(Always("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nstart", true));
    {
        auto r = Make(server.Url("/"));
        engine::Wait wait = r->SendWebRequest();
        ASSERT_TRUE(DrainUntil([&] { return server.connections() == 1; }));
        EXPECT_FALSE(wait.predicate()());
    }
    ASSERT_TRUE(DrainUntil([&] { return server.served() == 1; }));
    EXPECT_TRUE(server.clientHungUp());
}

TEST_F(WebRequestTest, AbortBeforeSendingNeverStarts) {
    TinyServer server(Always(Response(200, "OK", "x")));
    auto r = Make(server.Url("/"));
    int calls = 0;
    r->Abort();
    r->SendWebRequest([&](WebRequest&) { ++calls; });
    DrainUntil([] { return false; }, 0.05);
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.connections(), 0);
}

// ---------------------------------------------------------------------------------------------
// Routines

class Downloader : public engine::Behaviour {
public:
    std::string text;
    Result result = Result::InProgress;
    bool finished = false;

    engine::Routine Fetch(std::string url) {
        auto request = WebRequest::Get(std::move(url));
        request->SetTimeout(10);
        co_await request->SendWebRequest();
        text = request->downloadHandler().text();
        result = request->result();
        finished = true;
    }
};

class WebRequestRoutineTest : public WebRequestTest {
protected:
    engine::World world;
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            world.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(WebRequestRoutineTest, RoutineAwaitsTheRequest) {
    TinyServer server(Always(Response(200, "OK", "from a routine")));
    auto* d = engine::GameObject::Create("downloader")->AddComponent<Downloader>();
    d->StartRoutine(d->Fetch(server.Url("/")));
    EXPECT_FALSE(d->finished);
    ASSERT_TRUE(StepUntil([&] { return d->finished; }));
    EXPECT_EQ(d->result, Result::Success);
    EXPECT_EQ(d->text, "from a routine");
}

TEST_F(WebRequestRoutineTest, DestroyingTheOwnerAbortsTheRequest) {
    TinyServer server(Always("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nstart", true));
    auto* go = engine::GameObject::Create("downloader");
    auto* d = go->AddComponent<Downloader>();
    d->StartRoutine(d->Fetch(server.Url("/")));
    ASSERT_TRUE(StepUntil([&] { return server.connections() == 1; }));
    engine::Destroy(go);
    world.Step(1.f / 60.f);
    ASSERT_TRUE(StepUntil([&] { return server.served() == 1; }));
    EXPECT_TRUE(server.clientHungUp());
}

}  // namespace
