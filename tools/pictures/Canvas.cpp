/*
 * Paints anti-aliased shapes into a buffer of float colours, then blurs, layers, shrinks or
 * converts that buffer. Strokes, ellipses and all but the tiniest circles give RasterDistance a
 * distance function, while polygons and rectangles go through the scanline code in RasterPolygon;
 * both paths end in Put, which clips and blends one pixel. Glow and BoxPass write through At,
 * which has no bounds check, so they limit their own loops. Channels are clamped only in ToRgba8,
 * so added light may pass 1 until then.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Sub-scanlines per pixel row in RasterPolygon. Vertical coverage moves in quarters, while
// horizontal coverage is measured exactly.
constexpr int kSubRows = 4;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// The canvas must be at least 1x1: std::clamp needs its lower bound not to exceed its upper one.
Rgb Canvas::Get(int x, int y) const {
    return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

Rgb Canvas::Sample(float x, float y) const {
    // Pixel centres lie at half coordinates, so the shift puts them on whole numbers: x = 3.5
    // becomes 3.0, giving ix = 3 and a zero weight for pixel 4.
    x -= 0.5f;
    y -= 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    Rgb top = Mix(Get(ix, iy), Get(ix + 1, iy), tx);
    Rgb bottom = Mix(Get(ix, iy + 1), Get(ix + 1, iy + 1), tx);
    return Mix(top, bottom, ty);
}

void Canvas::Fill(Rgb colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Canvas::Put(int x, int y, Rgb colour, float alpha, Blend mode) {
    // Shape code may pass pixels outside the canvas. Without this test, x = width_ would land on
    // the first pixel of the next row.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    Rgb& p = At(x, y);
    switch (mode) {
        case Blend::Normal:
            p = p + (colour - p) * std::min(alpha, 1.0f);
            break;
        case Blend::Add:
            // Alpha is not capped here, so values above 1 add more light. The other modes cap it,
            // or they would overshoot their target colour.
            p += colour * alpha;
            break;
        case Blend::Multiply:
            p = Mix(p, p * colour, std::min(alpha, 1.0f));
            break;
    }
}

// Draws a shape given its bounds and a function returning the signed distance to its edge in
// pixels, negative inside. Coverage is 0.5 minus that distance: a centre on the edge gets 0.5, one
// 0.2 inside gets 0.7, and one half a pixel outside gets nothing.
template <class Distance>
void Canvas::RasterDistance(float x0, float y0, float x1, float y1, Distance&& distance, const Ink& ink,
                            float alpha, Blend mode) {
    // The extra pixel leaves room for the soft edge, which reaches half a pixel past the bounds. A
    // shape wholly off the canvas gives an empty loop.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (coverage > 0.0f) Put(x, y, ink.At(px, py), coverage * alpha, mode);
        }
}

void Canvas::FillCircle(float cx, float cy, float r, const Ink& ink, float alpha, Blend mode) {
    if (r < 0.7f) {
        // Smaller than a pixel: spread its area over the four nearest pixels.
        float area = std::min(1.0f, 3.14159f * r * r) * alpha;
        // The four weights add up to 1, so the dot keeps its total strength wherever it falls.
        // With cx = 10.5, tx is 0 and column 10 takes it all.
        float x = cx - 0.5f, y = cy - 0.5f;
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        float tx = x - ix, ty = y - iy;
        Rgb c = ink.At(cx, cy);
        Put(ix, iy, c, area * (1 - tx) * (1 - ty), mode);
        Put(ix + 1, iy, c, area * tx * (1 - ty), mode);
        Put(ix, iy + 1, c, area * (1 - tx) * ty, mode);
        Put(ix + 1, iy + 1, c, area * tx * ty, mode);
        return;
    }
    RasterDistance(
        cx - r, cy - r, cx + r, cy + r, [&](float px, float py) { return Length(px - cx, py - cy) - r; }, ink,
        alpha, mode);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, float angle, const Ink& ink, float alpha,
                         Blend mode) {
    float ca = std::cos(angle), sa = std::sin(angle);
    // The ellipse may be turned to any angle, so the box uses the longer radius both ways.
    float reach = std::max(rx, ry);
    RasterDistance(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [&](float px, float py) {
            float dx = px - cx, dy = py - cy;
            float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
            // k0 is 1 on the outline and less inside; dividing by k1 turns it into an approximate
            // pixel distance. For rx = ry = 10 and a point 5 from the centre, k0 = 0.5 and k1 =
            // 0.05, giving -5.
            float k0 = Length(u / rx, v / ry);
            float k1 = Length(u / (rx * rx), v / (ry * ry));
            // At the centre both lengths are 0 and the division would be 0/0; the nearest edge is
            // the shorter radius away.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
        },
        ink, alpha, mode);
}

// The distance is taken from the circle of radius r, less half the width, so r = 20 and width = 4
// cover radii 18 to 22.
void Canvas::StrokeCircle(float cx, float cy, float r, float width, const Ink& ink, float alpha, Blend mode) {
    float reach = r + width;
    RasterDistance(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [&](float px, float py) { return std::fabs(Length(px - cx, py - cy) - r) - width * 0.5f; }, ink,
        alpha, mode);
}

void Canvas::StrokeLine(Vec2 a, Vec2 b, float width, const Ink& ink, float alpha, Blend mode) {
    // Lines are drawn at least 0.7 wide: a width of 0.35 becomes 0.7 at half the alpha.
    float half = std::max(width * 0.5f, 0.35f);
    // Thin lines keep their weight as faintness rather than vanishing between pixels.
    if (width < 0.7f) alpha *= width / 0.7f;
    float dx = b.x - a.x, dy = b.y - a.y;
    // Keeps the division below defined when a equals b; the line then becomes a round dot.
    float len2 = std::max(dx * dx + dy * dy, 1e-8f);
    RasterDistance(
        std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
        std::max(a.y, b.y) + half,
        [&](float px, float py) {
            // The nearest point on the segment, 0 at a and 1 at b. Clamping it rounds the ends,
            // which also fills the joints of a polyline.
            float t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f);
            return Length(px - a.x - t * dx, py - a.y - t * dy) - half;
        },
        ink, alpha, mode);
}

void Canvas::StrokePolyline(std::span<const Vec2> points, float width, const Ink& ink, float alpha,
                            Blend mode) {
    for (size_t i = 1; i < points.size(); ++i) StrokeLine(points[i - 1], points[i], width, ink, alpha, mode);
}

// Calls sink once for each pixel the polygon covers noticeably, with its coverage up to 1. The
// outline closes itself from the last point to the first.
template <class Sink>
void Canvas::RasterPolygon(std::span<const Vec2> points, Sink&& sink) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY)));
    if (x0 > x1 || y0 > y1) return;

    std::vector<float> coverage(static_cast<size_t>(x1 - x0 + 2), 0.0f);
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<Crossing> crossings;
    // Adds one sub-row's span to the columns it overlaps and widens lo..hi to match. From 2.25 to
    // 4.5 at weight 0.25, column 2 gains 0.1875, column 3 gains 0.25 and column 4 gains 0.125.
    auto addSpan = [&](float xa, float xb, float weight, int& lo, int& hi) {
        xa = std::clamp(xa, static_cast<float>(x0), static_cast<float>(x1 + 1));
        xb = std::clamp(xb, static_cast<float>(x0), static_cast<float>(x1 + 1));
        if (xb <= xa) return;
        int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
        lo = std::min(lo, ia);
        hi = std::max(hi, std::min(ib, x1));
        if (ia == ib) {
            coverage[ia - x0] += (xb - xa) * weight;
            return;
        }
        coverage[ia - x0] += (ia + 1 - xa) * weight;
        for (int i = ia + 1; i < ib; ++i) coverage[i - x0] += weight;
        // A span clamped to the right border has ib = x1 + 1, a column with nothing to add.
        if (ib <= x1) coverage[ib - x0] += (xb - ib) * weight;
    };

    const size_t n = points.size();
    for (int y = y0; y <= y1; ++y) {
        // Starts as an empty range, so a row without spans emits nothing.
        int lo = x1 + 1, hi = x0 - 1;
        for (int s = 0; s < kSubRows; ++s) {
            float sy = y + (s + 0.5f) / kSubRows;
            crossings.clear();
            for (size_t i = 0; i < n; ++i) {
                const Vec2& a = points[i];
                const Vec2& b = points[(i + 1) % n];
                // The half-open test counts an outline passing through a vertex at sy once, not
                // twice. Horizontal edges never match, so the division below cannot be by zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                    float x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
                    crossings.push_back({x, b.y > a.y ? 1 : -1});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            float start = 0;
            for (const Crossing& c : crossings) {
                int before = winding;
                winding += c.dir;
                // A span lasts from the winding leaving 0 until it returns there. Two overlapping
                // loops in the same direction go 0, 1, 2, 1, 0 and give one span.
                if (before == 0 && winding != 0) start = c.x;
                if (before != 0 && winding == 0) addSpan(start, c.x, 1.0f / kSubRows, lo, hi);
            }
        }
        for (int x = lo; x <= hi; ++x) {
            float& c = coverage[x - x0];
            if (c > 0.001f) sink(x, y, std::min(c, 1.0f));
            // The next row reuses this buffer, so even columns too faint to emit must be cleared.
            c = 0.0f;
        }
    }
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Ink& ink, float alpha, Blend mode) {
    RasterPolygon(points, [&](int x, int y, float coverage) {
        Put(x, y, ink.At(x + 0.5f, y + 0.5f), coverage * alpha, mode);
    });
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Ink& ink, float alpha, Blend mode) {
    // Swapped corners fill the same area, since either winding direction counts as inside.
    Vec2 quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    FillPolygon(quad, ink, alpha, mode);
}

void Canvas::Glow(float cx, float cy, float r, Rgb colour, float intensity) {
    if (r <= 0.0f) return;
    const float inv2 = 1.0f / (r * r);
    const int iy0 = std::max(0, static_cast<int>(cy - r)),
              iy1 = std::min(height_ - 1, static_cast<int>(cy + r) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        float dy = y + 0.5f - cy;
        float span2 = r * r - dy * dy;
        if (span2 <= 0.0f) continue;
        // Half the circle's width at this row, which keeps the inner loop to the columns the light
        // can reach.
        float span = std::sqrt(span2);
        int ix0 = std::max(0, static_cast<int>(cx - span)),
            ix1 = std::min(width_ - 1, static_cast<int>(cx + span) + 1);
        for (int x = ix0; x <= ix1; ++x) {
            float dx = x + 0.5f - cx;
            // Falls off with the square of the distance: soft at the centre, gone at r.
            float k = 1.0f - (dx * dx + dy * dy) * inv2;
            if (k <= 0.0f) continue;
            // Halfway to the rim k is 0.75, so the light is about 0.42 of its central strength.
            At(x, y) += colour * (k * k * k * intensity);
        }
    }
}

void Canvas::BoxPass(int radius, bool horizontal) {
    const int n = horizontal ? width_ : height_;
    const int lines = horizontal ? height_ : width_;
    // An untouched copy of the line: px(i) overwrites pixels that later windows still have to
    // subtract.
    std::vector<Rgb> line(static_cast<size_t>(n));
    const float inv = 1.0f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> Rgb& { return horizontal ? At(i, l) : At(l, i); };
        for (int i = 0; i < n; ++i) line[i] = px(i);
        Rgb sum{};
        for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, n - 1)];
        for (int i = 0; i < n; ++i) {
            px(i) = sum * inv;
            // Slides the window one pixel on. With radius 2 at i = 5 it adds line[8] and drops
            // line[3]. The index limits repeat the border pixels just as the first sum did.
            sum += line[std::min(i + radius + 1, n - 1)] - line[std::max(i - radius, 0)];
        }
    }
}

void Canvas::Blur(int radius) {
    if (radius <= 0) return;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(radius, true);
        BoxPass(radius, false);
    }
}

void Canvas::Composite(const Canvas& layer, float alpha, Blend mode) {
    // The layer is aligned at the top left, and only the area both canvases share is touched.
    for (int y = 0; y < std::min(height_, layer.height_); ++y)
        for (int x = 0; x < std::min(width_, layer.width_); ++x) Put(x, y, layer.At(x, y), alpha, mode);
}

Canvas Canvas::Downscaled(int width, int height) const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y) {
        // The block of source rows averaged into one output row: 5 rows into 2 gives rows 0-1 and
        // 2-4. The max keeps at least one row when enlarging, so the divisor is never 0.
        int sy0 = y * height_ / height, sy1 = std::max(sy0 + 1, (y + 1) * height_ / height);
        for (int x = 0; x < width; ++x) {
            int sx0 = x * width_ / width, sx1 = std::max(sx0 + 1, (x + 1) * width_ / width);
            Rgb sum{};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) sum += At(sx, sy);
            out.At(x, y) = sum * (1.0f / ((sy1 - sy0) * (sx1 - sx0)));
        }
    }
    return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        out[i * 4 + 0] = channel(pixels_[i].r);
        out[i * 4 + 1] = channel(pixels_[i].g);
        out[i * 4 + 2] = channel(pixels_[i].b);
        out[i * 4 + 3] = 255;
    }
    return out;
}

}  // namespace pictures
