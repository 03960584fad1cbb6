/*
 * Shrinks an RGBA picture by weighted averaging in two passes. One list of weighted source pixels
 * is built for each output column and row; the column lists narrow the source rows, and the row
 * lists then shorten that result. The values between the passes stay floats, so rounding to bytes
 * happens once, at the end. Sizes that are zero or negative give an empty result instead of an
 * error.
 */
#include "Thumbnail.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

struct Tap {
    int source;
    float weight;
};

// For each of `out` cells along an axis of `in` pixels: the source pixels it covers and how much
// of each, as fractions of the cell.
std::vector<std::vector<Tap>> Taps(int in, int out) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(out));
    // With in = 5 and out = 2 the scale is 2.5. Cell 0 covers 0 to 2.5 and takes pixels 0 and 1 at
    // 0.4 and pixel 2 at 0.2; cell 1 takes the other half of pixel 2. The weights of a cell add up
    // to 1, so brightness is kept.
    const double scale = static_cast<double>(in) / out;
    for (int i = 0; i < out; ++i) {
        const double from = i * scale, to = (i + 1) * scale;
        for (int s = static_cast<int>(std::floor(from)); s < std::min(in, static_cast<int>(std::ceil(to)));
             ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            if (covered > 0) taps[static_cast<size_t>(i)].push_back({s, static_cast<float>(covered / scale)});
        }
    }
    return taps;
}

}  // namespace

Size ThumbnailSize(int width, int height, int side) {
    if (width <= 0 || height <= 0 || side <= 0) return {};
    // 1200 × 800 with side 300 gives 300 × 200. The floor of 1 matters for very long pictures,
    // whose short side could round to 0, a size AreaScaled refuses.
    if (width >= height)
        return {side, std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * height / width)))};
    return {std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * width / height))), side};
}

std::vector<uint8_t> AreaScaled(std::span<const uint8_t> rgba, int width, int height, int outWidth,
                                int outHeight) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    const auto across = Taps(width, outWidth), down = Taps(height, outHeight);
    // Rows first: every source row shrunk to the new width, then columns down to the new height.
    std::vector<float> rows(static_cast<size_t>(outWidth) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        float* dst = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(outWidth) * 4;
        for (int x = 0; x < outWidth; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& t : across[static_cast<size_t>(x)])
                for (int c = 0; c < 4; ++c) sum[c] += t.weight * src[static_cast<size_t>(t.source) * 4 + c];
            std::copy(sum, sum + 4, dst + static_cast<size_t>(x) * 4);
        }
    }
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
    const size_t stride = static_cast<size_t>(outWidth) * 4;
    for (int y = 0; y < outHeight; ++y) {
        uint8_t* dst = out.data() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; ++i) {
            float sum = 0;
            for (const Tap& t : down[static_cast<size_t>(y)])
                sum += t.weight * rows[static_cast<size_t>(t.source) * stride + i];
            dst[i] = static_cast<uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return out;
}

}  // namespace pictures
