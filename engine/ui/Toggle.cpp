/*
 * Keeps an on/off value in step with its group and its checkmark. Taps and both setters end in
 * Set, which checks the group's rule, stores the value, has the group switch the others off, then
 * updates the checkmark and notifies. Being listed in the group follows the enabled state:
 * OnEnable joins and OnDisable leaves, while group_ keeps the assignment.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle on in a group that must keep one on stays on.
    if (grouped && !on && !g->allowSwitchOff && !g->AnyOtherOn(this)) return;
    // Stored before the group is told: without allowSwitchOff the others can only switch off once
    // AnyOtherOn finds this one on.
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    ShowCheckmark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    group_ = group;
    if (!isActiveAndEnabled()) return;
    Register(group);
    if (group && isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::Register(ToggleGroup* group) {
    if (ToggleGroup* old = registeredIn_.Get(); old && old != group) old->UnregisterToggle(this);
    registeredIn_ = group;
    if (group) group->RegisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Register(group_.Get());
    ShowCheckmark();
}

void Toggle::OnDisable() {
    Register(nullptr);
    Selectable::OnDisable();
}

void Toggle::Start() { ShowCheckmark(); }

}  // namespace engine::ui
