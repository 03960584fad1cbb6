#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace vantor {

// Picks one of two fixed view sizes by the screen's shape, and again whenever the screen changes.
class Camera2DHelper : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    int width_ = -1;
    int height_ = -1;
};

}  // namespace vantor
