#pragma once

#include "engine/core/Affine2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"

namespace engine {

// An orthographic camera looking down the z axis at its transform's x, y (and turned with it).
// Screen points are pixels with the origin at the lower left; z carries through.
class Camera : public Behaviour {
public:
    float orthographicSize = 5.f;  // half the visible height, in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // World to device pixels (origin top-left, y down), the space of draw commands.
    Affine2D worldToDevice() const;
    // What the camera sees, as a world-space rectangle (its bounds when turned).
    Rect worldViewRect() const;

    // The camera tagged "MainCamera", else the first enabled one; null when there is none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
