#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    KeypadEnter,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F11,
    Plus,
    Minus,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
    Comma, Period, Slash, Equals,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One thing that happened to the input devices. Backends and tests queue these the same way
// (Input::Enqueue); positions are screen pixels with the origin at the lower left.
struct InputEvent {
    enum class Type { MouseMove, MouseDown, MouseUp, MouseWheel, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Text };
    Type type = Type::MouseMove;
    Vector2 position{};
    int button = 0;        // 0 left, 1 right, 2 middle
    Vector2 wheel{};       // scroll amount (y > 0 away from the user)
    long long fingerId = 0;
    KeyCode key = KeyCode::None;
    // KeyDown only: the system repeating a held key (text fields move and delete on repeats).
    bool repeat = false;
    std::string text;
};

}  // namespace engine
