/*
 * Checks when delayed callbacks run, by stepping a simulated world frame by frame and comparing a
 * log of what ran. Tests schedule actions on a host object, advance time with Step, given a frame
 * count and optionally the seconds per frame, and then read the entries the callbacks appended.
 * Timed waits progress only as frames are stepped, so the expected frame numbers follow from the
 * step sizes.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Time.h"
#include "game/utility/DelayBehaviour.h"
#include "game/utility/EmptyScript.h"
#include "game/utility/Extensions.h"
#include "game/utility/ObjectUtility.h"
#include "support/WorldFixture.h"

using namespace engine;
using vantor::DelayBehaviour;

namespace {

class DelayTest : public testing_support::WorldTest {
protected:
    DelayBehaviour* host = GameObject::Create("host")->AddComponent<DelayBehaviour>();
    std::vector<std::string> calls;
    // The frame number is read when the action runs, not when Note is called, so "sec@3" means it
    // ran in frame 3. The closure holds this, so it must not outlive the fixture.
    std::function<void()> Note(std::string s) {
        return [this, s] { calls.push_back(s + "@" + std::to_string(Time::frameCount)); };
    }
};

}  // namespace

TEST_F(DelayTest, DelayDoWaitsThenRuns) {
    host->DelayDo(WaitForSeconds(0.05), Note("sec"));
    host->DelayEndFrame(Note("eof"));
    host->DelayDo(WaitForSeconds(0.05), nullptr);  // a null action is allowed
    Step(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"eof@1"}));
    // At 0.02 s a frame the clock reads 0.04 after frame 2 and 0.06 after frame 3, so the 0.05 s
    // wait ends in frame 3.
    Step(3, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"eof@1", "sec@3"}));
}

TEST_F(DelayTest, InactiveObjectDropsTheActionForGood) {
    host->gameObject()->SetActive(false);
    host->DelayDo(NextFrame(), Note("dropped"));
    // The condition is already false, which would run the action at once on an active host, so an
    // empty log shows that activity is checked first.
    host->LoopDelayDo([] { return false; }, Note("dropped"));
    host->gameObject()->SetActive(true);
    Step(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayTest, DeactivationOrDestructionMidWaitCancels) {
    host->DelayDo(WaitForSeconds(0.1), Note("late"));
    Step(2, 0.02f);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    // Ten more frames go well past the 0.1 s due time, proving that reactivation does not resume
    // the wait.
    Step(10, 0.02f);
    EXPECT_TRUE(calls.empty());
    host->DelayDo(WaitForSeconds(0.1), Note("late"));
    Destroy(host->gameObject());
    Step(10, 0.02f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayTest, LoopDelayDoRunsAtOnceWhenAlreadyFalseElseAtTheEndOfTheFrameItTurnsFalse) {
    host->LoopDelayDo([] { return false; }, Note("now"));
    EXPECT_EQ(calls, (std::vector<std::string>{"now@0"}));
    int checks = 0;
    // The first check happens inside the call, the second at the end of frame 1 and the third,
    // which returns false, at the end of frame 2. The third step adds no check.
    host->LoopDelayDo([&] { return ++checks < 3; }, Note("loop"));
    EXPECT_EQ(checks, 1);
    Step(3);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(calls.back(), "loop@2");
}

TEST_F(DelayTest, InVokeDelayFlushesThePendingActionOnASecondCall) {
    const float dt = 1.f / 32;  // exact in binary, so due times land on frames
    host->InVokeDelay(Note("first"), 0.125f);
    Step(1, dt);
    host->InVokeDelay(Note("second"), 0.125f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1"}));
    // The first timer fires at 0.125 s and runs the second action; the second timer finds nothing.
    Step(3, dt);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1", "second@4"}));
    Step(10, dt);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(host->invokeAction);
}

TEST_F(DelayTest, InVokeDelayIsNotGuardedByActivity) {
    host->gameObject()->SetActive(false);
    host->InVokeDelay(Note("runs"), 0.05f);
    Step(5, 0.02f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayTest, NoCacheRequestRunsItsActionWhenTheRequestEndsSuccessOrNot) {
    std::string path = ::testing::TempDir() + "nocache_" + std::to_string(::getpid()) + ".txt";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("hello", f);
        std::fclose(f);
    }
    std::vector<std::string> bodies;
    Routine ok = host->StartNoCacheRequest(WebRequest::Get("file://" + path),
                                           [&](const DownloadHandler& h) { bodies.push_back(h.text()); });
    Routine missing = host->StartNoCacheRequest(WebRequest::Get("file://" + path + ".missing"),
                                                [&](WebRequest& r) { bodies.push_back(ToString(r.result())); });
    Step(5);
    EXPECT_TRUE(bodies.empty());  // a returned routine does nothing until started
    host->StartRoutine(std::move(ok));
    host->StartRoutine(std::move(missing));
    // The requests finish in real time, not simulated time, so the loop sleeps between frames and
    // gives up after 300 tries.
    for (int i = 0; i < 300 && bodies.size() < 2; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::remove(path.c_str());
    ASSERT_EQ(bodies.size(), 2u);
    // The two requests may finish in either order, so the body is searched for rather than
    // expected at an index.
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), "hello"), bodies.end());
}

TEST_F(DelayTest, ExtensionsHostDelaysOnAnyObjectAndCancelThemAll) {
    GameObject* plain = GameObject::Create("plain");
    vantor::Extensions::DelayDo(plain, WaitForSeconds(0.05), Note("object"));
    ASSERT_NE(plain->GetComponent<vantor::EmptyScript>(), nullptr);
    vantor::Extensions::DelayDo(plain, NextFrame(), Note("object2"));
    EXPECT_EQ(plain->GetComponents<vantor::EmptyScript>().size(), 1u);  // one host, reused
    vantor::Extensions::DelayDo(host, NextFrame(), Note("behaviour"));
    vantor::ObjectUtility::waitEndOfFrame(host, Note("eof"));
    Step(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"object2@1", "behaviour@1", "eof@1"}));
    vantor::Extensions::CancelDelay(plain);
    vantor::ObjectUtility::waitSecond(host, Note("sec"), 0.05f);
    // The clock stands at 0.02 s when the wait starts, so it is due at 0.07 s and runs in frame 4,
    // at 0.08 s.
    Step(5, 0.02f);
    EXPECT_EQ(calls.size(), 4u);  // "object" was cancelled
    EXPECT_EQ(calls.back(), "sec@4");
    vantor::Extensions::CancelDelay(GameObject::Create("no-host"));  // nothing to cancel: fine
}
