#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "game/play/CameraMovement.h"

namespace vantor {

// Keeps the board camera still while its UI element is selected.
class TouchDragCamera : public engine::Behaviour, public engine::ui::ISelectHandler, public engine::ui::IDeselectHandler {
public:
    void OnSelect() override { CameraMovement::SetCameraPanning(false); }
    void OnDeselect() override { CameraMovement::SetCameraPanning(true); }
};

}  // namespace vantor
