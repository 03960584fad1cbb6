#include "game/shell/HandleKeyCode.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

namespace ui = engine::ui;
using engine::Input;
using engine::KeyCode;

void HandleKeyCode::Update() {
    if (!Input::GetKeyUp(KeyCode::Return) && !Input::GetKeyUp(KeyCode::KeypadEnter)) return;
    if (!TargetTakesKeys()) return;
    bunTarget->onClick.Invoke();
}

bool HandleKeyCode::TargetTakesKeys() const {
    ui::Button* button = bunTarget.Get();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    const ui::RectTransform* rt = ui::RectOf(button);
    if (!rt) return false;
    // A tap at the button's centre would reach it: nothing of another screen lies over it, and
    // its own screen takes taps (a popup's input is off while it opens or closes).
    const auto hits = ui::EventSystem::RaycastAll(rt->worldRect().center());
    return !hits.empty() && hits.front().gameObject->transform()->IsChildOf(button->transform());
}
