#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

// A toggle with two looks: its graphic (the "on" look) is shown while it is on, `deactiveObj`
// (the "off" look) while it is off. Used for the switches of the settings panel.
class ToggleCustom : public engine::ui::Toggle {
public:
    // Set by the scene; the toggle's first child when not set.
    engine::Ref<engine::GameObject> deactiveObj;

    void onValueChangedS(bool isOn);

    void Start() override;
    void LateUpdate() override;

private:
    // SetIsOnWithoutNotify tells no one, so the look also follows the value once a frame.
    bool shown_ = false;
    bool applied_ = false;
};
