#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"

// Lets the keyboard answer a dialog: when Return or the keypad's Enter is released, `bunTarget`
// is clicked, as if tapped. Only a button the player could tap now takes it: shown, interactable,
// and what a tap at its centre would reach (not under a popup stacked above it, not while its own
// popup opens or closes with its input off), so one key press never answers two dialogs.
class HandleKeyCode : public engine::Behaviour {
public:
    // Kept for scene assets that set it; the keys are always Return and keypad Enter.
    engine::KeyCode keyCode = engine::KeyCode::Return;
    // Set by the scene.
    engine::Ref<engine::ui::Button> bunTarget;

    void Update() override;

    // Whether a key would click `bunTarget` now.
    bool TargetTakesKeys() const;
};
