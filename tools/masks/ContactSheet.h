#pragma once

#include <cstdint>
#include <vector>

class PieceMaskSet;
struct MaskAtlas;

// A picture to judge the sprites of one size by: on the left the pieces of a test picture spread
// apart, each as picture x mask with its shading drawn over it the way the game draws it; on the
// right the same pieces in their places.
struct ContactSheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    static ContactSheet Render(const PieceMaskSet& set, const MaskAtlas& atlas);
};
