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

// A region of `source` seen through `mask`, texel for texel: output texel (i, j) is source texel
// (region.x + i, region.y + j) with its alpha times mask texel (maskX + i, maskY + j)'s, RGBA8, top
// row first (both in storage order: x from the left, y from the top row). Texels outside either
// texture, and those left with no alpha, are clear; the region may reach past the source's edges.
std::vector<uint8_t> CutThroughMask(const Texture2D& source, TexelRect region, const Texture2D& mask,
                                    int maskX, int maskY);

}  // namespace engine
