#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PieceMaskSet;

// The sprites of one size index packed into two atlases of the same layout: cell (x, y) sits in
// column x, row y counted from the bottom, so the atlas looks like the board.
struct MaskAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> mask;   // one byte a pixel, top row first: coverage (written as grey levels)
    std::vector<uint8_t> shade;  // RGBA8, top row first, straight alpha
    std::string layoutJson;

    // Builds every sprite of `set`, on `threads` threads (the result does not depend on it).
    static MaskAtlas Build(const PieceMaskSet& set, const std::string& maskPath, const std::string& shadePath,
                           unsigned threads);
};
