#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of texels in the order Texture2D stores them (x from the left, y from the top row).
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelRect&) const = default;
};

// Resizes a region of a texture to `outWidth` x `outHeight` RGBA8 pixels (top row first), as a
// rasterizer would show it there: bilinear where it grows, the average of every texel covered
// where it shrinks. Colours are weighted by their alpha, so clear texels do not darken an edge,
// and nothing outside the region is read (a sprite packed in an atlas does not bleed its
// neighbours). An empty or out-of-range region gives transparent pixels.
std::vector<uint8_t> ResampleRegion(const Texture2D& source, TexelRect region, int outWidth, int outHeight);

}  // namespace engine
