/*
 * Paints sprites, pictures and text in software into a float RGB buffer. The sprite drawings go
 * through DrawWith, which samples the sprite for each covered pixel and hands the colour to a
 * callback; the callback tints or masks it and calls Put, the one place that blends into the
 * buffer. Later drawings cover earlier ones, so call order is layer order, and ToTexture copies
 * out the result.
 */
#include "game/scenes/skin/SheetCanvas.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Rect;
using engine::Sprite;

namespace {

// Texture pixel of a sheet offset along one axis of a sliced drawing; borders shrink together
// when they do not fit.
float Slice(float d, float size, float source, float b0, float b1, float k) {
    // With size 100, source 30, borders of 10 and k 1, offset 5 reads texel 5, offset 50 reads 10
    // + 40 * 10 / 80 = 15, and offset 95 reads 25.
    float e0 = b0 * k, e1 = b1 * k;
    if (e0 + e1 > size) {
        const float f = size / (e0 + e1);
        e0 *= f, e1 *= f;
    }
    if (d < e0) return d * b0 / std::max(e0, 1e-3f);
    if (d > size - e1) return source - (size - d) * b1 / std::max(e1, 1e-3f);
    return b0 + (d - e0) * (source - b0 - b1) / std::max(size - e0 - e1, 1e-3f);
}

}  // namespace

SheetCanvas::SheetCanvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 3, 0.f) {}

void SheetCanvas::Put(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
    // The buffer keeps no alpha, so only the incoming colour's alpha weighs the blend; 0.25 white
    // over black leaves 0.25.
    const float a = std::clamp(c.a, 0.f, 1.f);
    p[0] = c.r * a + p[0] * (1 - a), p[1] = c.g * a + p[1] * (1 - a), p[2] = c.b * a + p[2] * (1 - a);
}

void SheetCanvas::FillRect(Rect r, Color c) {
    // Both edges truncate the same way, so rectangles sharing an edge neither overlap nor leave a
    // gap.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) Put(x, y, c);
}

void SheetCanvas::Draw(const Sprite& sprite, Rect r, Color tint, bool sliced) {
    DrawWith(sprite, r, sliced, 1.f, [&](int x, int y, Color c) { Put(x, y, c * tint); });
}

void SheetCanvas::DrawSliced(const Sprite& sprite, Rect r, float borderScale, Color tint) {
    DrawWith(sprite, r, true, borderScale, [&](int x, int y, Color c) { Put(x, y, c * tint); });
}

void SheetCanvas::Masked(const Sprite& mask, Rect r, const std::function<Color(float u, float v)>& picture) {
    DrawWith(mask, r, true, 1.f, [&](int x, int y, Color m) {
        // u and v are taken at the pixel's centre and run from 0 to 1 from the lower left. Only
        // the mask's alpha counts, so its soft edges fade the picture out.
        Color c = picture((x + 0.5f - r.x) / r.width, (y + 0.5f - r.y) / r.height);
        c.a *= m.a;
        Put(x, y, c);
    });
}

float SheetCanvas::Text(const std::string& utf8, engine::TextStyle style, float x, float y, Color color) {
    auto t = engine::TextRasterizer::Render(style, utf8);
    if (!t) return 0;
    auto s = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
    // Whole-pixel placement at the texture's own size maps each texel to one sheet pixel, which
    // keeps the glyphs sharp.
    Draw(*s,
         Rect{std::round(x), std::round(y), static_cast<float>(t->width()), static_cast<float>(t->height())},
         color);
    return static_cast<float>(t->width());
}

void SheetCanvas::TextCentred(const std::string& utf8, engine::TextStyle style, float cx, float cy,
                              Color color) {
    auto t = engine::TextRasterizer::Render(style, utf8);
    if (!t) return;
    // The first rendering only supplies the size; Text renders again and rounds away any half
    // pixel.
    Text(utf8, style, cx - t->width() / 2.f, cy - t->height() / 2.f, color);
}

std::shared_ptr<engine::Texture2D> SheetCanvas::ToTexture() const {
    auto t = std::make_shared<engine::Texture2D>(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 3];
            t->SetPixel(x, y, Color{p[0], p[1], p[2], 1});
        }
    t->Apply();
    return t;
}

void SheetCanvas::DrawWith(const Sprite& sprite, Rect r, bool sliced, float borderScale,
                           const std::function<void(int, int, Color)>& put) {
    const engine::Texture2D& tex = *sprite.texture();
    const Rect s = sprite.rect();
    const auto& b = sprite.border;
    for (int y = static_cast<int>(std::floor(r.y)); y < static_cast<int>(std::ceil(r.yMax())); ++y)
        for (int x = static_cast<int>(std::floor(r.x)); x < static_cast<int>(std::ceil(r.xMax())); ++x) {
            const float dx = x + 0.5f - r.x, dy = y + 0.5f - r.y;
            // The loop bounds are rounded outwards, so pixels whose centre lies outside the
            // rectangle are dropped here.
            if (dx < 0 || dy < 0 || dx > r.width || dy > r.height) continue;
            float sx = dx * s.width / r.width, sy = dy * s.height / r.height;
            if (sliced && b.any()) {
                sx = Slice(dx, r.width, s.width, b.left, b.right, borderScale);
                // Bottom comes first because y grows upwards.
                sy = Slice(dy, r.height, s.height, b.bottom, b.top, borderScale);
            }
            put(x, y, tex.GetPixelBilinear((s.x + sx) / tex.width(), (s.y + sy) / tex.height()));
        }
}
