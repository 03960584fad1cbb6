/*
 * Builds a shuffled table from the seed, uses it to pick a gradient for each lattice point, and
 * blends the four corners around a position into smooth noise. Fbm and Ridged sum that noise over
 * several octaves. Only the constructor writes the table.
 */
#include "Noise.h"

#include <cmath>

namespace pictures {

namespace {

// Eight unit-ish directions, so the lattice has no favourite axis.
constexpr float kGx[8] = {1.0f, -1.0f, 0.0f, 0.0f, 0.7071f, -0.7071f, 0.7071f, -0.7071f};
// Pairs with kGx by index: entry 5 is (-0.7071, 0.7071).
constexpr float kGy[8] = {0.0f, 0.0f, 1.0f, -1.0f, 0.7071f, 0.7071f, -0.7071f, -0.7071f};

// Has zero slope and curvature at 0 and 1, so neighbouring cells join without creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

Noise::Noise(uint64_t seed) {
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<uint8_t>(i);
    // Fisher-Yates with a splitmix sequence: the same shuffle for the same seed everywhere.
    uint64_t state = seed;
    for (int i = 255; i > 0; --i) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        int j = static_cast<int>(z % static_cast<uint64_t>(i + 1));
        uint8_t t = perm_[i];
        perm_[i] = perm_[j];
        perm_[j] = t;
    }
    // The second copy lets Gradient add two values up to 255 without wrapping the index.
    for (int i = 0; i < 256; ++i) perm_[256 + i] = perm_[i];
}

float Noise::Gradient(int ix, int iy, float fx, float fy) const {
    unsigned h = perm_[perm_[ix & 255] + (iy & 255)] & 7u;
    return kGx[h] * fx + kGy[h] * fy;
}

float Noise::Sample(float x, float y) const {
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // The cast truncates towards zero, and this turns it into a floor: -0.3 gives cell -1 and fx
    // 0.7.
    ix -= x < static_cast<float>(ix);
    iy -= y < static_cast<float>(iy);
    float fx0 = static_cast<float>(ix), fy0 = static_cast<float>(iy);
    float fx = x - fx0, fy = y - fy0;
    float n00 = Gradient(ix, iy, fx, fy);
    float n10 = Gradient(ix + 1, iy, fx - 1.0f, fy);
    float n01 = Gradient(ix, iy + 1, fx, fy - 1.0f);
    float n11 = Gradient(ix + 1, iy + 1, fx - 1.0f, fy - 1.0f);
    float u = Fade(fx), v = Fade(fy);
    float a = n00 + (n10 - n00) * u;
    float b = n01 + (n11 - n01) * u;
    return 1.4f * (a + (b - a) * v);
}

// Dividing by the summed weights keeps the range independent of octaves, which must be at least 1.
float Noise::Fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Sample(x, y);
        norm += amp;
        amp *= gain;
        // A rotation between octaves keeps lattice lines from stacking up.
        float nx = 1.6f * x + 1.2f * y + 31.7f;
        // Both rows have length 2 (1.6² + 1.2² = 4), which doubles the frequency.
        float ny = -1.2f * x + 1.6f * y + 11.3f;
        x = nx;
        y = ny;
    }
    return sum / norm;
}

float Noise::Ridged(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Peaks at 1 where the noise is zero. Squaring narrows the crest: 0.5 becomes 0.25.
        float n = 1.0f - std::fabs(Sample(x, y));
        sum += amp * n * n;
        norm += amp;
        amp *= gain;
        float nx = 1.6f * x + 1.2f * y + 7.1f;
        float ny = -1.2f * x + 1.6f * y + 53.9f;
        x = nx;
        y = ny;
    }
    return sum / norm;
}

}  // namespace pictures
