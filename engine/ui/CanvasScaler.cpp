/*
 * Turns a screen size into a canvas scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.f;
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    // With reference 1080x1920, a 2160x1920 screen and m 0.5, the logs are 1 and 0, giving 2^0.5,
    // about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine::ui
