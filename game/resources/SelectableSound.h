#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace vantor {

// A button's companion: plays a click sound through the sound manager on every click, and shows
// `target` while an interactable button is held (a pressed look the button's tint cannot give).
class SelectableSound : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler {
public:
    // Shown while the button is held; optional.
    engine::Ref<engine::GameObject> target;
    std::string AudioClipFileName = "Audios/button.mp3";

    // Hides `target`: in Start, since the scene sets the fields after adding the component.
    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

private:
    // True without a button on this object.
    bool ButtonInteractable() const;
};

}  // namespace vantor
