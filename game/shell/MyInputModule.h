#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

// The game's event system: the engine's pointer handling unchanged, plus `currentFocus`, the
// object the player is pointing at.
class MyInputModule : public engine::ui::EventSystem {
public:
    // The object under the pointer as of this frame's input: under the first finger on the screen
    // while fingers are down, else under the mouse. Null when the pointer is over no UI (or has
    // just lifted off a touch screen), or while this event system is switched off.
    engine::GameObject* currentFocus() const;
};
