#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

class Graphic;

// Clips everything under it by the alpha of the graphic on the same object (a rounded panel,
// say). The mask graphic itself is drawn only when showMaskGraphic is set.
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    Graphic* graphic() const;
};

}  // namespace engine::ui
