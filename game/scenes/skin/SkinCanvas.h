#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

// A float RGBA drawing surface for the generated skin: shapes given as signed distances
// (SkinShapes) are painted over each other, anti-aliased by their distance to the edge, then
// turned into an 8-bit texture. Pixel (0, 0) is the lower-left one, as in Texture2D; pixel
// centres sit at half-pixel coordinates.
class SkinCanvas {
public:
    SkinCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the shape with a colour per point (a gradient) over what is there.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint) {
        ForEachPixel([&](engine::Vector2 p, float* px) {
            const float coverage = std::clamp(0.5f - shape(p), 0.f, 1.f);
            if (coverage > 0) Over(px, paint(p), coverage);
        });
    }
    template <class Shape>
    void Fill(const Shape& shape, engine::Color color) {
        Fill(shape, [color](engine::Vector2) { return color; });
    }

    // A Gaussian-blurred copy of the shape (blur = its standard deviation in pixels), in
    // `color` at `color.a` strength. It fades out a few pixels before the canvas edge so no
    // shadow ends in a visible cut.
    template <class Shape>
    void Shadow(const Shape& shape, float blur, engine::Color color) {
        const float k = 1.f / (std::max(blur, 0.01f) * 1.41421356f);
        ForEachPixel([&](engine::Vector2 p, float* px) {
            const float coverage = 0.5f * std::erfc(shape(p) * k) * EdgeFade(p);
            if (coverage > 1.f / 1024) Over(px, color, coverage);
        });
    }

    // Shade cast on the inside of the shape by its own rim, as if the shape were a hole lit
    // from `offset`'s opposite side: a recessed track.
    template <class Shape>
    void InnerShadow(const Shape& shape, float blur, engine::Vector2 offset, engine::Color color) {
        const float k = 1.f / (std::max(blur, 0.01f) * 1.41421356f);
        ForEachPixel([&](engine::Vector2 p, float* px) {
            const float inside = std::clamp(0.5f - shape(p), 0.f, 1.f);
            if (inside <= 0) return;
            const float shade = 0.5f * std::erfc(-shape(p - offset) * k);
            Over(px, color, inside * shade);
        });
    }

    // Straight-alpha RGBA8. Fully transparent pixels take `fringe`'s colour, so bilinear
    // filtering at the shape's edge blends towards the shape's own colour and not towards black.
    std::shared_ptr<engine::Texture2D> ToTexture(const std::string& name, engine::Color fringe) const;

private:
    // Each pixel's colour depends on that pixel alone, so a large canvas paints in bands of rows
    // on several threads: the same pixels, in a fraction of the time (the textured boards and trays
    // are most of the start-up's painting).
    template <class Fn>
    void ForEachPixel(const Fn& fn) {
        auto rows = [&](int from, int to) {
            float* px = pixels_.data() + static_cast<size_t>(from) * static_cast<size_t>(width_) * 4;
            for (int y = from; y < to; ++y)
                for (int x = 0; x < width_; ++x, px += 4)
                    fn(engine::Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, px);
        };
        const int bands = Bands();
        if (bands <= 1) return rows(0, height_);
        ForEachBand(bands, [&](int band) { rows(height_ * band / bands, height_ * (band + 1) / bands); });
    }
    // How many bands a pass over this canvas is split into (1 for small canvases).
    int Bands() const;
    // Runs band(0) .. band(n - 1), on threads of their own but the first, and waits for all.
    static void ForEachBand(int n, const std::function<void(int)>& band);
    // Premultiplied "over".
    static void Over(float* px, engine::Color c, float coverage) {
        const float a = std::clamp(c.a * coverage, 0.f, 1.f);
        px[0] = c.r * a + px[0] * (1 - a);
        px[1] = c.g * a + px[1] * (1 - a);
        px[2] = c.b * a + px[2] * (1 - a);
        px[3] = a + px[3] * (1 - a);
    }
    float EdgeFade(engine::Vector2 p) const;

    int width_, height_;
    std::vector<float> pixels_;  // premultiplied RGBA, bottom row first
};
