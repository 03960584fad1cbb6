#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// The one random source of the engine and the game, so a test can fix the seed.
class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive]: either end can come out.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();

    template <class T>
    static const T& Pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
    }

    static std::mt19937_64& Engine();
};

}  // namespace engine
