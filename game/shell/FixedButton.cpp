#include "game/shell/FixedButton.h"

void FixedButton::OnPointerDown(engine::ui::PointerEventData&) {
    SetPressed(true);
}

void FixedButton::OnPointerUp(engine::ui::PointerEventData&) {
    SetPressed(false);
}

void FixedButton::OnDisable() {
    // The release would go to a switched-off object and never arrive.
    SetPressed(false);
}

void FixedButton::SetPressed(bool pressed) {
    if (Pressed == pressed) return;
    Pressed = pressed;
    onPressedChanged.Invoke(pressed);
}
