#pragma once

#include <span>
#include <vector>

#include "engine/core/Vector2.h"

// How much of each pixel of a grid a shape covers, 0..1. Pixel (x, y) counts from the lower left.
struct CoverageMap {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // row-major, bottom row first

    float At(int x, int y) const {
        return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Anti-aliased fill of a closed polygon (nonzero rule, either orientation). Each pixel row is cut
// into SubScanlines horizontal lines and the span a line spends inside the polygon is added with
// its exact horizontal extent. Two polygons that share an edge cover complementary parts of the
// pixels along it, so neighbouring pieces add up to one.
class PieceMaskRasterizer {
public:
    static constexpr int SubScanlines = 16;

    // Pixel (i, j) of the result is the unit square whose lower-left corner is origin + (i, j), in
    // the polygon's coordinates.
    static CoverageMap Rasterize(std::span<const engine::Vector2> polygon, engine::Vector2 origin, int width,
                                 int height);
};
