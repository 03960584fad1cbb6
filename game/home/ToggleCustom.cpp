/*
 * Start settles which object is the off look, then value changes and the check in LateUpdate go
 * through one method that swaps the two looks.
 */
#include "game/home/ToggleCustom.h"

#include "engine/ui/Graphic.h"

void ToggleCustom::Start() {
    Toggle::Start();
    if (!deactiveObj && transform()->childCount() > 0) deactiveObj = transform()->GetChild(0)->gameObject();
    onValueChanged.AddListener(this, [this](bool on) { onValueChangedS(on); });
    // The listener hears only later changes, so the starting value is applied here.
    onValueChangedS(isOn());
}

void ToggleCustom::LateUpdate() {
    if (applied_ && shown_ != isOn()) onValueChangedS(isOn());
}

void ToggleCustom::onValueChangedS(bool on) {
    if (engine::ui::Graphic* check = graphic.Get()) check->gameObject()->SetActive(on);
    if (engine::GameObject* off = deactiveObj.Get()) off->SetActive(!on);
    shown_ = on;
    applied_ = true;
}
