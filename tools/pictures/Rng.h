#pragma once

#include <cstdint>
#include <string_view>

namespace pictures {

// A small generator owned by one painting, so pictures painted on different threads, in any order,
// come out the same on every build. (std distributions differ between standard libraries.)
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    // [0, n)
    int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    int Range(int lo, int hiInclusive) { return lo + Int(hiInclusive - lo + 1); }
    bool Chance(float p) { return Uniform() < p; }
    float Sign() { return Chance(0.5f) ? 1.0f : -1.0f; }
    // A child generator for one part of a picture, so adding draws to one part leaves the others alone.
    Rng Fork() { return Rng(Next()); }

    static uint64_t HashName(std::string_view text) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char ch : text) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    uint64_t state_;
};

}  // namespace pictures
