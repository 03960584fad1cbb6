#include "engine/render/ImageResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The texels one output pixel reads along one axis, with their weights (summing to 1).
struct Taps {
    std::vector<int> first, count;
    std::vector<int> index;
    std::vector<float> weight;
};

Taps AxisTaps(int start, int length, int out) {
    Taps t;
    t.first.reserve(static_cast<size_t>(out));
    t.count.reserve(static_cast<size_t>(out));
    const float scale = static_cast<float>(length) / static_cast<float>(out);
    const int last = start + length - 1;
    for (int o = 0; o < out; ++o) {
        t.first.push_back(static_cast<int>(t.index.size()));
        if (scale <= 1.f) {
            // Growing (or 1:1): bilinear between the two nearest texel centres.
            const float c = std::clamp(start + (o + 0.5f) * scale - 0.5f, static_cast<float>(start),
                                       static_cast<float>(last));
            const int i0 = static_cast<int>(std::floor(c));
            const float f = c - static_cast<float>(i0);
            t.index.push_back(i0);
            t.weight.push_back(1.f - f);
            if (f > 0.f && i0 < last) {
                t.index.push_back(i0 + 1);
                t.weight.push_back(f);
            }
        } else {
            // Shrinking: every texel under the pixel's footprint, by how much of it is covered.
            const float a = start + o * scale, b = start + (o + 1) * scale;
            const int i0 = std::max(start, static_cast<int>(std::floor(a)));
            const int i1 = std::min(last, static_cast<int>(std::ceil(b)) - 1);
            for (int i = i0; i <= i1; ++i) {
                const float cover = std::min(b, i + 1.f) - std::max(a, static_cast<float>(i));
                if (cover <= 0.f) continue;
                t.index.push_back(i);
                t.weight.push_back(cover / scale);
            }
        }
        t.count.push_back(static_cast<int>(t.index.size()) - t.first.back());
    }
    return t;
}

}  // namespace

std::vector<uint8_t> ResampleRegion(const Texture2D& source, TexelRect region, int outWidth, int outHeight) {
    std::vector<uint8_t> out(
        static_cast<size_t>(std::max(0, outWidth)) * static_cast<size_t>(std::max(0, outHeight)) * 4, 0);
    const int W = source.width(), H = source.height();
    if (outWidth <= 0 || outHeight <= 0 || region.width <= 0 || region.height <= 0 || region.x < 0 ||
        region.y < 0 || region.x + region.width > W || region.y + region.height > H)
        return out;
    const Taps cols = AxisTaps(region.x, region.width, outWidth);
    const Taps rows = AxisTaps(region.y, region.height, outHeight);
    const uint8_t* src = source.data().data();
    const size_t stride = static_cast<size_t>(W) * 4;
    uint8_t* dst = out.data();
    for (int y = 0; y < outHeight; ++y) {
        const int r0 = rows.first[static_cast<size_t>(y)], rn = rows.count[static_cast<size_t>(y)];
        for (int x = 0; x < outWidth; ++x, dst += 4) {
            const int c0 = cols.first[static_cast<size_t>(x)], cn = cols.count[static_cast<size_t>(x)];
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < rn; ++j) {
                const uint8_t* row =
                    src + static_cast<size_t>(rows.index[static_cast<size_t>(r0 + j)]) * stride;
                const float wy = rows.weight[static_cast<size_t>(r0 + j)];
                for (int i = 0; i < cn; ++i) {
                    const uint8_t* p = row + static_cast<size_t>(cols.index[static_cast<size_t>(c0 + i)]) * 4;
                    const float w = wy * cols.weight[static_cast<size_t>(c0 + i)] * p[3];
                    r += w * p[0];
                    g += w * p[1];
                    b += w * p[2];
                    a += w;
                }
            }
            if (a <= 0.f) continue;
            dst[0] = static_cast<uint8_t>(std::min(255.f, r / a + 0.5f));
            dst[1] = static_cast<uint8_t>(std::min(255.f, g / a + 0.5f));
            dst[2] = static_cast<uint8_t>(std::min(255.f, b / a + 0.5f));
            dst[3] = static_cast<uint8_t>(std::min(255.f, a + 0.5f));
        }
    }
    return out;
}

}  // namespace engine
