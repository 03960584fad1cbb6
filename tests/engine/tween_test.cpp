/*
 * Exercises the tween system by stepping a world by hand and comparing animated values with ones
 * worked out on paper. TweenTest keeps its own clock, `now`, beside the world, and sets the
 * default ease to Linear so that expected values are plain proportions of the elapsed time. Most
 * tests create a transform, start tweens or a sequence on it, run to a chosen moment and read the
 * position back. Callbacks write to local journals and flags captured by reference, which show
 * order and number of calls. The groups go from ease curves through single tweens, loops, time
 * scale and sequences to destroyed targets and kills made from inside callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::tween;
using Journal = std::vector<std::string>;

namespace {

// A world stepped by hand, with its own record of how much time has been simulated.
class TweenTest : public testing_support::WorldTest {
protected:
    // Kept in double so that adding hundreds of float frames does not drift away from the times
    // the tests compare with.
    double now = 0;

    // With a linear ease a tween that is a quarter through its time is a quarter through its
    // distance. Tests that need a curve set one themselves.
    void SetUp() override { world.tweens().SetDefaultEase(Ease::Linear); }
    // The time scale is static and outlives the fixture, so a test that stops time would otherwise
    // freeze the tests after it.
    void TearDown() override { Time::timeScale = 1; }

    // `now` is the time at the end of the frame being stepped, also as seen from callbacks.
    void Advance(float dt) {
        // The clock moves first. If the world were stepped first, a callback that reads `now`
        // would see the end of the previous frame.
        now += dt;
        world.Step(dt);
    }
    // Steps by `dt` until `until`, the last frame shortened to land on it (to within float
    // rounding: checks of a finished tween step past its end).
    void RunUntil(double until, float dt = 0.01f) {
        while (now + dt <= until + 1e-9) Advance(dt);
        // The remainder is played as one short frame. With steps of 0.1 and a target of 0.25, two
        // full frames reach 0.2 and this one adds 0.05. A remainder below 1e-7 is float rounding
        // and is skipped, so that no almost empty frame is played.
        if (until - now > 1e-7) Advance(static_cast<float>(until - now));
    }
    Transform* Make(const std::string& name) { return GameObject::Create(name)->transform(); }
    // Reads the local position, which equals the world position for the root objects that Make
    // creates.
    static float X(Transform* t) { return t->localPosition().x; }
    static float Y(Transform* t) { return t->localPosition().y; }
};

// Quiets the warnings a test provokes on purpose, and counts them.
class LogCapture {
public:
    LogCapture() {
        // The sink captures `this`, so the object must stay in place until its destructor has put
        // the previous sink back. Messages are not passed on to the previous sink: lower levels
        // are dropped and warnings or worse are counted.
        previous_ = Log::SetSink([this](LogLevel level, std::string_view) {
            if (level >= LogLevel::Warning) ++warnings;
        });
    }
    ~LogCapture() { Log::SetSink(previous_); }
    int warnings = 0;

private:
    Log::Sink previous_;
};

}  // namespace

// ---- Eases -------------------------------------------------------------------------------------

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The cast relies on the ease values running from 0 to kEaseCount - 1 without gaps, so a new
    // ease is covered as soon as the count includes it.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // Exact equality is intended here: a tween that ends on a value a hair off its target
        // would break the exact end checks further down.
        EXPECT_EQ(EaseFunction(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(EaseFunction(e, 1.f), 1.f) << EaseName(e);
        // Out of range times are clamped, not extrapolated.
        EXPECT_EQ(EaseFunction(e, -0.5f), 0.f) << EaseName(e);
        EXPECT_EQ(EaseFunction(e, 1.5f), 1.f) << EaseName(e);
    }
}

// The table can be checked by hand through symmetry. At 0.5 an Out curve is one minus its In
// curve: InQuad gives 0.25 and OutQuad 0.75. An InOut curve at 0.25 is half of the In curve at
// 0.5: InCubic gives 0.125 and InOutCubic 0.0625. At 0.75 it is one minus that half, as with
// InOutQuint, 1 - 0.03125 / 2 = 0.984375.
TEST(EaseTest, MidpointsMatchTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},     {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.133975f},      {Ease::OutCirc, 0.5f, 0.866025f},
        {Ease::InOutCirc, 0.25f, 0.066987f},  {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseFunction(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, BackOvershootsAndElasticRings) {
    float outBackMax = 0, inBackMin = 0;
    // Samples the inside of the curve from 0.01 to 0.99. The two ends are left out because they
    // are pinned to 0 and 1 and say nothing about overshoot.
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        outBackMax = std::max(outBackMax, EaseFunction(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, EaseFunction(Ease::InBack, t));
    }
    EXPECT_GT(outBackMax, 1.05f);
    EXPECT_LT(inBackMin, -0.05f);
    EXPECT_GT(EaseFunction(Ease::OutElastic, 0.1f), 1.f);
}

TEST_F(TweenTest, OutBackTweenOvershootsItsEndAndLandsOnIt) {
    Transform* t = Make("a");
    DOLocalMoveX(t, 10, 0.5f)->SetEase(Ease::OutBack);
    float highest = 0;
    // Forty frames of a sixtieth are about 0.67 s, enough to pass the 0.5 s end and show that the
    // value then stays put.
    for (int i = 0; i < 40; ++i) {
        Advance(1 / 60.f);
        highest = std::max(highest, X(t));
    }
    // The travel is 10, so 10.5 asks for an overshoot of at least 5 percent. The tween must
    // therefore not clamp the eased value to the range between start and end.
    EXPECT_GT(highest, 10.5f);
    EXPECT_EQ(X(t), 10.f);
}

TEST_F(TweenTest, ValueTweensDefaultToOutQuadAndSequencesToLinear) {
    // A manager of its own shows the built-in default, since SetUp has already changed the default
    // of the world's manager to Linear.
    TweenManager fresh;
    EXPECT_EQ(fresh.defaultEase(), Ease::OutQuad);
    world.tweens().SetDefaultEase(Ease::OutQuad);
    EXPECT_EQ(DOLocalMoveX(Make("a"), 1, 1)->ease(), Ease::OutQuad);
    // The sequence stays linear although the manager's default is OutQuad at this point. A curve
    // on the whole timeline would otherwise bend every step inside it a second time.
    EXPECT_EQ(Sequence()->ease(), Ease::Linear);
}

// ---- Single tweens -----------------------------------------------------------------------------

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenItStarts) {
    Transform* t = Make("a");
    // The second tween starts where the first one ended, not where the object was when it was made.
    DOLocalMoveX(t, 10, 0.5f);
    DOLocalMoveX(t, 20, 0.5f)->SetDelay(0.5f);
    RunUntil(0.25);
    // Half of the first tween: 0.25 of 0.5 s from 0 to 10.
    EXPECT_NEAR(X(t), 5, 1e-4);
    RunUntil(0.75);
    // The second tween is 0.25 s into its 0.5 s and has read 10 as its start, giving 15. Had it
    // read 0 when it was made, the value would be 10 here.
    EXPECT_NEAR(X(t), 15, 1e-4);
    RunUntil(1.2);
    EXPECT_EQ(X(t), 20.f);
    // Finished tweens leave the manager by themselves, without a call to Kill.
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksOfASingleTween) {
    Transform* t = Make("a");
    Journal log;
    int updates = 0;
    DOLocalMoveX(t, 1, 0.1f)
        ->SetDelay(0.05f)
        ->OnStart([&] { log.push_back("start"); })
        ->OnUpdate([&] { ++updates; })
        ->OnComplete([&] { log.push_back("complete x=" + std::to_string(X(t))); })
        ->OnKill([&] { log.push_back("kill"); });
    RunUntil(0.04);
    // At 0.04 s the delay of 0.05 s is still running, and OnStart has to wait for it.
    EXPECT_TRUE(log.empty());
    RunUntil(0.5);
    // The text recorded in OnComplete proves that the end value is written before the callback
    // runs, and that OnKill follows completion.
    EXPECT_EQ(log, (Journal{"start", "complete x=" + std::to_string(1.f), "kill"}));
    // The bound is a minimum because the exact number of updates depends on how the 0.01 s frames
    // fall on the start and end of the 0.1 s tween.
    EXPECT_GE(updates, 10);
}

TEST_F(TweenTest, FromPlaysFromTheGivenValueBackToTheCurrentOne) {
    Transform* t = Make("a");
    t->SetLocalPosition({2, 0, 0});
    DOLocalMoveX(t, 10, 1)->From();
    RunUntil(0.25);
    // From swaps the ends, so x runs from 10 down to the 2 it had before: 10 - 8 * 0.25 = 8.
    EXPECT_NEAR(X(t), 8, 1e-4);
    RunUntil(1.1);
    EXPECT_EQ(X(t), 2.f);
}

TEST_F(TweenTest, RelativeAndFromToAndGenericTypes) {
    Transform* t = Make("a");
    t->SetLocalPosition({3, 0, 0});
    // Relative means the 2 is added to the start value: x goes from 3 to 5 and passes 4 half way.
    DOLocalMoveX(t, 2, 1)->SetRelative();
    Color c = Color::black();
    // Getter and setter hold references to the local variable, which must live as long as the
    // tween plays. The same goes for `v` below.
    To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1);
    ToProperty(t, &Transform::localRotation, &Transform::SetLocalRotation, 90.f, 1);
    Vector2 v{};
    // Takes no getter, since the start is given. Half way from (4, 4) to (0, 8) is (2, 6).
    FromTo<Vector2>([&](Vector2 x) { v = x; }, Vector2{4, 4}, Vector2{0, 8}, 1);
    RunUntil(0.5);
    EXPECT_NEAR(X(t), 4, 1e-4);
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(t->localRotation(), 45, 1e-3);
    EXPECT_NEAR(v.x, 2, 1e-4);
    EXPECT_NEAR(v.y, 6, 1e-4);
    RunUntil(1.1);
    EXPECT_EQ(X(t), 5.f);
    EXPECT_EQ(c, Color::white());
    EXPECT_EQ(v, (Vector2{0, 8}));
}

TEST_F(TweenTest, TransformShortcutsReachTheirEnds) {
    Transform* parent = Make("parent");
    parent->SetLocalPosition({100, 0, 0});
    Transform* t = GameObject::Create("child", parent)->transform();
    // DOMove takes a world position. The parent stands at x = 100, so the world target (110, 5) is
    // the local (10, 5) checked at the end.
    DOMove(t, {110, 5, 0}, 0.2f);
    DOScale(t, 2.f, 0.2f);
    DOLocalRotate(t, 90, 0.2f);
    Transform* u = Make("u");
    DOMoveY(u, 7, 0.2f);
    DOScaleX(u, 3, 0.2f);
    Transform* w = Make("w");
    // Starting from 2 instead of the usual 1 tells a punch that returns to its start apart from
    // one that resets the scale to one.
    w->SetLocalScale({2, 2, 2});
    DOPunchScale(w, {1, 1, 0}, 0.3f);
    RunUntil(0.1);
    // A third of the way through, the punch has to be visible on x, while z, which has no punch
    // strength, must not move at all.
    EXPECT_NE(w->localScale().x, 2.f);
    EXPECT_EQ(w->localScale().z, 2.f);
    RunUntil(0.5);
    EXPECT_EQ(t->localPosition(), (Vector3{10, 5, 0}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(t->localRotation(), 90.f);
    EXPECT_EQ(Y(u), 7.f);
    EXPECT_EQ(u->localScale().x, 3.f);
    // A punch comes back to the scale it started from.
    EXPECT_EQ(w->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
    Transform* t = Make("a");
    TweenPtr tw = DOLocalMoveX(t, 1, 1);
    RunUntil(0.25);
    tw->Pause();
    EXPECT_FALSE(tw->IsPlaying());
    EXPECT_EQ(world.tweens().PlayingCount(), 0);
    // Three quarters of a second pass while paused. They must not be made up later: after another
    // 0.5 s of play the tween is at 0.25 + 0.5 = 0.75.
    RunUntil(1.0);
    EXPECT_NEAR(X(t), 0.25, 1e-4);
    tw->Play();
    RunUntil(1.5);
    EXPECT_NEAR(X(t), 0.75, 1e-4);
}

// ---- Loops -------------------------------------------------------------------------------------

TEST_F(TweenTest, YoyoPlaysBackAndEndsAtTheStart) {
    Transform* t = Make("a");
    int steps = 0;
    bool done = false;
    // Two yoyo loops are one way there and one way back, each 1 s long, so the tween completes at
    // 2 s on its start value.
    DOLocalMoveX(t, 10, 1)->SetLoops(2, LoopType::Yoyo)->OnStepComplete([&] { ++steps; })->OnComplete([&] {
        done = true;
    });
    RunUntil(0.5, 0.05f);
    EXPECT_NEAR(X(t), 5, 1e-3);
    RunUntil(1.25, 0.05f);
    // A quarter of the way back: 10 - 2.5 = 7.5. One loop end has been passed, so OnStepComplete
    // has run once.
    EXPECT_NEAR(X(t), 7.5, 1e-3);
    EXPECT_EQ(steps, 1);
    RunUntil(2.05, 0.05f);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(t), 0.f);
}

TEST_F(TweenTest, YoyoMirrorsTheEase) {
    Transform* t = Make("a");
    DOLocalMoveX(t, 1, 1)->SetEase(Ease::InQuad)->SetLoops(2, LoopType::Yoyo);
    // A curve started afresh for the way back would give 1 - 0.25 = 0.75 here, which is how the
    // test tells the two apart.
    RunUntil(1.5, 0.05f);
    // Half way back along the same curve: the value at time 0.5 of the forward pass.
    EXPECT_NEAR(X(t), 0.25, 1e-3);
}

TEST_F(TweenTest, IncrementalLoopsCarryOn) {
    Transform* t = Make("a");
    DOLocalMoveX(t, 2, 0.5f)->SetLoops(3, LoopType::Incremental);
    RunUntil(1.25, 0.05f);
    // Each loop begins where the last one ended. At 1.25 s two loops have added 4 and the third is
    // half done, which adds 1.
    EXPECT_NEAR(X(t), 5, 1e-3);
    RunUntil(2.0, 0.05f);
    EXPECT_NEAR(X(t), 6, 1e-5);
}

TEST_F(TweenTest, LoopsCarryLeftoverTimeAcrossUnevenFrames) {
    Transform* t = Make("a");
    int steps = 0;
    double doneAt = -1;
    DOLocalMoveX(t, 1, 0.1f)->SetLoops(5)->OnStepComplete([&] { ++steps; })->OnComplete([&] {
        doneAt = now;
    });
    // The frames do not divide the loop time. The third one, 0.12 s, runs from 0.086 to 0.206 and
    // so crosses two loop ends at once, which shows that leftover time is carried through more
    // than one loop.
    const float pattern[] = {0.07f, 0.016f, 0.12f, 0.033f};
    for (int i = 0; doneAt < 0 && i < 100; ++i) {
        double before = now;
        Advance(pattern[i % 4]);
        if (doneAt < 0) {
            // The expected value is the fraction of the current loop, since x runs from 0 to 1. At
            // 0.206 s that is 0.006 / 0.1 = 0.06.
            double phase = std::fmod(now, 0.1) / 0.1;
            EXPECT_NEAR(X(t), phase, 1e-3) << "at " << now;
        } else {
            EXPECT_LT(before, 0.5);
            EXPECT_GE(now, 0.5);
        }
    }
    // Five loops have four ends between them. The last end is reported by OnComplete and not by
    // OnStepComplete.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(X(t), 1.f);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    Transform* t = Make("a");
    bool completed = false, killed = false;
    TweenPtr tw = DOLocalMoveX(t, 1, 0.1f)
                      ->SetLoops(-1, LoopType::Yoyo)
                      ->OnComplete([&] { completed = true; })
                      ->OnKill([&] { killed = true; });
    // Stops in the middle of a loop on purpose. 10.05 s is 100.5 loops, so rounding in the frame
    // times cannot tip the loop count to 99 or 101.
    RunUntil(10.05, 0.05f);
    EXPECT_TRUE(tw->IsActive());
    EXPECT_EQ(tw->CompletedLoops(), 100);
    EXPECT_EQ(world.tweens().PlayingCount(), 1);
    tw->Kill();
    // Kill takes effect at once, before the next frame. The active count is checked after that
    // frame, when the manager has had an update in which to drop the tween.
    EXPECT_FALSE(tw->IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    // The value is saved after the kill, to show that a further frame no longer writes to the
    // transform.
    float x = X(t);
    Advance(0.05f);
    EXPECT_EQ(X(t), x);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsTheCurrentLoop) {
    Transform* t = Make("a");
    bool completed = false;
    TweenPtr tw = DOLocalMoveX(t, 1, 0.1f)->SetLoops(-1)->OnComplete([&] { completed = true; });
    RunUntil(0.25, 0.05f);
    // An endless loop has no last value, so completing it goes to the end of the loop being
    // played. At 0.25 s that is the third, and x becomes 1.
    tw->Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(X(t), 1.f);
    EXPECT_FALSE(tw->IsActive());
}

// ---- Time --------------------------------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    // Passing true makes the tween count real frame time and ignore Time::timeScale. The second
    // tween, without it, is the control.
    DOLocalMoveX(a, 1, 0.5f)->SetUpdate(true);
    DOLocalMoveX(b, 1, 0.5f);
    Time::timeScale = 0;
    RunUntil(0.25);
    EXPECT_NEAR(X(a), 0.5, 1e-4);
    EXPECT_EQ(X(b), 0.f);
    Time::timeScale = 0.5f;
    RunUntil(0.75);
    EXPECT_EQ(X(a), 1.f);
    // The second tween stood still for 0.25 s and then got 0.5 s at half speed. That is 0.25 s of
    // its 0.5 s, so x is 0.5.
    EXPECT_NEAR(X(b), 0.5, 1e-4);
}

TEST_F(TweenTest, UnscaledSequenceDrivesItsChildren) {
    Transform* a = Make("a");
    auto seq = Sequence();
    // The setting is made on the sequence after the steps were added, and the steps have none of
    // their own. Both must still play while time is stopped, so the sequence's clock decides.
    seq->Append(DOLocalMoveX(a, 1, 0.2f))->Append(DOLocalMoveY(a, 1, 0.2f))->SetUpdate(true);
    Time::timeScale = 0;
    RunUntil(0.5);
    EXPECT_EQ(X(a), 1.f);
    EXPECT_EQ(Y(a), 1.f);
}

// ---- Sequences ---------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceDelaysAddUpBeforeTheFirstStep) {
    Transform* a = Make("a");
    auto seq = Sequence();
    // A second SetDelay on a sequence adds to the first instead of replacing it, giving 0.75 s in
    // front of the steps.
    seq->SetDelay(0.5f)->SetDelay(0.25f);
    seq->Append(DOLocalMoveX(a, 1, 0.5f)->SetDelay(0.25f));
    // The sum is 0.5 + 0.25 for the sequence's delays, 0.25 for the step's own delay and 0.5 for
    // its movement. Movement therefore begins at 1.0 s, and 0.99 s is the last moment tried before
    // it.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    RunUntil(0.99);
    EXPECT_EQ(X(a), 0.f);
    RunUntil(1.25);
    EXPECT_NEAR(X(a), 0.5, 1e-4);
}

TEST_F(TweenTest, DelaysSetWhileBuildingMoveEverythingAlreadyAdded) {
    // Built step by step with delays in between: each delay idles the start of the whole timeline.
    Transform* cam = Make("cam");
    Transform* frame = Make("frame");
    Transform* picture = Make("picture");
    std::vector<std::pair<std::string, double>> log;
    auto note = [&](const std::string& what) { log.emplace_back(what, now); };
    auto seq = Sequence();
    // The clock is read in OnStart through `note`, so the log holds the frame time at which each
    // step began.
    seq->Append(DOLocalMoveX(cam, 1, 1)->OnStart([&] { note("cam"); }));
    seq->SetDelay(0.5f);
    seq->Append(DOLocalMoveX(frame, 1, 0.7f)->OnStart([&] { note("frame"); }));
    // Joined to the step before it and equally long, this does not lengthen the timeline.
    seq->Join(DOScale(frame, 1.f, 0.7f));
    seq->SetDelay(0.7f);
    seq->Append(DOLocalMoveX(picture, 1, 0.7f)->OnStart([&] { note("picture"); }));
    seq->AppendCallback([] {});
    seq->SetDelay(0.5f);
    seq->AppendCallback([&] { note("final"); });
    // The three delays add up to 1.7 s in front, then come steps of 1, 0.7 and 0.7 s. Callbacks
    // take no time. The starts are thus 1.7, 2.7 and 3.4, and the final callback falls on 4.1.
    EXPECT_FLOAT_EQ(seq->Duration(), 4.1f);
    const float dt = 0.01f;
    RunUntil(5, dt);
    const std::vector<std::pair<std::string, double>> expected{
        {"cam", 1.7}, {"frame", 2.7}, {"picture", 3.4}, {"final", 4.1}};
    // Stops the test on a size mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        // Seen in the frame that reaches the step's time.
        EXPECT_GE(log[i].second, expected[i].second - 1e-5) << log[i].first;
        // A step cannot be noticed later than the first frame that reaches it, so the logged time
        // may lag by at most one frame plus rounding.
        EXPECT_LT(log[i].second, expected[i].second + dt + 1e-5) << log[i].first;
    }
}

TEST_F(TweenTest, JoinInsertAndPrependPlaceSteps) {
    Transform* a = Make("a");
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 0.4f));
    // Join starts together with the step appended last, so y runs from 0 to 0.2 s beside x.
    seq->Join(DOLocalMoveY(a, 1, 0.2f));
    // Insert takes a time on the timeline. It leaves a gap after the first step, which ends at 0.4
    // s.
    seq->Insert(0.6f, DOScaleX(a, 3, 0.2f));
    // Moves everything already placed by 0.1 s: x now runs from 0.1 to 0.5, y from 0.1 to 0.3 and
    // the scale from 0.7 to 0.9.
    seq->PrependInterval(0.1f);
    EXPECT_FLOAT_EQ(seq->Duration(), 0.9f);
    RunUntil(0.35);
    // 0.25 s into a 0.4 s step is 0.625.
    EXPECT_NEAR(X(a), 0.625, 1e-4);
    EXPECT_EQ(Y(a), 1.f);
    EXPECT_EQ(a->localScale().x, 1.f);
    RunUntil(0.8);
    // The scale is half way from 1 to 3.
    EXPECT_NEAR(a->localScale().x, 2, 1e-4);
}

namespace {
// Three chained steps: x 0 -> 1 (0.3 s), x 1 -> 3 (0.2 s), then y 0 -> 5 (0.25 s); 0.75 s in all.
struct ThreeSteps {
    Journal ends;
    // Negative means not finished yet; the loops that drive the sequence use it as their stop
    // condition.
    double doneAt = -1;
    SequencePtr seq;

    // The callbacks capture `this`, so the object must neither move nor go away while the sequence
    // can still run. The clock is copied into the callback, which lets each caller decide from
    // where time is counted.
    ThreeSteps(Transform* t, std::function<double()> clock) {
        auto noteX = [this, t] { ends.push_back("x=" + std::to_string(t->localPosition().x)); };
        auto noteY = [this, t] { ends.push_back("y=" + std::to_string(t->localPosition().y)); };
        seq = Sequence();
        seq->Append(DOLocalMoveX(t, 1, 0.3f)->OnComplete(noteX));
        seq->Append(DOLocalMoveX(t, 3, 0.2f)->OnComplete(noteX));
        seq->Append(DOLocalMoveY(t, 5, 0.25f)->OnComplete(noteY));
        seq->OnComplete([this, clock] { doneAt = clock(); });
    }
    // Piecewise linear in timeline seconds. At T = 0.4 the second step is half done: 1 + 2 * 0.1 /
    // 0.2 = 2.
    static double ExpectedX(double T) { return T < 0.3 ? T / 0.3 : (T < 0.5 ? 1 + 2 * (T - 0.3) / 0.2 : 3); }
    static double ExpectedY(double T) { return T < 0.5 ? 0 : (T < 0.75 ? 5 * (T - 0.5) / 0.25 : 5); }
};
}  // namespace

TEST_F(TweenTest, SequenceCarriesLeftoverTimeAcrossSteps) {
    Transform* t = Make("uneven");
    ThreeSteps uneven(t, [this] { return now; });
    // The frames add up to 0.779 s. The fourth runs from 0.149 to 0.359 and crosses the step end
    // at 0.3, and the sixth runs from 0.409 to 0.709 and crosses the one at 0.5. A sequence that
    // dropped the leftover would lag behind the expected values from there on.
    const float pattern[] = {0.016f, 0.1f, 0.033f, 0.21f, 0.05f, 0.3f, 0.07f};
    for (int i = 0; uneven.doneAt < 0 && i < 100; ++i) {
        double before = now;
        Advance(pattern[i % 7]);
        // The last frame goes past the end, where the values must stay on their final ones.
        double T = std::min(now, 0.75);
        EXPECT_NEAR(X(t), ThreeSteps::ExpectedX(T), 1e-4) << "at " << now;
        EXPECT_NEAR(Y(t), ThreeSteps::ExpectedY(T), 1e-4) << "at " << now;
        if (uneven.doneAt >= 0) {
            EXPECT_LT(before, 0.75);
        }
    }
    EXPECT_GE(uneven.doneAt, 0.75);
    // Each step stopped exactly on its end value, even those crossed inside one long frame.
    const Journal exact{"x=" + std::to_string(1.f), "x=" + std::to_string(3.f), "y=" + std::to_string(5.f)};
    EXPECT_EQ(uneven.ends, exact);

    // The same timeline at a fine, even step ends at the same values and the same time.
    Transform* u = Make("fine");
    // The fixture's clock is already past the first run, so the second one measures from its own
    // start.
    const double fineStart = now;
    ThreeSteps fine(u, [this, fineStart] { return now - fineStart; });
    while (fine.doneAt < 0 && now - fineStart < 2) Advance(0.001f);
    EXPECT_EQ(fine.ends, exact);
    // The end may be seen up to one frame of 0.001 s late; the rest of the tolerance is for
    // rounding.
    EXPECT_NEAR(fine.doneAt, 0.75, 0.0011);
    EXPECT_EQ(u->localPosition(), t->localPosition());
}

// Steps and callbacks added at the same moment run in the order they were added. At 0.2 s that
// gives the end of the first tween, the callback, then the start of the second tween. The order of
// the calls that build the sequence matters less than the place on the timeline: the prepended
// callback comes last in the code and runs first.
TEST_F(TweenTest, CallbacksRunInTimelineOrderOncePerLoop) {
    Transform* a = Make("a");
    Journal log;
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 0.2f)->OnComplete([&] { log.push_back("A.done"); }));
    seq->InsertCallback(0.1f, [&] { log.push_back("cb0.1"); });
    seq->AppendCallback([&] { log.push_back("cb0.2"); });
    seq->Append(DOLocalMoveY(a, 1, 0.2f)->OnStart([&] { log.push_back("B.start"); })->OnComplete([&] {
        log.push_back("B.done");
    }));
    seq->AppendCallback([&] { log.push_back("cb0.4"); });
    seq->PrependCallback([&] { log.push_back("cb0"); });
    seq->SetLoops(2);
    seq->OnStepComplete([&] { log.push_back("loop"); });
    seq->OnComplete([&] { log.push_back("seq.done"); });
    // Two long frames cover both loops.
    Advance(0.3f);
    Advance(0.3f);
    // One loop is 0.4 s long, so the loop change falls inside the second frame and the end at 0.8
    // s inside this one, which brings the total to 0.9 s.
    Advance(0.3f);
    const Journal once{"cb0", "cb0.1", "A.done", "cb0.2", "B.start", "B.done", "cb0.4"};
    Journal expected = once;
    expected.push_back("loop");
    // OnStart runs once per tween, on its first start.
    for (const auto& s : once)
        if (s != "B.start") expected.push_back(s);
    expected.push_back("seq.done");
    EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, RestartLoopRewindsNestedSequences) {
    Transform* a = Make("a");
    auto inner = Sequence();
    inner->Append(DOLocalMoveX(a, 1, 0.2f))->Append(DOLocalMoveX(a, 2, 0.2f));
    auto outer = Sequence();
    outer->Append(DOLocalMoveY(a, 1, 0.1f))->Append(inner)->SetLoops(2);
    // Duration counts the loops: (0.1 + 0.4) * 2.
    EXPECT_FLOAT_EQ(outer->Duration(), 1.0f);
    RunUntil(0.2, 0.05f);
    // At 0.2 s the inner sequence has played 0.1 s, half of its first step.
    EXPECT_NEAR(X(a), 0.5, 1e-4);
    RunUntil(0.55, 0.05f);
    // Second loop, 0.05 s in: everything back at its start, y on its way again.
    EXPECT_NEAR(Y(a), 0.5, 1e-4);
    // The inner sequence is not due again until 0.6 s, yet the x of 2 that it left behind must
    // already be gone. A rewind that waited for its turn would still show 2.
    EXPECT_EQ(X(a), 0.f);
    RunUntil(1.2, 0.05f);
    EXPECT_EQ(X(a), 2.f);
    EXPECT_EQ(Y(a), 1.f);
    EXPECT_FALSE(outer->IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysItsStepsBackwards) {
    Transform* a = Make("a");
    Journal log;
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 0.5f))
        ->AppendCallback([&] { log.push_back("middle"); })
        ->Append(DOLocalMoveY(a, 1, 0.5f))
        ->SetLoops(2, LoopType::Yoyo);
    RunUntil(0.75, 0.05f);
    EXPECT_EQ(X(a), 1.f);
    EXPECT_NEAR(Y(a), 0.5, 1e-4);
    RunUntil(1.25, 0.05f);
    EXPECT_EQ(X(a), 1.f);
    // Time 1.25 is 0.25 s into the way back, which is timeline position 0.75, the same as in the
    // check before.
    EXPECT_NEAR(Y(a), 0.5, 1e-4);
    RunUntil(1.75, 0.05f);
    // Timeline position 0.25: y has been taken back to its start and x is half undone.
    EXPECT_NEAR(X(a), 0.5, 1e-4);
    EXPECT_EQ(Y(a), 0.f);
    RunUntil(2.1, 0.05f);
    EXPECT_EQ(X(a), 0.f);
    // The callback runs once in each direction.
    EXPECT_EQ(log, (Journal{"middle", "middle"}));
}

TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
    Transform* a = Make("a");
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 0.5f))->Append(DOLocalMoveX(a, 2, 0.5f))->SetEase(Ease::InQuad);
    RunUntil(0.5, 0.05f);
    // InQuad turns half of the 1 s into 0.25, and a quarter of the timeline is half of the first
    // step.
    EXPECT_NEAR(X(a), 0.5, 1e-4);  // timeline at 0.25 s
    RunUntil(1.05, 0.05f);
    EXPECT_EQ(X(a), 2.f);
}

TEST_F(TweenTest, NestedTweensBelongToTheSequence) {
    Transform* a = Make("a");
    LogCapture quiet;
    // The pointer is kept so that the same tween can be offered to a second sequence and killed on
    // its own later.
    TweenPtr step = DOLocalMoveX(a, 1, 0.5f)->SetId("step");
    auto seq = Sequence();
    seq->Append(step);
    auto other = Sequence();
    other->Append(step);  // already taken: ignored
    EXPECT_EQ(quiet.warnings, 1);
    EXPECT_EQ(other->stepCount(), 0);
    // Once nested, the tween is no longer found by its id, so a kill by tag does not reach into a
    // sequence. The active count of 2 is the two sequences, the empty one included.
    EXPECT_TRUE(world.tweens().TweensById("step").empty());
    EXPECT_EQ(world.tweens().ActiveCount(), 2);
    Advance(0.1f);
    // Played by the sequence only: not twice as fast.
    EXPECT_NEAR(X(a), 0.2, 1e-4);
    // Killing a nested tween ends its sequence.
    step->Kill();
    EXPECT_FALSE(seq->IsActive());
    Advance(0.1f);
    // Adding to an ended sequence is refused with a warning, the second one counted.
    seq->Append(DOLocalMoveY(a, 1, 1));
    EXPECT_EQ(quiet.warnings, 2);
}

// ---- Targets -----------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceEndsQuietlyWhenATargetIsDestroyedMidway) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    bool seqDone = false, stepDone = false, killed = false;
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a->transform(), 1, 0.2f));
    seq->Append(DOLocalMoveX(b->transform(), 1, 0.2f)->OnComplete([&] { stepDone = true; }));
    seq->OnComplete([&] { seqDone = true; })->OnKill([&] { killed = true; });
    RunUntil(0.1);
    // The object belongs to a step that has not begun. The sequence still ends as a whole, since
    // it watches the targets of all its steps and not just of the one playing.
    Destroy(b);
    RunUntil(1.0);
    EXPECT_FALSE(seqDone);
    EXPECT_FALSE(stepDone);
    // An end caused by a lost target runs neither OnComplete nor OnKill, unlike a call to Kill.
    EXPECT_FALSE(killed);
    EXPECT_FALSE(seq->IsActive());
    // It stopped the frame the object was queued for destruction.
    EXPECT_NEAR(X(a->transform()), 0.5, 1e-4);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedInsideASequenceCallbackStopsTheNextStep) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    bool seqDone = false;
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a->transform(), 1, 0.1f));
    seq->AppendCallback([&] { DestroyImmediate(b); });
    // This step's setter points into b, which is freed by then: it must never run.
    seq->Append(DOLocalMoveX(b->transform(), 1, 0.1f));
    seq->OnComplete([&] { seqDone = true; });
    // One frame longer than the whole 0.2 s timeline. The callback and the step after it fall into
    // the same update, so a check for lost targets made once per frame would come too late.
    Advance(0.3f);
    EXPECT_FALSE(seqDone);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(X(a->transform()), 1.f);
}

TEST_F(TweenTest, TweenWaitingOutItsDelayDiesWithItsTarget) {
    GameObject* a = GameObject::Create("a");
    bool started = false;
    // The target is watched from the moment the tween is made, not from its start at 0.5 s.
    TweenPtr tw = DOLocalMoveX(a->transform(), 1, 0.2f)->SetDelay(0.5f)->OnStart([&] { started = true; });
    RunUntil(0.2);
    DestroyImmediate(a);
    RunUntil(1.0);
    EXPECT_FALSE(started);
    EXPECT_FALSE(tw->IsActive());
}

TEST_F(TweenTest, ExtraTargetsAreWatchedToo) {
    Transform* a = Make("a");
    GameObject* owner = GameObject::Create("owner");
    bool done = false;
    // The owner is not what moves. SetTarget adds it to the watched objects, so x stops at 0.2 /
    // 0.5 = 0.4 when it goes, although the moving object is still there.
    DOLocalMoveX(a, 1, 0.5f)->SetTarget(owner)->OnComplete([&] { done = true; });
    RunUntil(0.2);
    Destroy(owner);
    RunUntil(1);
    EXPECT_FALSE(done);
    EXPECT_NEAR(X(a), 0.4, 1e-4);
}

// ---- Killing -----------------------------------------------------------------------------------

TEST_F(TweenTest, KillByTagWithoutCompletion) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    const std::string tag = Format("NavigationEffect_{0}", 7);
    int completions = 0;
    auto seq = Sequence();
    // Append returns the sequence, so the id and the callback are set on the sequence and not on
    // the tween inside it.
    seq->Append(DOLocalMoveX(a, 1, 1))->SetId(tag)->OnComplete([&] { ++completions; });
    DOLocalMoveY(a, 1, 1)->SetId(tag)->OnComplete([&] { ++completions; });
    bool otherDone = false;
    DOLocalMoveX(b, 1, 1)->SetId("other")->OnComplete([&] { otherDone = true; });
    RunUntil(0.5);
    EXPECT_TRUE(world.tweens().IsTweening(tag));
    EXPECT_EQ(world.tweens().TweensById(tag).size(), 2u);
    // The result is the number of tweens ended: one sequence and one plain tween. The nested tween
    // is not counted.
    EXPECT_EQ(tween::Kill(tag), 2);
    EXPECT_FALSE(tween::IsTweening(tag));
    RunUntil(1.5);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(X(a), 0.5, 1e-4);
    EXPECT_NEAR(Y(a), 0.5, 1e-4);
    EXPECT_TRUE(otherDone);
}

TEST_F(TweenTest, KillByTagWithCompletionJumpsToTheEnd) {
    Transform* a = Make("a");
    Journal log;
    auto seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 1))
        ->AppendCallback([&] { log.push_back("callback"); })
        ->Append(DOLocalMoveY(a, 2, 1))
        ->SetId("fx")
        ->OnComplete([&] { log.push_back("complete"); })
        ->OnKill([&] { log.push_back("kill"); });
    RunUntil(0.5);
    // Kill with completion plays the rest of the timeline at once. The callback in the middle
    // still runs, both steps land on their ends, then OnComplete and OnKill follow in that order.
    EXPECT_EQ(world.tweens().Kill("fx", true), 1);
    EXPECT_EQ(log, (Journal{"callback", "complete", "kill"}));
    EXPECT_EQ(X(a), 1.f);
    EXPECT_EQ(Y(a), 2.f);
    EXPECT_EQ(world.tweens().Kill("fx", true), 0);
}

TEST_F(TweenTest, KillAllEndsEverything) {
    Transform* a = Make("a");
    int completions = 0;
    DOLocalMoveX(a, 1, 1)->OnComplete([&] { ++completions; });
    DOLocalMoveY(a, 1, 1)->SetLoops(-1);
    Sequence()->AppendInterval(1)->OnComplete([&] { ++completions; });
    RunUntil(0.1);
    // Covers the three kinds side by side: a plain tween, an endless one and a sequence that holds
    // nothing but an interval.
    EXPECT_EQ(tween::KillAll(), 3);
    Advance(0.1f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillItselfFromOnUpdate) {
    Transform* a = Make("a");
    int updates = 0;
    bool completed = false;
    TweenPtr tw = DOLocalMoveX(a, 1, 1);
    // The callback is attached in a second statement because it uses `tw`, which has to be
    // assigned first. It captures the variable by reference, so `tw` must outlive the updates.
    tw->OnUpdate([&] {
          if (++updates == 3) tw->Kill();
      })->OnComplete([&] { completed = true; });
    RunUntil(2);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw->IsActive());
}

TEST_F(TweenTest, CompleteItselfFromOnUpdateCompletesOnce) {
    Transform* a = Make("a");
    int completions = 0, kills = 0;
    TweenPtr tw = DOLocalMoveX(a, 1, 1);
    // The first update already completes the tween, from inside its own update. That runs
    // OnComplete, which asks for the same again. Both requests must collapse into one completion
    // and one kill.
    tw->OnUpdate([&] { tw->Kill(true); })
        ->OnComplete([&] {
            ++completions;
            tw->Kill(true);  // again, from inside its own completion
        })
        ->OnKill([&] { ++kills; });
    RunUntil(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(X(a), 1.f);
}

TEST_F(TweenTest, KillSequenceFromItsOwnCallback) {
    Transform* a = Make("a");
    bool laterStarted = false, completed = false;
    int kills = 0;
    SequencePtr seq = Sequence();
    seq->Append(DOLocalMoveX(a, 1, 0.1f))
        ->AppendCallback([&] { seq->Kill(); })
        ->Append(DOLocalMoveY(a, 1, 0.1f)->OnStart([&] { laterStarted = true; }))
        ->OnComplete([&] { completed = true; })
        ->OnKill([&] { ++kills; });
    // The frame is longer than the whole timeline, so the kill at 0.1 s has to stop the loop over
    // the steps in mid-frame.
    Advance(0.3f);
    EXPECT_FALSE(laterStarted);
    EXPECT_FALSE(completed);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Y(a), 0.f);
}

TEST_F(TweenTest, KillOthersAndMakeNewTweensFromOnComplete) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    bool otherDone = false;
    // Changes the manager's list while it is being walked: one entry is killed that is still to
    // come in this frame and a new one is added.
    DOLocalMoveX(a, 1, 0.1f)->OnComplete([&] {
        tween::Kill("later");
        DOLocalMoveX(c, 1, 0.5f);
    });
    // Made after the first, so due after it in the same frame: killed before it moves.
    DOLocalMoveX(b, 1, 1)->SetId("later")->OnComplete([&] { otherDone = true; });
    Advance(0.12f);
    EXPECT_EQ(X(a), 1.f);
    EXPECT_EQ(X(b), 0.f);
    EXPECT_EQ(X(c), 0.f);  // made during the update: first played next frame
    Advance(0.1f);
    EXPECT_NEAR(X(c), 0.2, 1e-4);
    RunUntil(2);
    EXPECT_FALSE(otherDone);
    EXPECT_EQ(X(b), 0.f);
    EXPECT_EQ(X(c), 1.f);
}

TEST_F(TweenTest, TweensOutliveTheirWorldHarmlessly) {
    // Declared outside the block so that the handle is still held when the world and its tweens
    // are gone.
    TweenPtr tw;
    {
        World other;
        tw = DOLocalMoveX(GameObject::Create("a")->transform(), 1, 1)->OnComplete([] { ADD_FAILURE(); });
        other.Step(0.1f);
    }
    EXPECT_FALSE(tw->IsActive());
    // Asking for completion must do nothing now. The transform it would write to has gone with the
    // world, and the callback would fail the test.
    tw->Kill(true);
}
