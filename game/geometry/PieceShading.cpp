/*
 * Turns a piece's coverage mask and outline into a translucent grey overlay. The outline gives a
 * field of distances and normals that drives the bevel and the cut line, while a blurred copy of
 * the mask gives the shadow. Render combines both per pixel in premultiplied form, weighted by
 * coverage, and converts to straight alpha only at the end. The mask, the distance field and the
 * blurred copy share one row-major layout with the bottom row first, so one index addresses them
 * all. The outline must already be in the mask's pixel coordinates.
 */
#include "game/geometry/PieceShading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

using engine::Vector2;

uint8_t ToByte(float v) {
    // Clamps before scaling, so an out-of-range value cannot wrap in the byte; 0.5 gives 127.5 and
    // rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

size_t Index(const CoverageMap& grid, int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(grid.width) + static_cast<size_t>(x);
}

// The outline with points closer than `spacing` dropped: the template is sampled far finer than a
// pixel, and the distance field needs only the shape.
std::vector<Vector2> Thin(std::span<const Vector2> outline, float spacing) {
    std::vector<Vector2> out;
    // Compares with the last point kept, not the previous one, so short steps add up until they
    // reach the spacing.
    for (const Vector2& p : outline)
        if (out.empty() || Vector2::Distance(out.back(), p) >= spacing) out.push_back(p);
    return out;
}

// Shoelace sum over the closed polygon, positive when it runs counter-clockwise. Summed in double
// because the cross products can be much larger than their total.
float SignedArea(const std::vector<Vector2>& polygon) {
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area / 2);
}

// Distance from each pixel centre to the outline, within `reach`, and the outward normal of the
// nearest stretch of outline.
struct EdgeField {
    std::vector<float> distance;
    std::vector<Vector2> normal;
};

// Visits the outline segment by segment and keeps the nearest one for each pixel in the segment's
// bounding box grown by reach. Pixels that no box touches keep an infinite distance and a zero
// normal, which Render shades as flat. Distances are unsigned, so they do not tell inside from
// outside.
EdgeField MeasureEdges(const CoverageMap& mask, std::span<const Vector2> outline, float reach) {
    EdgeField field;
    field.distance.assign(mask.values.size(), std::numeric_limits<float>::infinity());
    field.normal.assign(mask.values.size(), Vector2{});
    const std::vector<Vector2> polygon = Thin(outline, 1.0f);
    if (polygon.size() < 3) return field;
    const float orientation = SignedArea(polygon) >= 0 ? 1.f : -1.f;

    // Plain floats and pointers in the inner loop: it runs for every pixel near every stretch of
    // outline, and the tools and tests also run unoptimised builds.
    const float* cover = mask.values.data();
    float* distance = field.distance.data();
    Vector2* normal = field.normal.data();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float abx = b.x - a.x, aby = b.y - a.y;
        const float lengthSq = abx * abx + aby * aby;
        // A zero-length segment has no direction, and the projection below would divide by zero.
        if (lengthSq <= 0) continue;
        // (aby, -abx) points to the right of the direction of travel, which is outward on a
        // counter-clockwise polygon; orientation flips it for a clockwise one. A bottom edge
        // running along (1, 0) gives (0, -1).
        const Vector2 outward = Vector2{aby, -abx}.normalized() * orientation;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
        const int x1 = std::min(mask.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int y1 = std::min(mask.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        for (int y = y0; y <= y1; ++y) {
            const size_t row = Index(mask, 0, y);
            const float cy = static_cast<float>(y) + 0.5f - a.y;
            for (int x = x0; x <= x1; ++x) {
                const size_t k = row + static_cast<size_t>(x);
                // Render reads the field only where there is coverage, so empty pixels can be
                // skipped.
                if (cover[k] <= 0) continue;
                const float cx = static_cast<float>(x) + 0.5f - a.x;
                float t = (cx * abx + cy * aby) / lengthSq;
                // Clamping to the segment makes the distance beyond either end that to the end
                // point, not to the infinite line.
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                const float dx = cx - abx * t, dy = cy - aby * t;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Strictly less: on a tie, as at a shared corner, the earlier segment's normal
                // stays.
                if (d < distance[k]) {
                    distance[k] = d;
                    normal[k] = outward;
                }
            }
        }
    }
    return field;
}

// One pass of a box blur of radius r along rows (step 1) or columns (step width), zero outside.
void BoxPass(std::vector<float>& values, int width, int height, int r, bool alongRows) {
    if (r <= 0) return;
    const int count = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const size_t step = alongRows ? 1 : static_cast<size_t>(width);
    // The results overwrite the values in place, so the running sum needs an untouched copy of the
    // line.
    std::vector<float> lineBuffer(static_cast<size_t>(length));
    float* line = lineBuffer.data();
    const float scale = 1.f / static_cast<float>(2 * r + 1);
    for (int n = 0; n < count; ++n) {
        float* out = values.data() + (alongRows ? static_cast<size_t>(n) * static_cast<size_t>(width)
                                                : static_cast<size_t>(n));
        for (int i = 0; i < length; ++i) line[i] = out[static_cast<size_t>(i) * step];
        double sum = 0;
        // The window for i = 0 holds the entries 0..r, cut off at the end of a short line.
        for (int i = 0; i <= std::min(r, length - 1); ++i) sum += line[i];
        for (int i = 0; i < length; ++i) {
            out[static_cast<size_t>(i) * step] = static_cast<float>(sum) * scale;
            const int enter = i + r + 1, leave = i - r;
            if (enter < length) sum += line[enter];
            if (leave >= 0) sum -= line[leave];
        }
    }
}

std::vector<float> Blur(const CoverageMap& mask, int radius) {
    std::vector<float> values = mask.values;
    // Each pass spreads coverage by up to radius pixels on both axes, so three reach 3 * radius,
    // the figure ShadowReach counts on.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(values, mask.width, mask.height, radius, true);
        BoxPass(values, mask.width, mask.height, radius, false);
    }
    return values;
}

}  // namespace

PieceShadingStyle PieceShadingStyle::For(int tileSize) {
    const float t = static_cast<float>(tileSize);
    PieceShadingStyle style;
    style.bevelWidth = std::max(1.5f, 0.035f * t);
    style.shadowOffset = std::max(1, static_cast<int>(std::lround(0.02f * t)));
    // Three box passes of radius r blur like a Gaussian of sigma sqrt(r (r + 1)).
    const float sigma = std::max(1.f, 0.025f * t);
    // Solves r (r + 1) = sigma^2 for r and rounds. A tile of 100 has sigma 2.5, so r = (sqrt(26) -
    // 1) / 2 = 2.05, which becomes 2.
    style.shadowBlur = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    return style;
}

std::vector<engine::Color32> PieceShading::Render(const CoverageMap& mask, std::span<const Vector2> outline,
                                                  const PieceShadingStyle& style) {
    const EdgeField edges = MeasureEdges(mask, outline, style.bevelWidth + 1.f);
    const std::vector<float> blurred = Blur(mask, style.shadowBlur);

    const float cosElevation = std::cos(style.lightElevation);
    // Scaled by the cosine so that, with lightZ as the third component, the light direction has
    // unit length.
    const Vector2 towardLight = Vector2{-1.f, 1.f}.normalized() * cosElevation;
    const float lightZ = std::sin(style.lightElevation);

    std::vector<engine::Color32> pixels(mask.values.size());
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const size_t k = Index(mask, x, y);
            const float cover = mask.values[k];

            // Inside: the rounded edge tilts the surface outwards; how much more or less light it
            // catches than the flat face decides between white and black.
            float inAlpha = 0, inWhite = 0;
            if (cover > 0) {
                // A pixel less than half covered counts as lying on the outline, since its centre
                // may be outside, where the unsigned distance would be misleading.
                const float d = cover >= 0.5f ? edges.distance[k] : 0.f;
                float white = 0, black = 0;
                if (d < style.bevelWidth) {
                    const float u = 1.f - d / style.bevelWidth;
                    // The slope falls off with the square of u, from edgeSlope at the outline to
                    // zero at bevelWidth, so the bevel runs into the flat face without a crease.
                    const float slope = style.edgeSlope * u * u;
                    const Vector2 n = edges.normal[k] * slope;
                    const float norm = std::sqrt(n.x * n.x + n.y * n.y + 1.f);
                    // The tilted surface has the normal (n.x, n.y, 1) / norm, and a flat one gives
                    // exactly zero here. With the default style, an edge at the outline facing the
                    // light gives about 0.96 - 0.64 = 0.32, hence white 0.35; one facing away
                    // gives about -1.07, hence black capped at 1.
                    const float delta = (Vector2::Dot(n, towardLight) + lightZ) / norm - lightZ;
                    if (delta > 0)
                        white = std::min(1.f, style.highlight * delta);
                    else
                        black = std::min(1.f, -style.shade * delta);
                }
                // Strongest at the outline and gone at cutWidth: by default 0.3 at d = 0 and 0.15
                // at d = 0.6. An infinite distance gives zero.
                const float cut = style.cutLine * std::max(0.f, 1.f - d / style.cutWidth);
                // The cut line goes over the bevel ("over" on premultiplied values).
                inAlpha = cut + (white + black) * (1.f - cut);
                inWhite = white * (1.f - cut);  // premultiplied white
            }

            float shadow = 0;
            // Looks up and to the left, which moves the shadow right and down. With a non-negative
            // offset only the left and top borders can be crossed.
            const int sx = x - style.shadowOffset, sy = y + style.shadowOffset;
            if (sx >= 0 && sy < mask.height) shadow = style.shadowOpacity * blurred[Index(mask, sx, sy)];

            const float alpha = cover * inAlpha + (1.f - cover) * shadow;
            const float premulWhite = cover * inWhite;
            // Back to straight alpha, guarding against division by zero. At full coverage, white
            // 0.35 under a cut of 0.3 gives alpha 0.545 and premultiplied white 0.245, so level
            // 0.45 and grey 115.
            const float level = alpha > 0 ? std::clamp(premulWhite / alpha, 0.f, 1.f) : 0.f;
            const uint8_t grey = ToByte(level);
            pixels[k] = {grey, grey, grey, ToByte(alpha)};
        }
    }
    return pixels;
}
