#pragma once

#include "engine/input/InputEvent.h"

// The one rule every screen's shortcut keys follow: they stay quiet while a text field takes
// typed text (the letters are text then) and while Control or Alt is held (those chords belong
// to the text fields and the system), so a key never does two things at once.
class KeyShortcuts {
public:
    static bool Allowed();
    // `key` went down this frame and shortcuts may act.
    static bool Pressed(engine::KeyCode key);
};
