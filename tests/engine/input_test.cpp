/*
 * Checks how queued events turn into the input state a frame sees: buttons, keys, wheel, typed
 * text, touches, and a mouse driven by the first finger. Simulator calls only queue; Step runs a
 * frame that applies events in order until one would change the same button, key or finger a
 * second time, and the rest wait for later frames. Down and up flags therefore hold for a single
 * frame, and the tests read the state after each Step. The helpers pack that state into short
 * strings, so a sequence of frames can be compared as one list.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/InputSimulator.h"
#include "support/WorldFixture.h"

using namespace engine;
using Sim = InputSimulator;

namespace {

class InputTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Input state is static, so keys, touches or queued events would otherwise pass from one
        // test to the next.
        Input::Reset();
        ColliderPointer::Reset();
    }
    void TearDown() override {
        Input::Reset();
        ColliderPointer::Reset();
    }

    // "D" down this frame, "H" held, "U" up this frame, "-" none of these.
    static std::string Button(int b) {
        std::string s;
        // The flags are added in a fixed order, so a fresh press reads "DH": the button counts as
        // held from its first frame.
        if (Input::GetMouseButtonDown(b)) s += 'D';
        if (Input::GetMouseButton(b)) s += 'H';
        if (Input::GetMouseButtonUp(b)) s += 'U';
        return s.empty() ? "-" : s;
    }
    static std::string Key(KeyCode k) {
        std::string s;
        if (Input::GetKeyDown(k)) s += 'D';
        if (Input::GetKey(k)) s += 'H';
        if (Input::GetKeyUp(k)) s += 'U';
        return s.empty() ? "-" : s;
    }
    // Steps `frames` frames and returns what `probe` saw in each.
    template <class F>
    std::vector<std::string> Frames(int frames, F probe) {
        std::vector<std::string> seen;
        // Steps before it probes, so the first entry describes the first frame after the events
        // were queued, not the state before them.
        for (int i = 0; i < frames; ++i) {
            Step();
            seen.push_back(probe());
        }
        return seen;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(InputTest, ButtonFlagsLastOneFrameForEveryButton) {
    for (int b : {0, 1, 2}) {
        SCOPED_TRACE(b);
        Sim::Press({10, 20}, b);
        Step();
        EXPECT_EQ(Button(b), "DH");
        // Mouse buttons count as keys for anyKeyDown and anyKey, though no key is involved here.
        EXPECT_TRUE(Input::anyKeyDown());
        Step();
        EXPECT_EQ(Button(b), "H");
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_TRUE(Input::anyKey());
        Sim::Release({10, 20}, b);
        Step();
        EXPECT_EQ(Button(b), "U");
        Step();
        EXPECT_EQ(Button(b), "-");
        EXPECT_FALSE(Input::anyKey());
        // The other buttons never moved.
        EXPECT_EQ(Button((b + 1) % 3), "-");
    }
    // Indices outside the range, on either side, read as not pressed. kMouseButtons is the first
    // one past the end.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::kMouseButtons));
}

TEST_F(InputTest, QuickChangesBetweenTwoFramesAreSpreadOverFrames) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*queue)();
        Seen expected;
    };
    // A double tap queues four changes of one button, so it needs four frames, down, up, down, up,
    // and a fifth shows it at rest. Merging them would hide the second tap from code that looks
    // once per frame.
    const Case cases[] = {
        {"tap",
         [] {
             Sim::Tap({5, 5});
         },
         {"DH", "U", "-"}},
        {"double tap",
         [] {
             Sim::Tap({5, 5});
             Sim::Tap({5, 5});
         },
         {"DH", "U", "DH", "U", "-"}},
        {"press again while held",
         [] {
             Sim::Press({5, 5});
             Sim::Release({5, 5});
             Sim::Press({5, 5});
         },
         {"DH", "U", "DH", "H"}},
        // A repeated down with no up in between changes nothing.
        {"duplicate down",
         [] {
             Sim::Press({5, 5});
             Sim::Press({5, 5});
         },
         {"DH", "H", "H"}},
        {"finger tap",
         [] {
             Sim::TouchTap(1, {5, 5});
         },
         {"DH", "U", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case ends with the button still held, which would turn the next case's press into a
        // duplicate.
        Input::Reset();
        c.queue();
        EXPECT_EQ(Frames(static_cast<int>(c.expected.size()), [] { return Button(0); }), c.expected);
        // The expected list is also long enough to drain the queue, so no event is left over.
        EXPECT_EQ(Input::pendingEventCount(), 0u);
    }
}

TEST_F(InputTest, EventsAfterADeferredOneWaitInOrder) {
    // The press frame sees the press position, not where the pointer went after the release.
    Sim::MoveTo({1, 1});
    // The first frame takes the move to (1, 1) and the press. The release must wait for the next
    // frame, and the later move queues behind it, which leaves two events pending.
    Sim::Tap({30, 40});
    Sim::MoveTo({300, 400});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    EXPECT_EQ(Input::pendingEventCount(), 2u);
    // The release and the move touch different state, so this one frame applies both.
    Step();
    EXPECT_EQ(Button(0), "U");
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
}

TEST_F(InputTest, EventsQueuedDuringAFrameApplyInTheNextOne) {
    Step();
    Sim::Press({7, 8});
    // Queuing alone changes nothing. Code running within a frame sees the same input from start to
    // finish.
    EXPECT_EQ(Button(0), "-");
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    Step();
    EXPECT_EQ(Button(0), "DH");
}

TEST_F(InputTest, WheelSumsWithinAFrameAndClears) {
    Sim::Scroll({0, 1});
    Sim::Scroll({0.5f, 2});
    Step();
    // Both axes add up separately: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, KeysAndTheBackKey) {
    struct Case {
        KeyCode key;
        bool back;
        std::string typed;
    };
    // Enter and Backspace show up in the typed text as control characters, while a letter key
    // types nothing by itself, since letters arrive as separate text events.
    const Case cases[] = {
        {KeyCode::Escape, true, ""},
        {KeyCode::Return, false, "\n"},
        {KeyCode::KeypadEnter, false, "\n"},
        {KeyCode::Backspace, false, "\b"},
        {KeyCode::A, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Sim::KeyDown(c.key);
        Step();
        EXPECT_EQ(Key(c.key), "DH");
        EXPECT_EQ(Input::backKeyDown(), c.back);
        EXPECT_TRUE(Input::anyKeyDown());
        EXPECT_EQ(Input::inputString(), c.typed);
        Step();
        EXPECT_EQ(Key(c.key), "H");
        EXPECT_FALSE(Input::backKeyDown());
        EXPECT_FALSE(Input::anyKeyDown());
        EXPECT_EQ(Input::inputString(), "");
        Sim::KeyUp(c.key);
        Step();
        EXPECT_EQ(Key(c.key), "U");
        EXPECT_FALSE(Input::anyKey());
    }
    // A press within one frame is not lost either.
    Sim::KeyPress(KeyCode::Escape);
    // Press and release were queued together, yet the press gets a frame of its own, and the back
    // key is reported in that frame only.
    EXPECT_EQ(Frames(3, [] { return Key(KeyCode::Escape) + (Input::backKeyDown() ? "!" : ""); }),
              (Seen{"DH!", "U", "-"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, TypedTextIsPerFrame) {
    Sim::Type("h\xC3\xA9");
    Sim::Type("!");
    // Backspace joins the string behind the typed text, in queue order, so a reader can replay the
    // edits correctly.
    Sim::KeyPress(KeyCode::Backspace);
    Step();
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9!\b");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TwoFingersWithPhasesAndDeltas) {
    Sim::TouchDown(1, {100, 100});
    Sim::TouchDown(2, {300, 100});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // A new touch has no earlier position to differ from, so its delta starts at zero.
    for (const Touch& t : Input::touches()) {
        EXPECT_EQ(t.phase, TouchPhase::Began);
        EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    }

    // Two moves in one frame add up; the other finger stays put.
    Sim::TouchMove(1, {110, 100});
    Sim::TouchMove(1, {120, 130});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 130));
    // The delta runs from the last frame's position, (100, 100) to (120, 130), so it covers both
    // moves and not just the second.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 30));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The first finger lifts (with a last move), the second is cancelled by the system.
    Sim::TouchUp(1, {125, 130});
    Sim::TouchCancel(2, {300, 100});
    Step();
    // Lifted and cancelled fingers stay in the list for one more frame, so that their final phase
    // can be read, and are gone in the next.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The lift carries its own position, so the last 5 pixels of movement count in the frame that
    // ends the touch.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerThatTouchesAndLiftsBetweenFramesBeginsThenEnds) {
    Sim::TouchTap(4, {50, 60});
    Sim::TouchTap(4, {50, 60});  // the same finger id again at once
    Seen phases = Frames(5, [] {
        // The count is checked first, because the last frame has no touch to read.
        if (Input::touchCount() == 0) return std::string("none");
        const Touch& t = Input::GetTouch(0);
        return std::string(t.phase == TouchPhase::Began   ? "began"
                           : t.phase == TouchPhase::Ended ? "ended"
                                                          : "other") +
               std::to_string(t.tapCount);
    });
    // Two taps of one finger take four frames. The tap count rises to 2 with the second touch and
    // stays the same through its end.
    EXPECT_EQ(phases, (Seen{"began1", "ended1", "began2", "ended2", "none"}));
}

TEST_F(InputTest, TapCountNeedsQuickTapsAtOnePlace) {
    auto tapAt = [&](Vector2 p) {
        Sim::TouchTap(1, p);
        // The first Step shows the touch beginning, when the count is already known. The second
        // lets it end, so the next call starts with no finger down.
        Step();
        int count = Input::GetTouch(0).tapCount;
        Step();
        return count;
    };
    EXPECT_EQ(tapAt({100, 100}), 1);
    // A shift of 5 pixels still counts as the same place, while the 295 pixels below start again
    // at 1.
    EXPECT_EQ(tapAt({105, 100}), 2);
    EXPECT_EQ(tapAt({400, 100}), 1);  // too far
    Step(60);                         // a second later
    EXPECT_EQ(tapAt({400, 100}), 1);
}

TEST_F(InputTest, FirstFingerDrivesTheMouse) {
    Sim::TouchDown(7, {10, 10});
    Step();
    EXPECT_EQ(Button(0), "DH");
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));

    // A second finger neither moves the pointer nor presses again.
    Sim::TouchDown(8, {200, 200});
    Sim::TouchMove(8, {210, 200});
    Step();
    EXPECT_EQ(Button(0), "H");
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));

    Sim::TouchMove(7, {20, 15});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(20, 15, 0));

    // The first finger lifts: the button goes up, and the finger still down does not take over.
    Sim::TouchUp(7, {22, 15});
    Step();
    EXPECT_EQ(Button(0), "U");
    // Finger 8 is now the only one down, but the mouse stays at (22, 15), where finger 7 lifted.
    // Taking over would make the pointer jump across the screen.
    Sim::TouchMove(8, {250, 250});
    Step();
    EXPECT_EQ(Button(0), "-");
    EXPECT_EQ(Input::mousePosition(), Vector3(22, 15, 0));

    // Once the screen is clear, the next finger drives it again.
    Sim::TouchUp(8, {250, 250});
    Step();
    // Finger 8's lift was given a frame of its own above, so no touch is down when this one
    // begins.
    Sim::TouchDown(9, {70, 80});
    Step();
    EXPECT_EQ(Button(0), "DH");
    EXPECT_EQ(Input::mousePosition(), Vector3(70, 80, 0));
}

TEST_F(InputTest, TouchesLeaveTheMouseAloneWhenSimulationIsOff) {
    // Touches are still recorded with this off; only the mouse position and button stop following
    // them.
    Input::simulateMouseWithTouches = false;
    Sim::TouchDown(1, {10, 10});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Button(0), "-");
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    // Reset also restores this switch, so a test that turns it off does not affect the ones after
    // it.
    Input::Reset();
    EXPECT_TRUE(Input::simulateMouseWithTouches);
}

TEST_F(InputTest, StrayFingerEventsAndResetAreHarmless) {
    // Moves and lifts of a finger never seen touching (down before a reset, say) are dropped.
    Sim::TouchMove(3, {1, 1});
    Sim::TouchUp(3, {1, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Button(0), "-");

    Sim::Press({1, 1});
    Sim::KeyDown(KeyCode::Space);
    Step();
    // Still queued when Reset runs. Reset drops it together with the held button and key, and no
    // "U" frame is reported for either.
    Sim::Release({1, 1});
    Input::Reset();
    EXPECT_EQ(Input::pendingEventCount(), 0u);
    EXPECT_EQ(Button(0), "-");
    EXPECT_EQ(Key(KeyCode::Space), "-");
}

}  // namespace
