#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// A key going down (a held key's repeats included) or typed text, as a text field reads them: in
// the order they happened, with the modifier keys held at that moment.
struct KeyStroke {
    KeyCode key = KeyCode::None;  // None for typed text
    std::string text;             // UTF-8, for typed text
    bool repeat = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The state of the mouse, the touch screen and the keyboard for the current frame.
//
// Backends (and tests, and self-play) queue raw events with Enqueue; ProcessFrame applies them at
// the start of each frame, so the state is the same for every reader during the frame. The
// "...Down" and "...Up" queries are true only in the frame the change happened.
//
// A press and release that both arrive between two frames are never folded together: the frame
// stops applying events at the first one that would undo a change it already made (a button or
// key going up after going down this frame, a finger lifting in the frame it touched down, and
// the reverse). That event and everything queued after it wait for the next frame, so a quick tap
// reads as down (and held) in one frame and up in the next, in the order it happened, and readers
// that test "down, else held, else up" see every step. A burst of many taps is spread over as
// many frames.
//
// Main thread only: backends pump their events on the main thread and nothing here locks.
class Input {
public:
    static constexpr int kMouseButtons = 5;  // left, right, middle, back, forward

    // When on, the first finger to touch an empty screen also moves the mouse and holds button
    // 0, as on a phone, so mouse-driven code works on a touch screen.
    static inline bool simulateMouseWithTouches = true;

    // Screen pixels, origin at the lower left; z is 0.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame (y > 0 away from the user).
    static Vector2 mouseScrollDelta();

    // Fingers in the order they touched down; a finger that ended stays for the frame it ended.
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / gone down this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8), with "\b" for each Backspace and "\n" for each Return or
    // keypad Enter press.
    static const std::string& inputString();
    // The device's back key (Escape on a keyboard) went down this frame.
    static bool backKeyDown();
    // This frame's key presses and typed text, in order.
    static const std::vector<KeyStroke>& keyStrokes();

    // Whether a text field is taking typed text, and where it is on the screen (screen pixels, origin
    // lower left). The window backend follows it: the system sends typed text only meanwhile, shows
    // its on-screen keyboard on a phone and puts its input-method window next to the field. Game
    // shortcuts on letter keys should stay quiet while it is on.
    static void StartTextInput(const Rect& screenArea);
    static void StopTextInput();
    static bool textInputActive();
    static Rect textInputArea();

    static void Enqueue(const InputEvent& event);
    // Applies the queued events; once per frame, before any game logic reads the state.
    static void ProcessFrame();
    // Forgets every queued event and all state, and restores the settings (for tests).
    static void Reset();
    static size_t pendingEventCount();
};

}  // namespace engine
