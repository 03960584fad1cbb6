#pragma once

#include <cstdint>

namespace pictures {

// Seeded gradient noise and its fractal sums. Values of Sample are about -1..1, smooth everywhere;
// Fbm sums octaves of it, each at twice the frequency and `gain` times the weight.
class Noise {
public:
    explicit Noise(uint64_t seed);

    float Sample(float x, float y) const;
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;
    // Sharp crests where the noise crosses zero: mountain ridges, veins, caustics.
    float Ridged(float x, float y, int octaves, float gain = 0.5f) const;
    // One-dimensional profile: hill and ridge lines.
    float Line(float x, int octaves, float gain = 0.5f) const { return Fbm(x, 17.31f, octaves, gain); }

private:
    float Gradient(int ix, int iy, float fx, float fy) const;
    // A shuffled lattice: which gradient each lattice point gets (repeats every 256 units).
    uint8_t perm_[512];
};

}  // namespace pictures
