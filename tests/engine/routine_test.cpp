/*
 * Drives coroutine routines and delayed calls on a component frame by frame, checking when each
 * resumes and what ends it early. Tests start a routine on the fixture's host, advance the world
 * with Step, then read the host's log, whose entries carry the frame number at which they were
 * written. A routine runs up to its first wait inside StartRoutine, so effects can be expected
 * before any Step. Time, its scale and the log sink are shared state, so tests that alter them do
 * so in a set order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Sets a flag when destroyed, so a test can see that a routine's frame was torn down.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

class Host : public Behaviour {
public:
    std::vector<std::string> log;

    // The guard is a local of the coroutine, so its flag is set both when the body finishes and
    // when a suspended frame is discarded. The wait and the text are taken by value because they
    // must survive the suspension.
    Routine WaitThenNote(Wait w, std::string what, bool* frameDestroyed) {
        Guard g{frameDestroyed};
        co_await w;
        log.push_back(what + "@" + std::to_string(Time::frameCount));
    }
    // Never finishes by itself: it counts once on starting and once per resumed frame, until
    // stopped from outside.
    Routine Counter(int* count) {
        for (;;) {
            ++*count;
            co_await NextFrame();
        }
    }
    Routine Leaf(int* depth) {
        ++*depth;
        co_return;
    }
    // Only the leaf increments the counter, so a chain of any length leaves it at 1 once the
    // innermost call has run.
    Routine Chain(int n, int* depth) {
        if (n == 0)
            co_await Leaf(depth);
        else
            co_await Chain(n - 1, depth);
    }
    Routine Nested() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end@" + std::to_string(Time::frameCount));
    }
    Routine Inner() {
        log.push_back("inner@" + std::to_string(Time::frameCount));
        co_await NextFrame();
        log.push_back("inner-resumed@" + std::to_string(Time::frameCount));
    }
    Routine Throws() {
        // Waiting first makes the exception surface during a later Step, not inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public testing_support::WorldTest {
protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    bool destroyed = false;
};

}  // namespace

TEST_F(RoutineTest, ZeroSecondWaitResumesOnTheNextFrame) {
    Step();  // frame 1
    host->StartRoutine(host->WaitThenNote(WaitForSeconds(0), "zero", &destroyed));
    host->StartRoutine(host->WaitThenNote(NextFrame(), "next", &destroyed));
    EXPECT_TRUE(host->log.empty());
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"zero@2", "next@2"}));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealtimeIgnoresScale) {
    host->StartRoutine(host->WaitThenNote(WaitForSeconds(0.1), "scaled", &destroyed));
    host->StartRoutine(host->WaitThenNote(WaitForSecondsRealtime(0.1), "real", &destroyed));
    // Both waits are already pending when scaled time freezes. 0.02f is slightly under 0.02, so
    // five steps fall just short of 0.1 and the real-time wait ends on the sixth.
    Time::timeScale = 0;
    Step(10, 0.02f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@6"}));
    Time::timeScale = 1;
    Step(6, 0.02f);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterDrawing) {
    std::vector<std::string> order;
    world.renderPhase = [&] { order.push_back("render"); };
    host->StartRoutine(host->WaitThenNote(WaitForEndOfFrame(), "eof", &destroyed));
    Step();
    order.push_back(host->log.empty() ? "" : host->log.back());
    EXPECT_EQ(order, (std::vector<std::string>{"render", "eof@1"}));
}

TEST_F(RoutineTest, UntilAndWhileChecksOncePerFrame) {
    bool go = false;
    // The predicates capture the flag by reference, so the change made after three frames is seen
    // at the next check, in frame 4.
    host->StartRoutine(host->WaitThenNote(WaitUntil([&] { return go; }), "until", &destroyed));
    host->StartRoutine(host->WaitThenNote(WaitWhile([&] { return !go; }), "while", &destroyed));
    Step(3);
    EXPECT_TRUE(host->log.empty());
    go = true;
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"until@4", "while@4"}));
}

struct OwnerLoss {
    const char* name;
    // A plain function pointer, so the lambdas supplied for it cannot capture anything.
    void (*lose)(Host*);
};

class RoutineOwnerLossTest : public RoutineTest, public ::testing::WithParamInterface<OwnerLoss> {};

TEST_P(RoutineOwnerLossTest, StopsMidWaitAndTearsTheFrameDown) {
    host->StartRoutine(host->WaitThenNote(WaitForSeconds(0.5), "late", &destroyed));
    Step(3);
    GetParam().lose(host);
    Step(60);
    // The flag alone would also be set by a routine that ran to its end; the empty log below shows
    // that it was stopped instead.
    EXPECT_TRUE(destroyed);
    if (std::string(GetParam().name) != "destroyed") {  // a destroyed host cannot be asked
        EXPECT_TRUE(host->log.empty());
        EXPECT_EQ(host->runningRoutineCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owner, RoutineOwnerLossTest,
    ::testing::Values(OwnerLoss{"disabled", [](Host* h) { h->SetEnabled(false); }},
                      OwnerLoss{"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
                      OwnerLoss{"parentDeactivated",
                                [](Host* h) {
                                    GameObject* p = GameObject::Create("p");
                                    // The host's own active flag is left alone here; it becomes
                                    // inactive only through its parent.
                                    h->transform()->SetParent(p->transform());
                                    p->SetActive(false);
                                }},
                      OwnerLoss{"destroyed", [](Host* h) { Destroy(h->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StartingOnAnInactiveOwnerIsRefused) {
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(host->WaitThenNote(NextFrame(), "x", &destroyed)));
    // Reactivating must not revive the refused routine, hence the steps and the empty log that
    // follow.
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

// A component set up on an inactive object and then switched on starts its routines in Awake.
class StartsInAwake : public Host {
public:
    bool destroyedFrame = false;
    void Awake() override { StartRoutine(WaitThenNote(NextFrame(), "awake", &destroyedFrame)); }
};

TEST_F(RoutineTest, ARoutineStartedInAwakeOnActivationRuns) {
    GameObject* go = GameObject::Create("late");
    // Deactivating before the component is added holds Awake back until the activation below.
    go->SetActive(false);
    auto* late = go->AddComponent<StartsInAwake>();
    go->SetActive(true);
    Step(2);
    ASSERT_EQ(late->log.size(), 1u);
    EXPECT_EQ(late->log[0].rfind("awake@", 0), 0u);
}

TEST_F(RoutineTest, StopRoutineAndStopAll) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(host->Counter(&a));
    host->StartRoutine(host->Counter(&b));
    Step(2);
    host->StopRoutine(ha);
    Step(2);
    // One count at the start plus two frames gives 3 for the stopped routine; the other runs two
    // frames more and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    Step(2);
    EXPECT_EQ(b, 5);
}

TEST_F(RoutineTest, NestedRoutineRunsFirstAndParentResumesWhenItEnds) {
    Step();
    host->StartRoutine(host->Nested());
    // Both entries exist before another Step: starting the outer routine runs straight into the
    // inner one until that waits.
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer-begin", "inner@1"}));
    Step();
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"outer-begin", "inner@1", "inner-resumed@2", "outer-end@2"}));
}

TEST_F(RoutineTest, DeepChainOfNestedRoutinesDoesNotGrowTheStack) {
    int depth = 0;
    // No link waits for a frame, so the whole chain must unwind within this call.
    host->StartRoutine(host->Chain(20000, &depth));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndStopped) {
    std::vector<std::string> errors;
    auto old = Log::SetSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    host->StartRoutine(host->Throws());
    Step(2);
    // The sink refers to a local vector, so it is replaced before the ASSERT, which could leave
    // the test early.
    Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(host->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, InvokeAndCancelInvoke) {
    std::vector<std::string> calls;
    host->Invoke("a", 0.1f, [&] { calls.push_back("a"); });
    host->Invoke("b", 0.05f, [&] { calls.push_back("b"); });
    host->Invoke("c", 0.05f, [&] { calls.push_back("c"); });
    host->CancelInvoke("c");
    EXPECT_TRUE(host->IsInvoking("a"));
    Step(10, 0.02f);
    // Calls run by due time, not by the order they were requested: 0.05 comes before 0.1.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(host->IsInvoking("a"));

    // Delayed calls outlive deactivation but not destruction.
    calls.clear();
    host->Invoke("d", 0.05f, [&] { calls.push_back("d"); });
    host->Invoke("e", 0.5f, [&] { calls.push_back("e"); });
    host->gameObject()->SetActive(false);
    Step(5, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"d"}));
    Destroy(host->gameObject());
    // With the earlier five steps this reaches 0.7 seconds, past the 0.5 at which "e" would have
    // run.
    Step(30, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"d"}));
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsCadence) {
    int n = 0;
    host->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++n; });
    // Ticks fall due at 0.1, 0.2 and so on up to 1.0, and 51 steps reach 1.02, leaving room for
    // rounding. If each tick were timed from the frame that ran the previous one, lateness would
    // add up and fewer than ten could fit.
    Step(51, 0.02f);  // just over one second
    EXPECT_EQ(n, 10);
}
