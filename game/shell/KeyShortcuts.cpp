/*
 * Pressed combines a key-down poll with Allowed, which reads the input state afresh on each call;
 * Shift does not block a shortcut.
 */
#include "game/shell/KeyShortcuts.h"

#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;

bool KeyShortcuts::Allowed() {
    if (Input::textInputActive()) return false;
    for (KeyCode held : {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftAlt, KeyCode::RightAlt})
        if (Input::GetKey(held)) return false;
    return true;
}

bool KeyShortcuts::Pressed(KeyCode key) {
    return Input::GetKeyDown(key) && Allowed();
}
