#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on (tabs, a choice among options). Without allowSwitchOff
// exactly one is on once the group has started: tapping the one that is on leaves it on, and if
// none is on at start the first one is switched on. Only toggles that are enabled on active objects
// take part.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    // Switches every toggle but `toggle` off, notifying them when `notify`.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Without allowSwitchOff: switches the first toggle on when none is, and keeps only the first
    // of several that are on.
    void EnsureValidState();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void Start() override;

private:
    friend class Toggle;
    bool AnyOtherOn(const Toggle* toggle) const;
    void Prune();
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
