#pragma once

namespace engine::tween {

// The classic easing curves. Each maps a normalised time 0..1 to a progress that starts at 0 and
// ends at exactly 1; Back and Elastic overshoot on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress at normalised time t; t is clamped to 0..1, and the ends are exact (0 and 1).
float EaseFunction(Ease ease, float t);

// "OutQuad" for Ease::OutQuad; "Unknown" for a value outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace engine::tween
