/*
 * Paints a harbour town from back to front: sky and birds, a wooded hill, three rows of houses,
 * the quay wall with bunting, then the water and its boats. Each layer covers part of the one
 * before, so the calls must stay in this order. The water step comes after everything on land and
 * before the boats, which therefore draw their own broken reflections. One evening flag picks the
 * sky colours and a light factor that dims the hill, houses and wall.
 */
#include <cmath>
#include <vector>

#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

const Rgb kFacades[] = {Hex(0xe76f51), Hex(0xf4a261), Hex(0xe9c46a), Hex(0x2a9d8f),
                        Hex(0x8ab17d), Hex(0xf28482), Hex(0x84a59d), Hex(0xf6bd60),
                        Hex(0x5e60ce), Hex(0xff99c8), Hex(0x4ea8de), Hex(0xfcf6bd)};
const Rgb kRoofs[] = {Hex(0xa0402a), Hex(0x7a2e1f), Hex(0x3a4a5a), Hex(0x6a3a2a), Hex(0x2a3a4a)};

// Builds the front from large to small, as windows and door are painted over the plaster. The roof
// rises above height: a gable adds 0.35 to 0.6 of the width.
void House(Canvas& canvas, Rng& rng, float x0, float x1, float bottom, float height, float light) {
    const float w = x1 - x0;
    const float top = bottom - height;
    Rgb facade = Shade(kFacades[rng.Int(std::size(kFacades))], light);
    Rgb roof = Shade(kRoofs[rng.Int(std::size(kRoofs))], light);
    Noise plaster(rng.Next());
    canvas.FillRect(x0, top, x1, bottom, PixelShader([&, facade](float x, float y) {
                        return facade * (0.94f + 0.08f * plaster.Fbm(x / 9.0f, y / 9.0f, 2));
                    }));
    // A darker strip along the right edge suggests light from the left.
    canvas.FillRect(x1 - w * 0.08f, top, x1, bottom, Shade(facade, 0.8f));
    bool gable = rng.Chance(0.6f);
    if (gable) {
        float peak = top - w * rng.Range(0.35f, 0.6f);
        // The eaves overhang by 5 percent of the width on both sides and start a pixel below the
        // wall's top, so no gap shows between them.
        Vec2 tri[3] = {{x0 - w * 0.05f, top + 1.0f}, {(x0 + x1) * 0.5f, peak}, {x1 + w * 0.05f, top + 1.0f}};
        canvas.FillPolygon(tri, roof);
        // Rows of tiles.
        for (float y = peak + 4.0f; y < top; y += 4.0f) {
            // k goes from 0 at the peak to 1 at the eaves. Half of each row is k * 0.55 w, which
            // matches the gable's half width with its overhang, so rows end on the slope.
            float k = (y - peak) / (top - peak);
            canvas.StrokeLine({(x0 + x1) * 0.5f - k * w * 0.55f, y}, {(x0 + x1) * 0.5f + k * w * 0.55f, y},
                              0.8f, Shade(roof, 0.7f), 0.7f);
        }
    } else {
        canvas.FillRect(x0 - w * 0.04f, top - height * 0.06f, x1 + w * 0.04f, top + 1.0f, roof);
    }
    // Windows with frames and shutters; a door at street level.
    int floors = std::max(1, static_cast<int>(height / (w * 0.45f)));
    int cols = w > 70.0f ? 3 : 2;
    for (int f = 0; f < floors; ++f) {
        // The extra 0.4 leaves room at street level. With 2 floors and a height of 72 a storey
        // takes 30, so windows start 7.5 and 37.5 below the top and are 13.5 high.
        float wy = top + height * (f + 0.25f) / (floors + 0.4f);
        float wh = height / (floors + 0.4f) * 0.45f;
        for (int c = 0; c < cols; ++c) {
            float cx = x0 + w * (c + 0.5f) / cols;
            float ww = w / cols * 0.4f;
            // This place on the lowest floor is kept free for the door, whose centre below uses
            // the same cols / 2. With two columns that is the right one, at 0.75 of the width.
            if (f == floors - 1 && c == cols / 2) continue;
            canvas.FillRect(cx - ww * 0.5f - 1.5f, wy - 1.5f, cx + ww * 0.5f + 1.5f, wy + wh + 1.5f,
                            Hex(0xf8f4ea));
            canvas.FillRect(cx - ww * 0.5f, wy, cx + ww * 0.5f, wy + wh, Shade(Hex(0x2a3f5a), light));
            canvas.StrokeLine({cx, wy}, {cx, wy + wh}, 1.0f, Hex(0xf8f4ea));
            canvas.StrokeLine({cx - ww * 0.5f, wy + wh * 0.45f}, {cx + ww * 0.5f, wy + wh * 0.45f}, 1.0f,
                              Hex(0xf8f4ea));
            if (rng.Chance(0.5f)) {
                Rgb shutter = Shade(kFacades[rng.Int(std::size(kFacades))], 0.7f * light);
                canvas.FillRect(cx - ww * 0.5f - ww * 0.4f, wy, cx - ww * 0.5f - 2.0f, wy + wh, shutter);
                canvas.FillRect(cx + ww * 0.5f + 2.0f, wy, cx + ww * 0.5f + ww * 0.4f, wy + wh, shutter);
            }
            // A window box: six dots from one side of the window to the other, alternating leaf
            // green and flower red.
            if (rng.Chance(0.3f)) {
                for (int p = 0; p < 6; ++p)
                    canvas.FillCircle(cx - ww * 0.5f + ww * p / 5.0f, wy + wh + 3.0f, 2.2f,
                                      p % 2 ? Hex(0xff4a6a) : Hex(0x4aa04a));
            }
        }
    }
    float dw = w * 0.18f;
    float dx = x0 + w * (cols / 2 + 0.5f) / cols;
    canvas.FillRect(dx - dw, bottom - height * 0.3f, dx + dw, bottom, Shade(Hex(0x5a3a2a), light));
    canvas.FillCircle(dx + dw * 0.6f, bottom - height * 0.15f, 1.3f, Hex(0xf0d060));
}

// s sets the size of the whole boat: the hull reaches s to the left of x and 1.1 s to the right,
// and the mast 2.2 s above y. The hull dips slightly below y, and the reflection strokes start
// just under it and fade with depth.
void Boat(Canvas& canvas, Rng& rng, float x, float y, float s) {
    Rgb hull = kFacades[rng.Int(std::size(kFacades))];
    Vec2 shape[4] = {{x - s, y - s * 0.3f},
                     {x + s * 1.1f, y - s * 0.35f},
                     {x + s * 0.8f, y + s * 0.15f},
                     {x - s * 0.8f, y + s * 0.15f}};
    canvas.FillPolygon(shape, hull);
    // Line widths scale with the boat but are held at 1 pixel or more, so small distant boats keep
    // their rim and mast.
    canvas.StrokeLine({x - s, y - s * 0.3f}, {x + s * 1.1f, y - s * 0.35f}, std::max(1.0f, s * 0.06f),
                      Hex(0xffffff));
    canvas.FillRect(x - s * 0.3f, y - s * 0.6f, x + s * 0.3f, y - s * 0.3f, Hex(0xf4f0e8));
    canvas.StrokeLine({x, y - s * 0.3f}, {x, y - s * 2.2f}, std::max(1.0f, s * 0.05f), Hex(0x3a2a1a));
    if (rng.Chance(0.5f)) {
        Vec2 sail[3] = {
            {x + s * 0.05f, y - s * 2.1f}, {x + s * 0.9f, y - s * 0.5f}, {x + s * 0.05f, y - s * 0.5f}};
        canvas.FillPolygon(sail, Hex(0xfaf6ee));
    }
    // Its reflection, broken by the water.
    for (float ry = 0; ry < s * 0.8f; ry += 3.0f)
        canvas.StrokeLine({x - s * 0.8f + rng.Range(-3.0f, 3.0f), y + s * 0.2f + ry},
                          {x + s * 0.8f + rng.Range(-3.0f, 3.0f), y + s * 0.2f + ry}, 1.5f, Shade(hull, 0.7f),
                          0.4f * (1.0f - ry / (s * 0.8f)));
}

}  // namespace

void PaintHarbour(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // Evening needs a remainder of 2. With a draw of 0 or 1, variant 0 is always day, while
    // variants 1 and 2 can be either.
    const bool evening = (variant + rng.Int(2)) % 3 == 2;
    const scenery::Stop day[] = {{0.0f, Hex(0x3a80d8)}, {0.7f, Hex(0x9ccff0)}, {1.0f, Hex(0xe8f4f8)}};
    const scenery::Stop eve[] = {{0.0f, Hex(0x3a3a8a)}, {0.6f, Hex(0xe88a7a)}, {1.0f, Hex(0xffd090)}};
    const float light = evening ? 0.8f : 1.0f;
    const float quay = H * rng.Range(0.62f, 0.72f);
    scenery::SkyGradient(canvas, evening ? eve : day, 0, quay * 0.6f);
    scenery::Clouds(canvas, rng, -H * 0.05f, quay * 0.7f, Hex(0xffffff),
                    evening ? Hex(0xb07a8a) : Hex(0xb0c0d8), rng.Range(0.4f, 0.6f), H * 0.18f);
    scenery::Streaks(canvas, rng, quay * 0.35f, quay * 0.75f, evening ? Hex(0xffd0b0) : Hex(0xffffff), 0.3f);
    scenery::Birds(canvas, rng, rng.Range(3, 8), 0, H * 0.05f, W, H * 0.3f, Hex(0x3a3a4a), H * 0.012f);

    // A green hill behind the town, houses climbing it in rows.
    Noise hillNoise(rng.Next());
    const float hillBase = quay - H * 0.25f;
    // The trees below ask RidgeY for the height of this same outline. Noise, base, amplitude,
    // frequency and the last two arguments must match in both calls, or the trees would leave the
    // slope.
    auto hill = scenery::Ridge(canvas, hillNoise, hillBase, H * 0.12f, 1.0f / (W * 0.6f), 4, false);
    Noise grass(rng.Next());
    canvas.FillPolygon(hill, PixelShader([&](float x, float y) {
                           return Shade(Hex(0x5a9a4a), light) *
                                  (0.85f + 0.25f * grass.Fbm(x / 20.0f, y / 20.0f, 3));
                       }));
    for (int k = 0; k < 40; ++k) {
        float x = rng.Range(0.0f, W);
        float y = scenery::RidgeY(hillNoise, x, hillBase, H * 0.12f, 1.0f / (W * 0.6f), 4, false) +
                  rng.Range(5.0f, H * 0.1f);
        scenery::RoundTree(canvas, rng, x, y, H * rng.Range(0.03f, 0.06f), Shade(Hex(0x3a7a3a), light),
                           Hex(0x4a3020));
    }
    const int rows = 3;
    for (int r = 0; r < rows; ++r) {
        // The front row stands on the quay and the ones behind are 0.08 and 0.16 H higher up.
        // Going from back to front lets nearer houses hide the feet of those behind.
        float bottom = quay - (rows - 1 - r) * H * 0.08f;
        float height = H * rng.Range(0.09f, 0.12f) * (0.7f + 0.15f * r);
        // Starting up to 30 pixels outside the frame avoids a neat row of house edges at the left
        // border.
        float x = -rng.Range(0.0f, 30.0f);
        while (x < W) {
            float w = H * rng.Range(0.07f, 0.11f) * (0.75f + 0.12f * r);
            House(canvas, rng, x, x + w, bottom, height * rng.Range(0.8f, 1.2f), light * (0.85f + 0.05f * r));
            // Back rows leave gaps of 4 to 20 pixels where the hill shows through; the front row
            // is nearly closed.
            x += w + (r < rows - 1 ? rng.Range(4.0f, 20.0f) : 1.0f);
        }
    }
    // Quay wall and bunting.
    Noise stone(rng.Next());
    // Courses are 8 pixels high and bricks 22 long, with odd courses shifted by 10 so the upright
    // joints don't line up. At x = 12 there is a joint in course 1 but none in course 0.
    canvas.FillRect(
        0, quay, W, quay + H * 0.04f, PixelShader([&](float x, float y) {
            float brick =
                (static_cast<int>(y / 8.0f) % 2 ? std::fmod(x + 10.0f, 22.0f) : std::fmod(x, 22.0f)) < 1.5f ||
                        std::fmod(y, 8.0f) < 1.2f
                    ? 0.75f
                    : 1.0f;
            return Shade(Hex(0xb0a090), light) * brick * (0.9f + 0.15f * stone.Sample(x / 6.0f, y / 6.0f));
        }));
    std::vector<Vec2> line;
    for (float x = 0; x <= W; x += 8.0f)
        line.push_back({x, quay - H * 0.2f + 20.0f * std::sin(3.14159f * x / W * 3.0f)});
    canvas.StrokePolyline(line, 1.0f, Hex(0x3a3a3a));
    // Each flag spans two 8 pixel steps and the third is left as a gap: points 2 to 4, then 5 to
    // 7. Writing i + 2 < size also holds for a very short line, where an unsigned size - 2 would
    // wrap round.
    for (size_t i = 2; i + 2 < line.size(); i += 3) {
        Vec2 a = line[i], b = line[i + 2];
        Vec2 flag[3] = {a, b, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f + 14.0f}};
        canvas.FillPolygon(flag, kFacades[(i / 3) % std::size(kFacades)]);
    }
    // The water begins exactly at the foot of the wall, so 0.04 H must match the height of the
    // wall above.
    const float waterY = quay + H * 0.04f;
    scenery::Reflect(canvas, rng, waterY, Hex(0x1f5a7a), 0.35f);
    int boats = rng.Range(3, 7);
    for (int k = 0; k < boats; ++k) {
        float y = waterY + (H - waterY) * rng.Range(0.2f, 0.9f);
        // Boats grow from 0.03 H at the wall towards 0.075 H at the bottom edge. With H = 600, one
        // halfway down has s = 18 * 1.75 = 31.5.
        float s = H * 0.03f * (1.0f + 1.5f * (y - waterY) / (H - waterY));
        Boat(canvas, rng, rng.Range(0.05f, 0.95f) * W, y, s);
    }
}

}  // namespace pictures
