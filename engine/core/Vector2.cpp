/*
 * Measures the unsigned angle between two vectors in degrees, giving 0 when their lengths multiply
 * to almost nothing.
 */
#include "engine/core/Vector2.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine {

float Vector2::Angle(Vector2 a, Vector2 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    float c = std::clamp(Dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}

}  // namespace engine
