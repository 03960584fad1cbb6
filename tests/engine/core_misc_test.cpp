/*
 * Exercises small engine services through their public calls: seeded random numbers, numbered-hole
 * formatting, log filtering, events and work posted to the main thread. The random and log cases
 * change process-wide state, so the random ones seed first and the log one puts back the sink and
 * level it found. The event cases run in a world fixture, because they rely on Step to advance a
 * frame between cause and effect.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "support/WorldFixture.h"

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheTopAndRepeatWithTheSeed) {
    Random::InitState(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        if (i < 20) first.push_back(v);
    }
    // The top is excluded, so only 3, 4, 5 and 6 can occur, and 2000 draws must have hit each of
    // them.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 6), 5);
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range: the lower end
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(3, 7), v);
}

TEST(RandomTest, FloatRangesStayWithinBothEnds) {
    Random::InitState(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-2.f, 2.f);
        ASSERT_GE(v, -2.f);
        ASSERT_LE(v, 2.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 125 of the 5000 draws should land in the lowest 0.1 of the range of width 4, so
    // missing it means a skewed generator.
    EXPECT_LT(lo, -1.9f);
    EXPECT_GT(hi, 1.9f);
}

TEST(FormatTest, NumberedHolesBracesAndMissingArguments) {
    EXPECT_EQ(Format("Error when PostEvent : {0}, message : {1}", "overSize", "bad"),
              "Error when PostEvent : overSize, message : bad");
    EXPECT_EQ(Format("{1}{0}{1}", 1, 'x'), "x1x");
    EXPECT_EQ(Format("{{0}} {0}", 5), "{0} 5");
    EXPECT_EQ(Format("{2} {x}", 1), "{2} {x}");
}

TEST(LogTest, LevelsAndTheDebugSwitch) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it has to be replaced before this test
    // returns.
    auto old = Log::SetSink([&](LogLevel l, std::string_view m) { lines.push_back(std::string(Log::LevelName(l)) + ":" + std::string(m)); });
    LogLevel saved = Log::MinLevel();
    Log::SetMinLevel(LogLevel::Debug);
    Log::Debug("a");
    // The minimum level is still Debug here, so "b" is dropped by the switch alone; "d" is later
    // dropped by the level alone.
    Log::SetDebugEnabled(false);
    Log::Debug("b");
    Log::Info("c");
    Log::SetDebugEnabled(true);
    Log::SetMinLevel(LogLevel::Error);
    Log::Warning("d");
    Log::Error("e");
    Log::SetMinLevel(saved);
    Log::SetSink(old);
    EXPECT_EQ(lines, (std::vector<std::string>{"debug:a", "info:c", "error:e"}));
}

class EventTest : public testing_support::WorldTest {};

TEST_F(EventTest, ListenersRunInOrderAndDeadOwnersAreDropped) {
    Event<int> e;
    std::vector<std::string> calls;
    GameObject* owner = GameObject::Create("owner");
    e.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.AddListener(owner, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    Event<int>::Token self = 0;
    self = e.AddListener([&](int v) {
        calls.push_back("c" + std::to_string(v));
        e.RemoveListener(self);  // removing itself while invoked is safe
    });
    e.Invoke(1);
    Destroy(owner);
    Step();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2"}));
    // Only the first listener remains: the third removed itself during the first Invoke and the
    // second went with its owner.
    EXPECT_EQ(e.listenerCount(), 1);
}

TEST_F(EventTest, WorkPostedFromAnotherThreadRunsOnTheNextFrameOnTheMainThread) {
    bool ranOnMain = false;
    int runs = 0;
    std::thread worker([&] {
        MainThread::Post([&] {
            ++runs;
            ranOnMain = MainThread::IsMainThread();
        });
    });
    // Joining first proves the work was queued before the check, so zero runs means it waited for
    // the frame.
    worker.join();
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ranOnMain);
}
