#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace engine {

// Queues the events a user would cause, through the same path as a backend. Positions are screen
// pixels from the lower left. Nothing changes until the next Input::ProcessFrame.
class InputSimulator {
public:
    static void MoveTo(Vector2 pos) { Send(Mouse(InputEvent::Type::MouseMove, pos, 0)); }
    static void Press(Vector2 pos, int button = 0) { Send(Mouse(InputEvent::Type::MouseDown, pos, button)); }
    static void Release(Vector2 pos, int button = 0) { Send(Mouse(InputEvent::Type::MouseUp, pos, button)); }
    // Down and up at once: the press shows in the next frame, the release in the one after.
    static void Tap(Vector2 pos, int button = 0) {
        Press(pos, button);
        Release(pos, button);
    }
    static void Scroll(Vector2 wheel) {
        InputEvent e;
        e.type = InputEvent::Type::MouseWheel;
        e.wheel = wheel;
        Send(e);
    }

    static void TouchDown(long long fingerId, Vector2 pos) {
        Send(Finger(InputEvent::Type::TouchDown, fingerId, pos));
    }
    static void TouchMove(long long fingerId, Vector2 pos) {
        Send(Finger(InputEvent::Type::TouchMove, fingerId, pos));
    }
    static void TouchUp(long long fingerId, Vector2 pos) {
        Send(Finger(InputEvent::Type::TouchUp, fingerId, pos));
    }
    static void TouchCancel(long long fingerId, Vector2 pos) {
        Send(Finger(InputEvent::Type::TouchCancel, fingerId, pos));
    }
    static void TouchTap(long long fingerId, Vector2 pos) {
        TouchDown(fingerId, pos);
        TouchUp(fingerId, pos);
    }

    static void KeyDown(KeyCode key) { Send(Keyboard(InputEvent::Type::KeyDown, key)); }
    static void KeyUp(KeyCode key) { Send(Keyboard(InputEvent::Type::KeyUp, key)); }
    static void KeyPress(KeyCode key) {
        KeyDown(key);
        KeyUp(key);
    }
    // The system repeating a key that is held down (send KeyDown first).
    static void KeyRepeat(KeyCode key) {
        InputEvent e = Keyboard(InputEvent::Type::KeyDown, key);
        e.repeat = true;
        Send(e);
    }
    // A key pressed while a modifier is held: Shortcut(KeyCode::LeftControl, KeyCode::V).
    static void Shortcut(KeyCode modifier, KeyCode key) {
        KeyDown(modifier);
        KeyPress(key);
        KeyUp(modifier);
    }
    static void Type(std::string text) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = std::move(text);
        Send(e);
    }

private:
    static void Send(const InputEvent& e) { Input::Enqueue(e); }
    static InputEvent Mouse(InputEvent::Type type, Vector2 pos, int button) {
        InputEvent e;
        e.type = type;
        e.position = pos;
        e.button = button;
        return e;
    }
    static InputEvent Finger(InputEvent::Type type, long long id, Vector2 pos) {
        InputEvent e;
        e.type = type;
        e.fingerId = id;
        e.position = pos;
        return e;
    }
    static InputEvent Keyboard(InputEvent::Type type, KeyCode key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
};

}  // namespace engine
