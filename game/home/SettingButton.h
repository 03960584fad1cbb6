#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class SelectImageScene;
class SettingPanel;
class TroppyPanel;

// The home screen's two round buttons: the settings and the trophies. Each slides its panel in over
// `target` and, from the panel's back button, `target` back in over the panel. Opened while the
// other panel shows, a panel slides in over that one instead, so only one is ever left open.
class SettingButton : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::ui::RectTransform> target;
    engine::Ref<SelectImageScene> selectImage;
    engine::Ref<engine::ui::Button> btnSetting;
    engine::Ref<engine::ui::Button> btnTRoppy;
    engine::Ref<SettingPanel> setting;
    engine::Ref<TroppyPanel> troppy;

    void showSetting();
    void showTropy();

    void Start() override;

private:
    // Slides `panel` in over target (over `other` when that one is showing), or target back in
    // over it.
    void Slide(engine::Behaviour* panel, engine::Behaviour* other, bool in);
};
