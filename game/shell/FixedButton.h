#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

// Tells whether the player is holding the pointer down on this object, for controls that act
// while held rather than on a click (hold to peek, hold to scroll). `Pressed` is true from the
// pointer going down on the object to its release (wherever the release lands), and false again
// when the object is switched off mid-press.
class FixedButton : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
public:
    bool Pressed = false;
    // Raised with the new state whenever `Pressed` changes.
    engine::Event<bool> onPressedChanged;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnDisable() override;

private:
    void SetPressed(bool pressed);
};
