/*
 * Paints hot-air balloons above patchwork fields, back to front. PaintBalloons() lays down sky,
 * sun and clouds, then three ridges of fields, and collects the balloons before painting any, so
 * that they can be sorted by size. PaintBalloon() builds the silhouette from a width function and
 * uses that same function in its shader to wrap the pattern around the shape. Size stands for
 * distance throughout: smaller balloons are painted first and get more haze. Both functions draw
 * from the same generator, so the paint order also decides which balloon gets which colours.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Cells.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

const Rgb kFabrics[] = {Hex(0xe63946), Hex(0xf4a261), Hex(0xe9c46a), Hex(0x2a9d8f),
                        Hex(0x264653), Hex(0x8338ec), Hex(0x3a86ff), Hex(0xff006e),
                        Hex(0xfb5607), Hex(0xffbe0b), Hex(0x06d6a0), Hex(0xffffff)};

// (x, y) is the centre of the round part, not of the whole balloon: with y down, it reaches from y
// - r at the crown to y + 2.05 r under the basket.
struct Balloon {
    float x, y, r;
};

void PaintBalloon(Canvas& canvas, Rng& rng, const Balloon& b, float haze, Rgb hazeColour) {
    const float r = b.r;
    const int gores = rng.Range(8, 14);
    // The three fabrics are drawn independently and may coincide, which gives plain panels or a
    // band that does not show.
    Rgb a = kFabrics[rng.Int(std::size(kFabrics))];
    Rgb c2 = kFabrics[rng.Int(std::size(kFabrics))];
    Rgb band = kFabrics[rng.Int(std::size(kFabrics))];
    const bool zigzag = rng.Chance(0.5f);
    // Envelope: a sphere narrowing to the mouth.
    std::vector<Vec2> outline;
    // The two parts meet at v = 0.25 with the same width, about 0.97 r, so the outline has no
    // step. The max() keeps the root real for pixels slightly above the crown, where v is below
    // -1.
    auto halfWidth = [&](float v) {  // v from -1 (crown) to 1.45 (mouth)
        if (v <= 0.25f) return r * std::sqrt(std::max(0.0f, 1.0f - v * v));
        float k = (v - 0.25f) / 1.2f;
        return Lerp(r * std::sqrt(1.0f - 0.0625f), r * 0.22f, Smoothstep(0.0f, 1.0f, k));
    };
    for (int i = 0; i <= 40; ++i) {
        float v = -1.0f + 2.45f * i / 40.0f;
        outline.push_back({b.x + halfWidth(v), b.y + v * r});
    }
    // Going back up the left side closes the outline without crossing it.
    for (int i = 40; i >= 0; --i) {
        float v = -1.0f + 2.45f * i / 40.0f;
        outline.push_back({b.x - halfWidth(v), b.y + v * r});
    }
    canvas.FillPolygon(
        outline, PixelShader([&, a, c2, band, gores, zigzag](float x, float y) {
            float v = (y - b.y) / r;
            // The width is 0 at the crown, so the floor of one pixel prevents a division by zero.
            // The clamp on u then keeps asin() within its domain.
            float hw = std::max(halfWidth(v), 1.0f);
            float u = std::clamp((x - b.x) / hw, -1.0f, 1.0f);
            // Equal angles make the gores narrow towards the sides. With 10 gores of 18 degrees,
            // one beside the middle spans u = 0 to 0.31 and the outermost only 0.95 to 1.
            float angle = std::asin(u);  // across the gores, as if around a globe
            int gore = static_cast<int>(std::floor((angle / 3.14159f + 0.5f) * gores));
            Rgb c = (gore & 1) ? a : c2;
            float bandEdge =
                0.15f +
                (zigzag ? 0.08f * std::fabs(std::fmod((angle / 3.14159f + 0.5f) * gores * 2.0f, 2.0f) - 1.0f)
                        : 0.0f);
            // The straight band covers v = 0.05 to 0.35. The zigzag widens it by up to 0.08 on
            // both sides, with one tooth per gore.
            if (std::fabs(v - 0.2f) < bandEdge) c = band;
            float light = 0.55f + 0.5f * std::clamp(-u * 0.6f - v * 0.5f + 0.3f, 0.0f, 1.0f);
            // 0.5 on the line between two gores and 0 in the middle of one; the factor below
            // darkens the seams by up to a tenth.
            float seam = std::fabs(std::fmod((angle / 3.14159f + 0.5f) * gores, 1.0f) - 0.5f);
            light *= 0.9f + 0.1f * Smoothstep(0.5f, 0.4f, seam);
            return Mix(c * light, hazeColour, haze);
        }));
    // Ropes and basket.
    Rgb rope = Mix(Hex(0x3a2a1a), hazeColour, haze);
    // 1.45 is the v at which the outline ends, so the ropes start at the mouth, just inside its
    // half width of 0.22 r.
    float mouthY = b.y + 1.45f * r, basketY = b.y + 1.85f * r;
    canvas.StrokeLine({b.x - r * 0.2f, mouthY}, {b.x - r * 0.12f, basketY}, std::max(0.6f, r * 0.02f), rope);
    canvas.StrokeLine({b.x + r * 0.2f, mouthY}, {b.x + r * 0.12f, basketY}, std::max(0.6f, r * 0.02f), rope);
    canvas.FillRect(b.x - r * 0.14f, basketY, b.x + r * 0.14f, basketY + r * 0.2f,
                    Mix(Hex(0x8a5a2a), hazeColour, haze));
    canvas.FillRect(b.x - r * 0.14f, basketY, b.x + r * 0.14f, basketY + r * 0.04f,
                    Mix(Hex(0x5a3a1a), hazeColour, haze));
}

}  // namespace

void PaintBalloons(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // The random 0 or 1 is added before the parity test, so either sky can turn up for any
    // variant.
    const bool morning = (variant + rng.Int(2)) % 2 == 0;
    const scenery::Stop day[] = {{0.0f, Hex(0x3a7ad8)}, {0.6f, Hex(0x8cc4ee)}, {1.0f, Hex(0xe8f0f0)}};
    const scenery::Stop dawn[] = {{0.0f, Hex(0x6a8ad8)}, {0.5f, Hex(0xf0b0b0)}, {1.0f, Hex(0xffe0b0)}};
    const float horizon = H * rng.Range(0.7f, 0.8f);
    scenery::SkyGradient(canvas, morning ? dawn : day, 0, horizon);
    Rgb haze = morning ? Hex(0xf8d0c0) : Hex(0xdce8f0);
    scenery::Sun(canvas, W * rng.Range(0.1f, 0.9f), H * rng.Range(0.1f, 0.4f), H * 0.035f, Hex(0xfffbe8),
                 morning ? Hex(0xffc080) : Hex(0xfff8e0), 0.8f);
    scenery::Clouds(canvas, rng, -H * 0.05f, horizon, Hex(0xffffff), morning ? Hex(0xc8a0b8) : Hex(0xb8c4d8),
                    rng.Range(0.4f, 0.55f), H * rng.Range(0.14f, 0.22f));

    // Patchwork fields far below.
    Cells fields(rng.Next(), W * 0.07f, 0.9f, 0.35f);
    Noise ground(rng.Next());
    for (int i = 0; i < 3; ++i) {
        Noise ridge(rng.Next());
        // t runs 0, 0.5, 1 from far to near. Each ridge starts lower and covers the one before,
        // while its haze drops from 0.55 to 0.275 to 0.
        float t = i / 2.0f;
        auto outline = scenery::Ridge(canvas, ridge, horizon + (H - horizon) * 0.4f * t, H * 0.04f,
                                      1.0f / (W * 0.3f), 3, false);
        const Rgb crops[] = {Hex(0x7ab04a), Hex(0xc8c060), Hex(0x4a8a3a), Hex(0xe0b070), Hex(0x9ac870)};
        canvas.FillPolygon(outline, PixelShader([&, t](float x, float y) {
                               CellHit cell = fields.At(x, y);
                               Rgb c =
                                   crops[cell.id % 5] * (0.9f + 0.15f * ground.Sample(x / 12.0f, y / 12.0f));
                               c = Mix(c, Hex(0x3a6a2a), Smoothstep(2.0f, 0.0f, cell.edge));
                               return Mix(c, haze, 0.55f * (1.0f - t));
                           }));
    }

    std::vector<Balloon> balloons;
    int count = rng.Range(7, 14);
    for (int i = 0; i < count; ++i) {
        float depth = rng.Uniform();
        // Squaring the depth favours small balloons: 0.5 gives a radius of 0.0525 H, about halfway
        // only to 0.08 H. The largest possible is 0.135 H.
        balloons.push_back(
            {rng.Range(0.05f, 0.95f) * W, rng.Range(0.1f, 0.7f) * H, H * (0.025f + 0.11f * depth * depth)});
    }
    std::sort(balloons.begin(), balloons.end(), [](const Balloon& l, const Balloon& r) { return l.r < r.r; });
    for (const Balloon& b : balloons) {
        // 0.135 is the largest radius factor from above, 0.025 + 0.11, and must follow it. The
        // largest balloon gets no haze, the smallest about 0.41; a bigger radius would make the
        // haze negative.
        float haze01 = 0.5f * (1.0f - b.r / (H * 0.135f));
        PaintBalloon(canvas, rng, b, haze01, haze);
    }
    scenery::Birds(canvas, rng, rng.Range(2, 6), 0, H * 0.1f, W, H * 0.6f, Hex(0x2a2a3a), H * 0.01f);
}

}  // namespace pictures
