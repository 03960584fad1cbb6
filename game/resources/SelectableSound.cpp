/*
 * Reacts to the pointer on a button: a press shows `target` if the button is interactable, a
 * release hides it, and a click plays the sound.
 */
#include "game/resources/SelectableSound.h"

#include "engine/ui/Button.h"
#include "game/resources/AudioUtility.h"

namespace vantor {

void SelectableSound::Start() {
    if (target) target->SetActive(false);
}

bool SelectableSound::ButtonInteractable() const {
    const auto* button = GetComponent<engine::ui::Button>();
    return !button || button->IsInteractable();
}

void SelectableSound::OnPointerDown(engine::ui::PointerEventData& /*data*/) {
    if (target && ButtonInteractable()) target->SetActive(true);
}

void SelectableSound::OnPointerUp(engine::ui::PointerEventData& /*data*/) {
    // Not tied to ButtonInteractable, so `target` still goes away when the button is disabled
    // while held.
    if (target) target->SetActive(false);
}

void SelectableSound::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    AudioUtility::GetSound()->Play(AudioClipFileName);
}

}  // namespace vantor
