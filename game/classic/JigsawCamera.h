#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"

namespace engine {
class Camera;
}  // namespace engine

// Keeps a world rectangle in view: every frame the camera is centred on `view` and zoomed so the
// whole of it shows, whatever the window's shape.
class JigsawCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mCamera;  // set by the scene
    engine::Rect view{0, 0, 1080, 1920};

    void LateUpdate() override;
    // Centres and zooms the camera now.
    void Fit();
};
