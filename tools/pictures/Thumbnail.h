#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

struct Size {
    int width = 0, height = 0;
};

// The size of a picture's small copy: its shape kept, the longer side `side`.
Size ThumbnailSize(int width, int height, int side);

// RGBA8 pixels (top row first) scaled to outWidth × outHeight by area averaging: each new pixel
// is the mean of the source area it covers, partly covered pixels counting by the part they
// cover. Fine detail turns into its average colour instead of flickering into stray pixels, as
// sampling would leave it.
std::vector<uint8_t> AreaScaled(std::span<const uint8_t> rgba, int width, int height, int outWidth,
                                int outHeight);

}  // namespace pictures
