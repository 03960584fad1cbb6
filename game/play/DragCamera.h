#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"

namespace vantor {

// Drag-to-pan with inertia and pinch zoom for a camera. The engine has no physics, so the
// camera's "body" is a velocity of its own, integrated in fixed steps and damped by linearDrag.
class DragCamera : public engine::Behaviour {
public:
    static constexpr std::array<float, 6> kMinZoomBySizeIndex{1200, 1000, 800, 600, 500, 400};

    float minZoom = 1.f;
    float maxZoom = 20.f;
    float zoomMaxRelease = 0.3f;
    float orthoZoomSpeed = 1.f;
    float dragSpeed = 0.44f;
    bool invertMoveX = false;
    bool invertMoveY = false;
    float linearDrag = 1.f;
    engine::Vector2 velocity{};
    engine::Vector2 scrollDirection{};
    float scrollVelocity = 0.f;

    // Sets minZoom for a piece-size index (0..5); other values leave it alone.
    void init(int sizeIndex);

    void Update() override;
    void FixedUpdate() override;

private:
    engine::Camera* camera() const;
    bool releasing_ = false;
};

}  // namespace vantor
