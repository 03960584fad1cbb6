#include "game/home/SettingButton.h"

#include "game/home/SelectImageScene.h"
#include "game/home/SettingPanel.h"
#include "game/home/TroppyPanel.h"

void SettingButton::Start() {
    if (auto* b = btnSetting.Get()) b->onClick.AddListener(this, [this] { showSetting(); });
    if (auto* b = btnTRoppy.Get()) b->onClick.AddListener(this, [this] { showTropy(); });
}

void SettingButton::Slide(engine::Behaviour* panel, bool in) {
    SelectImageScene* scene = selectImage.Get();
    engine::ui::RectTransform* home = target.Get();
    auto* rect = panel ? dynamic_cast<engine::ui::RectTransform*>(panel->transform()) : nullptr;
    if (!scene || !home || !rect) return;
    if (in)
        scene->showPanel(rect, home, 1);
    else
        scene->showPanel(home, rect, -1);
}

void SettingButton::showSetting() {
    SettingPanel* panel = setting.Get();
    if (!panel) return;
    Slide(panel, true);
    // The panel may outlive this button (and the other way round): each checks the other.
    engine::Ref<SettingButton> self(this);
    engine::Ref<SettingPanel> shown(panel);
    panel->OnShow([self, shown] {
        if (self && shown) self->Slide(shown.Get(), false);
    });
}

void SettingButton::showTropy() {
    TroppyPanel* panel = troppy.Get();
    if (!panel) return;
    Slide(panel, true);
    engine::Ref<SettingButton> self(this);
    engine::Ref<TroppyPanel> shown(panel);
    panel->OnShow([self, shown] {
        if (self && shown) self->Slide(shown.Get(), false);
    });
}
