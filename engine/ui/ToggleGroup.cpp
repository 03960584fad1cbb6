/*
 * Holds the registered toggles and enforces how many of them may be on. Toggle::Set calls
 * NotifyToggleOn after storing its new value, and that calls Set(false) on the others, which does
 * not lead back here. The list holds Refs that can turn null, so queries test each entry and Prune
 * clears out the dead ones.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::Prune() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t || t->IsDestroying(); });
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    Prune();
    // Registering twice leaves one entry. The order of registration decides which toggle counts as
    // the first.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    Prune();
    // A snapshot: the calls below may change the list.
    std::vector<Ref<Toggle>> others = toggles_;
    for (auto& r : others) {
        Toggle* t = r.Get();
        if (!t || t == toggle || !t->isOn()) continue;
        t->Set(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

bool ToggleGroup::AnyOtherOn(const Toggle* toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [toggle](const Ref<Toggle>& t) { return t && t.Get() != toggle && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& t : toggles_)
        if (t && t->isOn()) on.push_back(t.Get());
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Toggle::Set refuses to switch off the last toggle that is on while this is false, so the
    // rule is lifted for the loop.
    allowSwitchOff = true;
    Prune();
    std::vector<Ref<Toggle>> all = toggles_;
    for (auto& t : all)
        if (t) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
    Prune();
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        if (Toggle* first = toggles_.front().Get()) first->SetIsOn(true);
    }
    // Collected only now, since SetIsOn above may have changed the values. With A off and B and C
    // on, B stays and C goes off.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace engine::ui
