/*
 * Small float helpers for clamping, interpolation, tolerant comparison and angles in degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never falls below 1e-6: near 1000 it is
    // about 0.001, near zero 1e-6.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Angle wrapped into [0, 360).
inline float Repeat360(float deg) {
    float r = std::fmod(deg, 360.f);
    // fmod keeps the sign of its input, so -450 leaves -90, which becomes 270.
    return r < 0 ? r + 360.f : r;
}

}  // namespace engine::Mathf
