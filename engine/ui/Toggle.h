#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off control: a tap flips it. Its checkmark graphic is shown exactly while it is on. In a
// group, switching one on switches the others off (see ToggleGroup).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The checkmark.
    Ref<Graphic> graphic;
    // Called with the new value whenever it changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Changes the value (and the group's other toggles) without calling any onValueChanged.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joins `group` (null leaves); joining while on switches the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheckmark();
    // Joins or leaves the group's list without touching the value.
    void Register(ToggleGroup* group);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredIn_;
};

}  // namespace engine::ui
