/*
 * Converts between float colours and four-byte pixels: floats are clamped to 0..1 and rounded to
 * the nearest 1/255, so a byte colour survives the round trip unchanged.
 */
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

// 8-bit RGBA, the layout of texture pixels.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 From(Color c) {
        // Adding 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128, and
        // 1 gives 255.5, cut to 255.
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
