/*
 * Builds RGBA8 pixels from texture regions on the CPU, either resized or cut by a mask's alpha.
 * For resizing, ResampleRegion checks the region, has AxisTaps list the texels and weights for
 * columns and rows separately, then picks the Resample instance for the texture's format, which
 * multiplies the two weights for each texel pair. CutThroughMask involves no scaling and uses
 * integer arithmetic throughout. Both start from a zeroed buffer, so a pixel they skip stays
 * transparent black.
 */
#include "engine/render/ImageResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The texels one output pixel reads along one axis, with their weights (summing to 1).
struct Taps {
    // Output pixel o owns the entries from first[o] to first[o] + count[o] - 1 of the two arrays
    // below.
    std::vector<int> first, count;
    // Absolute texel coordinates in the texture, with the region's start already added.
    std::vector<int> index;
    std::vector<float> weight;
};

// Needs a positive length and out, which ResampleRegion checks before calling.
Taps AxisTaps(int start, int length, int out) {
    Taps t;
    t.first.reserve(static_cast<size_t>(out));
    t.count.reserve(static_cast<size_t>(out));
    // Texels per output pixel: below 1 the region grows, above 1 it shrinks.
    const float scale = static_cast<float>(length) / static_cast<float>(out);
    const int last = start + length - 1;
    for (int o = 0; o < out; ++o) {
        t.first.push_back(static_cast<int>(t.index.size()));
        // Two texels grown to four from start 0: scale is 0.5 and the sample positions are -0.25,
        // 0.25, 0.75 and 1.25. The clamp moves the outer two to 0 and 1, so no neighbour of the
        // region is read; the second pixel takes 0.75 of texel 0 and 0.25 of texel 1.
        if (scale <= 1.f) {
            // Growing (or 1:1): bilinear between the two nearest texel centres.
            const float c = std::clamp(start + (o + 0.5f) * scale - 0.5f, static_cast<float>(start),
                                       static_cast<float>(last));
            const int i0 = static_cast<int>(std::floor(c));
            const float f = c - static_cast<float>(i0);
            t.index.push_back(i0);
            t.weight.push_back(1.f - f);
            // A sample exactly on a texel centre needs one tap only, so at 1:1 each pixel reads
            // just its own texel.
            if (f > 0.f && i0 < last) {
                t.index.push_back(i0 + 1);
                t.weight.push_back(f);
            }
        } else {
            // Shrinking: every texel under the pixel's footprint, by how much of it is covered.
            const float a = start + o * scale, b = start + (o + 1) * scale;
            // Three texels shrunk to two: scale is 1.5, and the first pixel spans 0 to 1.5. It
            // covers texel 0 fully and texel 1 by half, giving weights 2/3 and 1/3. The max and
            // min keep rounding in a or b from stepping outside the region.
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

namespace {

// Red, green, blue and alpha of the texel at `p`, whatever the texture keeps of them.
template <TextureFormat F>
inline void Fetch(const uint8_t* p, float& r, float& g, float& b, float& a) {
    // Alpha8 stores no colour, so its texels count as white.
    if constexpr (F == TextureFormat::Alpha8) {
        r = g = b = 255.f;
        a = p[0];
    } else if constexpr (F == TextureFormat::GreyAlpha16) {
        r = g = b = p[0];
        a = p[1];
    } else {
        r = p[0], g = p[1], b = p[2], a = p[3];
    }
}

// The format is a template parameter so that bpp and the choice in Fetch are settled at compile
// time, outside the per-texel loop. `dst` must hold outWidth * outHeight * 4 zeroed bytes.
template <TextureFormat F>
void Resample(const Texture2D& source, const Taps& cols, const Taps& rows, int outWidth, int outHeight,
              uint8_t* dst) {
    constexpr size_t bpp = static_cast<size_t>(BytesPerPixel(F));
    const uint8_t* src = source.data().data();
    const size_t stride = static_cast<size_t>(source.width()) * bpp;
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
                    float pr, pg, pb, pa;
                    Fetch<F>(row + static_cast<size_t>(cols.index[static_cast<size_t>(c0 + i)]) * bpp, pr, pg,
                             pb, pa);
                    // Alpha is part of the weight, and the sum of weights becomes the output
                    // alpha. A red of 200 at full alpha averaged equally with a clear texel gives
                    // a = 127.5 and r / a = 200: the colour stays, and alpha rounds to 128.
                    const float w = wy * cols.weight[static_cast<size_t>(c0 + i)] * pa;
                    r += w * pr;
                    g += w * pg;
                    b += w * pb;
                    a += w;
                }
            }
            // Avoids dividing by zero; the pixel keeps its zeros, and the loop header still
            // advances dst.
            if (a <= 0.f) continue;
            // Adding 0.5 rounds to nearest, since the cast truncates; the min stops a float sum
            // slightly over 255 from overflowing the byte.
            dst[0] = static_cast<uint8_t>(std::min(255.f, r / a + 0.5f));
            dst[1] = static_cast<uint8_t>(std::min(255.f, g / a + 0.5f));
            dst[2] = static_cast<uint8_t>(std::min(255.f, b / a + 0.5f));
            dst[3] = static_cast<uint8_t>(std::min(255.f, a + 0.5f));
        }
    }
}

}  // namespace

std::vector<uint8_t> ResampleRegion(const Texture2D& source, TexelRect region, int outWidth, int outHeight) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge counts.
    std::vector<uint8_t> out(
        static_cast<size_t>(std::max(0, outWidth)) * static_cast<size_t>(std::max(0, outHeight)) * 4, 0);
    const int W = source.width(), H = source.height();
    // A region partly outside the texture is not clipped: the whole result stays transparent, at
    // the size asked for.
    if (outWidth <= 0 || outHeight <= 0 || region.width <= 0 || region.height <= 0 || region.x < 0 ||
        region.y < 0 || region.x + region.width > W || region.y + region.height > H)
        return out;
    const Taps cols = AxisTaps(region.x, region.width, outWidth);
    const Taps rows = AxisTaps(region.y, region.height, outHeight);
    switch (source.format()) {
        case TextureFormat::Alpha8:
            Resample<TextureFormat::Alpha8>(source, cols, rows, outWidth, outHeight, out.data());
            break;
        case TextureFormat::GreyAlpha16:
            Resample<TextureFormat::GreyAlpha16>(source, cols, rows, outWidth, outHeight, out.data());
            break;
        case TextureFormat::RGBA32:
            Resample<TextureFormat::RGBA32>(source, cols, rows, outWidth, outHeight, out.data());
            break;
    }
    return out;
}

std::vector<uint8_t> CutThroughMask(const Texture2D& source, TexelRect region, const Texture2D& mask,
                                    int maskX, int maskY) {
    const int w = std::max(0, region.width), h = std::max(0, region.height);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const int sw = source.width(), sh = source.height(), mw = mask.width(), mh = mask.height();
    // Small formats are read in place; a source that is not RGBA is widened once.
    std::vector<uint8_t> widened;
    // The mask needs no widening, because only its alpha byte is read, found through mbpp and
    // malpha.
    if (source.format() != TextureFormat::RGBA32) widened = source.ToRGBA32();
    const uint8_t* src = widened.empty() ? source.data().data() : widened.data();
    const uint8_t* msk = mask.data().data();
    const size_t mbpp = static_cast<size_t>(mask.bytesPerPixel());
    const size_t malpha = static_cast<size_t>(AlphaOffset(mask.format()));
    for (int j = 0; j < h; ++j) {
        const int sy = region.y + j, my = maskY + j;
        // Rows outside either texture are skipped before any row pointer is formed; columns get
        // the same test below.
        if (sy < 0 || sy >= sh || my < 0 || my >= mh) continue;
        const uint8_t* srcRow = src + static_cast<size_t>(sy) * static_cast<size_t>(sw) * 4;
        const uint8_t* maskRow = msk + static_cast<size_t>(my) * static_cast<size_t>(mw) * mbpp;
        uint8_t* dst = out.data() + static_cast<size_t>(j) * static_cast<size_t>(w) * 4;
        for (int i = 0; i < w; ++i) {
            const int sx = region.x + i, mx = maskX + i;
            if (sx < 0 || sx >= sw || mx < 0 || mx >= mw) continue;
            const uint8_t* p = srcRow + static_cast<size_t>(sx) * 4;
            // Adding 127 rounds the division to nearest: 200 * 100 gives 20127 / 255 = 78. Where
            // one alpha is 255 the other comes through unchanged.
            const unsigned a =
                (static_cast<unsigned>(p[3]) * maskRow[static_cast<size_t>(mx) * mbpp + malpha] + 127) / 255;
            // Also reached when a small product rounds to 0, so such a pixel keeps no colour
            // either.
            if (a == 0) continue;
            uint8_t* d = dst + static_cast<size_t>(i) * 4;
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
            d[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

}  // namespace engine
