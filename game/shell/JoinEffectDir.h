#pragma once

#include "engine/core/Vector3.h"

// The side a JoinEffect or NoJoinEffect slides in from and out to.
enum class JoinEffectDir {
    Left = 0,
    Right = 1,
    Bottom = 2,
    Top = 3,
    // Slides as Top does.
    LeftBottom = 4,
};

// The slides are laid out for a 1920 x 1080 reference; a screen relatively taller than that gets
// proportionally longer slides, and longer durations so their pace stays the same.
namespace JoinSlide {

inline constexpr float kReferenceWidth = 1920.f;
inline constexpr float kReferenceHeight = 1080.f;

// 1, or height / (0.5625 x width) on a screen taller than the reference's proportions.
inline float TimeScaleFor(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float ratio = kReferenceHeight / kReferenceWidth;
    return h > ratio * w && w > 0 ? h / (ratio * w) : 1.f;
}

// The off-screen local offset the scene slides from and to.
inline engine::Vector3 OffsetFor(JoinEffectDir direction, float timeScale) {
    switch (direction) {
        case JoinEffectDir::Left:
            return {-kReferenceWidth * timeScale, 0, 0};
        case JoinEffectDir::Right:
            return {kReferenceWidth * timeScale, 0, 0};
        case JoinEffectDir::Bottom:
            return {0, -kReferenceHeight * timeScale, 0};
        case JoinEffectDir::Top:
        case JoinEffectDir::LeftBottom:
            break;
    }
    return {0, kReferenceHeight * timeScale, 0};
}

}  // namespace JoinSlide
