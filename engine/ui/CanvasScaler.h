#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

// Scales a screen-space canvas so layouts made for the reference resolution fit any screen:
// the scale is blended (logarithmically) between matching the width and matching the height.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
    float scaleFactor = 1.f;          // for ConstantPixelSize

    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine::ui
