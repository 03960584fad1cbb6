#pragma once

#include "engine/core/Behaviour.h"

// One button of the theme picker. Its second child is the selection mark: each time the button
// is enabled the mark shows exactly when the stored theme ("themID") is this button's theme. While
// the picker stays open the gameplay scene moves the mark itself.
class ThemeSelectedView : public engine::Behaviour {
public:
    // Set by the scene: the theme this button stands for.
    int themIndex = 0;

    void OnEnable() override;
};
