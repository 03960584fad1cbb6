#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

// A colour with channels in 0..1 (display values; pictures are mixed in the space they are shown in).
struct Rgb {
    float r = 0, g = 0, b = 0;

    constexpr Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    constexpr Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    constexpr Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
    constexpr Rgb operator*(Rgb o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb& operator+=(Rgb o) {
        r += o.r;
        g += o.g;
        b += o.b;
        return *this;
    }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline Rgb Mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

inline Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// Hue in turns (any real number), saturation and value in 0..1.
inline Rgb Hsv(float h, float s, float v) {
    h -= std::floor(h);
    float k[3] = {5.0f, 3.0f, 1.0f};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        float t = std::fmod(k[i] + h * 6.0f, 6.0f);
        out[i] = v - v * s * std::clamp(std::min(t, 4.0f - t), 0.0f, 1.0f);
    }
    return {out[0], out[1], out[2]};
}

// Brightness scaled and desaturated towards grey: shading without a hue shift.
inline Rgb Shade(Rgb c, float k) {
    return c * k;
}

inline Rgb Saturate(Rgb c, float s) {
    float l = c.Luma();
    return Rgb{l, l, l} + (c - Rgb{l, l, l}) * s;
}

// Smooth colour ramps: a + b * cos(2π (c t + d)), per channel.
struct CosinePalette {
    Rgb a, b, c, d;
    Rgb operator()(float t) const {
        constexpr float kTau = 6.2831853f;
        return {a.r + b.r * std::cos(kTau * (c.r * t + d.r)), a.g + b.g * std::cos(kTau * (c.g * t + d.g)),
                a.b + b.b * std::cos(kTau * (c.b * t + d.b))};
    }
};

inline float Smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace pictures
