#include "game/home/SettingButton.h"

#include "game/home/SelectImageScene.h"
#include "game/home/SettingPanel.h"
#include "game/home/TroppyPanel.h"

void SettingButton::Start() {
    if (auto* b = btnSetting.Get()) b->onClick.AddListener(this, [this] { showSetting(); });
    if (auto* b = btnTRoppy.Get()) b->onClick.AddListener(this, [this] { showTropy(); });
}

void SettingButton::Slide(engine::Behaviour* panel, engine::Behaviour* other, bool in) {
    SelectImageScene* scene = selectImage.Get();
    engine::ui::RectTransform* home = target.Get();
    auto* rect = panel ? dynamic_cast<engine::ui::RectTransform*>(panel->transform()) : nullptr;
    if (!scene || !home || !rect) return;
    if (!in) {
        scene->showPanel(home, rect, -1);
        return;
    }
    // Shown already, or on its way: a second tap changes nothing.
    if (panel->gameObject()->activeSelf()) return;
    // Opened from the other panel, it slides over that one, which closes; back leads home.
    auto* otherRect = other ? dynamic_cast<engine::ui::RectTransform*>(other->transform()) : nullptr;
    const bool fromOther = otherRect && other->gameObject()->activeSelf();
    scene->showPanel(rect, fromOther ? otherRect : home, 1);
}

void SettingButton::showSetting() {
    SettingPanel* panel = setting.Get();
    if (!panel) return;
    const bool wasShown = panel->gameObject()->activeSelf();
    Slide(panel, troppy.Get(), true);
    if (wasShown) return;
    // The panel may outlive this button (and the other way round): each checks the other.
    engine::Ref<SettingButton> self(this);
    engine::Ref<SettingPanel> shown(panel);
    panel->OnShow([self, shown] {
        if (self && shown) self->Slide(shown.Get(), nullptr, false);
    });
}

void SettingButton::showTropy() {
    TroppyPanel* panel = troppy.Get();
    if (!panel) return;
    const bool wasShown = panel->gameObject()->activeSelf();
    Slide(panel, setting.Get(), true);
    if (wasShown) return;
    engine::Ref<SettingButton> self(this);
    engine::Ref<TroppyPanel> shown(panel);
    panel->OnShow([self, shown] {
        if (self && shown) self->Slide(shown.Get(), nullptr, false);
    });
}
