#include "engine/render/MaterialEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

namespace {

struct PixelRect {
    int x0, y0, x1, y1;  // texture pixels, lower-left origin, x1/y1 exclusive
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

PixelRect Clip(const Texture2D& src, Rect r) {
    auto lo = [](float v, int limit) {
        return std::isfinite(v) ? std::clamp(static_cast<int>(std::floor(v)), 0, limit) : 0;
    };
    auto hi = [](float v, int limit) {
        return std::isfinite(v) ? std::clamp(static_cast<int>(std::ceil(v)), 0, limit) : limit;
    };
    PixelRect p{lo(r.xMin(), src.width()), lo(r.yMin(), src.height()), hi(r.xMax(), src.width()),
                hi(r.yMax(), src.height())};
    p.x1 = std::max(p.x1, p.x0);
    p.y1 = std::max(p.y1, p.y0);
    return p;
}

// Copies the rectangle into `dst` (already sized), row by row; both buffers are top row first.
void CopyRect(const Texture2D& src, PixelRect r, Texture2D& dst) {
    const size_t rowBytes = static_cast<size_t>(r.width()) * 4;
    // A mask or a shading sprite is widened to RGBA first (effects work on full colour).
    std::vector<uint8_t> widened;
    if (src.format() != TextureFormat::RGBA32) widened = src.ToRGBA32();
    const std::span<const uint8_t> in = src.format() == TextureFormat::RGBA32 ? src.data() : widened;
    auto out = dst.mutableData();
    for (int row = 0; row < r.height(); ++row) {
        const size_t srcRow = static_cast<size_t>(src.height() - r.y1 + row);
        std::memcpy(&out[row * rowBytes], &in[(srcRow * src.width() + r.x0) * 4], rowBytes);
    }
}

void Grey(Texture2D& t) {
    // Rec. 709 weights in 16-bit fixed point; they sum to exactly 65536, so white stays white.
    constexpr uint32_t kR = 13933, kG = 46871, kB = 4732;
    auto px = t.mutableData();
    for (size_t i = 0; i < px.size(); i += 4) {
        const uint32_t y = (kR * px[i] + kG * px[i + 1] + kB * px[i + 2] + 32768) >> 16;
        px[i] = px[i + 1] = px[i + 2] = static_cast<uint8_t>(y);
    }
}

// One box pass along rows (step 4 between neighbours) or columns, edges extended. Channels are
// interleaved: 4 uint32 per pixel, alpha-weighted colour and alpha on the same 0..65025 scale.
// Division by the window is a multiply by a 32-bit reciprocal.
void BoxRows(const std::vector<uint32_t>& in, std::vector<uint32_t>& out, int w, int h, int radius) {
    const uint64_t window = 2ull * radius + 1;
    const uint64_t inv = ((1ull << 32) + window - 1) / window;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &in[static_cast<size_t>(y) * w * 4];
        uint32_t* dst = &out[static_cast<size_t>(y) * w * 4];
        uint64_t sum[4] = {0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
            const int x = std::clamp(k, 0, w - 1);
            for (int c = 0; c < 4; ++c) sum[c] += row[x * 4 + c];
        }
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<uint32_t>((sum[c] * inv) >> 32);
            const int add = std::min(x + radius + 1, w - 1);
            const int sub = std::max(x - radius, 0);
            for (int c = 0; c < 4; ++c) sum[c] += row[add * 4 + c] - uint64_t{row[sub * 4 + c]};
        }
    }
}

// The vertical pass keeps one running sum per column and slides whole rows, so memory is read in
// order rather than down the columns.
void BoxColumns(const std::vector<uint32_t>& in, std::vector<uint32_t>& out, int w, int h, int radius) {
    const uint64_t window = 2ull * radius + 1;
    const uint64_t inv = ((1ull << 32) + window - 1) / window;
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint64_t> sum(stride, 0);
    for (int k = -radius; k <= radius; ++k) {
        const uint32_t* row = &in[static_cast<size_t>(std::clamp(k, 0, h - 1)) * stride];
        for (size_t i = 0; i < stride; ++i) sum[i] += row[i];
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* dst = &out[static_cast<size_t>(y) * stride];
        for (size_t i = 0; i < stride; ++i) dst[i] = static_cast<uint32_t>((sum[i] * inv) >> 32);
        const uint32_t* add = &in[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * stride];
        const uint32_t* sub = &in[static_cast<size_t>(std::max(y - radius, 0)) * stride];
        for (size_t i = 0; i < stride; ++i) sum[i] += add[i] - uint64_t{sub[i]};
    }
}

uint8_t Posterize(uint32_t v) {
    constexpr uint32_t kSteps = 4;  // five levels: 0, 64, 128, 191, 255
    const uint32_t level = (v * kSteps + 127) / 255;
    return static_cast<uint8_t>((level * 255 + kSteps / 2) / kSteps);
}

void Mystery(Texture2D& t) {
    const int w = t.width(), h = t.height();
    if (w == 0 || h == 0) return;
    const int radius = std::max(1, static_cast<int>(std::lround(w / 30.0)));
    // A blur this wide leaves nothing a lower resolution would lose, so it runs on a picture
    // shrunk by `scale` (about 16x less work at 1200 px) and is enlarged bilinearly before the
    // posterize, which keeps the band edges smooth.
    const int scale = std::clamp(radius / 5, 1, 16);
    const int lw = (w + scale - 1) / scale, lh = (h + scale - 1) / scale;
    const int lowRadius = std::max(1, static_cast<int>(std::lround(static_cast<double>(radius) / scale)));
    auto px = t.mutableData();

    // Shrink: the mean of each scale x scale block, alpha-weighted (colour times alpha, and alpha
    // on the same 0..65025 scale) so transparent pixels lend no colour to their neighbours.
    std::vector<uint32_t> a(static_cast<size_t>(lw) * lh * 4, 0), b(a.size());
    std::vector<uint32_t> count(static_cast<size_t>(lw) * lh, 0);
    std::vector<uint32_t> cellOf(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) cellOf[static_cast<size_t>(x)] = static_cast<uint32_t>(x / scale);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &px[static_cast<size_t>(y) * w * 4];
        const size_t lowRow = static_cast<size_t>(y / scale) * lw;
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = row[x * 4 + 3];
            const size_t index = lowRow + cellOf[static_cast<size_t>(x)];
            uint32_t* cell = &a[index * 4];
            cell[0] += row[x * 4] * alpha;
            cell[1] += row[x * 4 + 1] * alpha;
            cell[2] += row[x * 4 + 2] * alpha;
            cell[3] += alpha * 255;
            ++count[index];
        }
    }
    for (size_t i = 0; i < count.size(); ++i)
        for (int c = 0; c < 4; ++c) a[i * 4 + c] = (a[i * 4 + c] + count[i] / 2) / count[i];

    // Three box passes approach a Gaussian closely enough that no blocky edges show.
    for (int pass = 0; pass < 3; ++pass) {
        BoxRows(a, b, lw, lh, lowRadius);
        BoxColumns(b, a, lw, lh, lowRadius);
    }
    const std::vector<float> low(a.begin(), a.end());

    // Enlarge (low-resolution pixel centres at (i + 0.5) * scale), undo the alpha weighting,
    // posterize. Alpha is the picture's own: the shape of a piece must not change.
    struct Tap {
        int i0, i1;
        float t;
    };
    auto taps = [scale](int size, int lowSize) {
        std::vector<Tap> out(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) {
            const float f = std::clamp((i + 0.5f) / scale - 0.5f, 0.f, static_cast<float>(lowSize - 1));
            const int i0 = static_cast<int>(f);
            out[static_cast<size_t>(i)] = {i0, std::min(i0 + 1, lowSize - 1), f - i0};
        }
        return out;
    };
    const std::vector<Tap> xs = taps(w, lw), ys = taps(h, lh);
    uint8_t levels[256];
    for (uint32_t v = 0; v < 256; ++v) levels[v] = Posterize(v);
    for (int y = 0; y < h; ++y) {
        const Tap ty = ys[static_cast<size_t>(y)];
        const float* r0 = &low[static_cast<size_t>(ty.i0) * lw * 4];
        const float* r1 = &low[static_cast<size_t>(ty.i1) * lw * 4];
        uint8_t* out = &px[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const Tap tx = xs[static_cast<size_t>(x)];
            float v[4];
            for (int c = 0; c < 4; ++c) {
                const float top = r0[tx.i0 * 4 + c] + (r0[tx.i1 * 4 + c] - r0[tx.i0 * 4 + c]) * tx.t;
                const float bottom = r1[tx.i0 * 4 + c] + (r1[tx.i1 * 4 + c] - r1[tx.i0 * 4 + c]) * tx.t;
                v[c] = top + (bottom - top) * ty.t;
            }
            const float unweight = v[3] > 0.5f ? 255.f / v[3] : 0.f;
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] =
                    levels[static_cast<uint32_t>(std::clamp(v[c] * unweight + 0.5f, 0.f, 255.f))];
        }
    }
}

}  // namespace

void ApplyShaderEffect(ShaderKind shader, const Texture2D& src, Rect srcRect, Texture2D& dst) {
    const PixelRect r = Clip(src, srcRect);
    dst.Reinitialize(r.width(), r.height());
    CopyRect(src, r, dst);
    switch (shader) {
        case ShaderKind::Default:
            break;
        case ShaderKind::Grey:
            Grey(dst);
            break;
        case ShaderKind::Mystery:
            Mystery(dst);
            break;
    }
    dst.filterMode = src.filterMode;
    dst.Apply();
}

std::shared_ptr<Texture2D> ApplyShaderEffect(ShaderKind shader, const Texture2D& src, Rect srcRect) {
    auto dst = std::make_shared<Texture2D>(0, 0);
    ApplyShaderEffect(shader, src, srcRect, *dst);
    dst->name = src.name;
    return dst;
}

std::shared_ptr<Texture2D> ApplyShaderEffect(ShaderKind shader, const Texture2D& src) {
    return ApplyShaderEffect(shader, src,
                             Rect(0, 0, static_cast<float>(src.width()), static_cast<float>(src.height())));
}

}  // namespace engine
