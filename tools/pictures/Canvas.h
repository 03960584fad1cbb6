#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "Rgb.h"

namespace pictures {

struct Vec2 {
    float x = 0, y = 0;
};

// A colour per point of the canvas; lets any shape be filled with a gradient or a texture.
using PixelShader = std::function<Rgb(float x, float y)>;

// What a shape is filled with: one colour or a shader.
class Ink {
public:
    Ink(Rgb colour) : colour_(colour) {}                     // NOLINT: a colour is the common case
    Ink(PixelShader shader) : shader_(std::move(shader)) {}  // NOLINT
    Rgb At(float x, float y) const { return shader_ ? shader_(x, y) : colour_; }

private:
    Rgb colour_;
    PixelShader shader_;
};

enum class Blend { Normal, Add, Multiply };

// A floating-point picture with anti-aliased shapes. Coordinates are pixels, y down; a pixel's
// centre is at (x + 0.5, y + 0.5). Shapes are clipped to the canvas.
class Canvas {
public:
    Canvas(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgb& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Clamped to the edges; for reflections and lookups that may fall outside.
    Rgb Get(int x, int y) const;
    // Bilinear at a point.
    Rgb Sample(float x, float y) const;

    void Fill(Rgb colour);
    // Sets every pixel to f(x, y, current) at its centre.
    template <class F>
    void Apply(F f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Rgb& p = At(x, y);
                p = f(x + 0.5f, y + 0.5f, p);
            }
    }

    void Put(int x, int y, Rgb colour, float alpha, Blend mode = Blend::Normal);

    void FillCircle(float cx, float cy, float r, const Ink& ink, float alpha = 1, Blend mode = Blend::Normal);
    // angle in radians, rotating the ellipse's x axis.
    void FillEllipse(float cx, float cy, float rx, float ry, float angle, const Ink& ink, float alpha = 1,
                     Blend mode = Blend::Normal);
    void StrokeCircle(float cx, float cy, float r, float width, const Ink& ink, float alpha = 1,
                      Blend mode = Blend::Normal);
    void StrokeLine(Vec2 a, Vec2 b, float width, const Ink& ink, float alpha = 1, Blend mode = Blend::Normal);
    void StrokePolyline(std::span<const Vec2> points, float width, const Ink& ink, float alpha = 1,
                        Blend mode = Blend::Normal);
    // Non-zero winding; any number of points, self-intersections allowed.
    void FillPolygon(std::span<const Vec2> points, const Ink& ink, float alpha = 1,
                     Blend mode = Blend::Normal);
    void FillRect(float x0, float y0, float x1, float y1, const Ink& ink, float alpha = 1,
                  Blend mode = Blend::Normal);
    // Light that fades from the centre to nothing at radius r, added to what is there.
    void Glow(float cx, float cy, float r, Rgb colour, float intensity);

    // Approximately Gaussian: three box passes of the given radius.
    void Blur(int radius);
    void Composite(const Canvas& layer, float alpha, Blend mode);

    Canvas Downscaled(int width, int height) const;
    // RGBA8, top row first, alpha 255.
    std::vector<uint8_t> ToRgba8() const;

private:
    template <class Sink>
    void RasterPolygon(std::span<const Vec2> points, Sink&& sink);
    template <class Distance>
    void RasterDistance(float x0, float y0, float x1, float y1, Distance&& distance, const Ink& ink,
                        float alpha, Blend mode);
    void BoxPass(int radius, bool horizontal);

    int width_, height_;
    std::vector<Rgb> pixels_;
};

}  // namespace pictures
