/*
 * Paints a mountain landscape back to front, each layer covering part of the ones before: sky, sun
 * and clouds, three mountain ranges, two wooded foothills, then a lake or a meadow, and boulders
 * last. One Mood, picked from the variant and a random draw, supplies nearly all the colours, and
 * mixing towards its haze colour makes the farther layers paler. Most sizes are fractions of the
 * canvas, with y growing downwards. The layers share one generator, so adding, removing or
 * reordering a draw changes what is painted after it.
 */
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

struct Mood {
    // Positions run from 0 at the top of the canvas to 1 at the horizon and must ascend, because
    // GradientAt takes the first stop at or beyond its position.
    scenery::Stop sky[3];
    Rgb rock, snowLight, snowShade, forest, haze, sun, cloudLight, cloudShade;
};

// Initialised by position, so the colours in each entry must keep the order of Mood's fields.
const Mood kMoods[] = {
    {{{0.0f, Hex(0x1f5fbf)}, {0.6f, Hex(0x6fb0ec)}, {1.0f, Hex(0xd8ecf6)}},
     Hex(0x6a6470),
     Hex(0xffffff),
     Hex(0x9fb6d8),
     Hex(0x1f4a2c),
     Hex(0xc8dcec),
     Hex(0xfffbe8),
     Hex(0xffffff),
     Hex(0xb0bed4)},
    {{{0.0f, Hex(0x3a2a6e)}, {0.55f, Hex(0xe0708a)}, {1.0f, Hex(0xffc38a)}},
     Hex(0x6a4a66),
     Hex(0xffe4d0),
     Hex(0xa87aa8),
     Hex(0x2a2438),
     Hex(0xe8a0a0),
     Hex(0xfff0d0),
     Hex(0xffd0b0),
     Hex(0x9a6a98)},
    {{{0.0f, Hex(0x5a9ad8)}, {0.6f, Hex(0xa8d0ec)}, {1.0f, Hex(0xfff0d8)}},
     Hex(0x7a6a60),
     Hex(0xfffaf0),
     Hex(0xb0bcd8),
     Hex(0x2a5a3a),
     Hex(0xe8e0d8),
     Hex(0xfffff0),
     Hex(0xffffff),
     Hex(0xc0c4d4)},
};

}  // namespace

void PaintMountains(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // The variant shifts the random pick: variant 4 with a draw of 2 gives 6 % 3 = 0. A negative
    // variant could give a negative index, so callers must pass zero or more.
    const Mood& mood = kMoods[(variant + rng.Int(3)) % 3];
    const float horizon = H * rng.Range(0.55f, 0.65f);
    scenery::SkyGradient(canvas, mood.sky, 0, horizon);
    scenery::Sun(canvas, W * rng.Range(0.1f, 0.9f), H * rng.Range(0.08f, 0.25f), H * 0.03f, mood.sun,
                 mood.cloudLight, 0.8f);
    scenery::Clouds(canvas, rng, -H * 0.05f, horizon * 0.7f, mood.cloudLight, mood.cloudShade,
                    rng.Range(0.4f, 0.6f), H * rng.Range(0.15f, 0.25f));

    Noise gully(rng.Next());
    // Dividing y by more than x stretches the pattern downhill. All three ranges read this one
    // field.
    Field gullies(canvas.width(), canvas.height(), 2,
                  [&](float x, float y) { return gully.Ridged(x / 55.0f, y / 130.0f, 5); });
    Noise snowNoise(rng.Next());
    const int ranges = 3;
    for (int i = 0; i < ranges; ++i) {
        // Runs 0, 0.5, 1 from the farthest range to the nearest, and drives base height, amplitude
        // and haze.
        float t = static_cast<float>(i) / (ranges - 1);
        Noise ridge(rng.Next());
        float base = horizon - H * (0.12f - 0.08f * t);
        float amplitude = H * (0.42f - 0.14f * t) * rng.Range(0.8f, 1.1f);
        float frequency = 1.0f / (W * rng.Range(0.5f, 0.8f));
        float offset = rng.Range(0.0f, 50.0f);
        // A range: overlapping peaks with straight flanks, roughened by a little noise.
        struct Peak {
            float x, top, slope;
        };
        std::vector<Peak> peaks;
        // Peaks start and end beyond the canvas sides, so flanks from unseen summits still reach
        // into the picture.
        for (float px = -W * 0.1f; px < W * 1.1f; px += W * rng.Range(0.12f, 0.3f))
            peaks.push_back({px, base - amplitude * rng.Range(0.45f, 1.0f), rng.Range(0.5f, 1.1f)});
        std::vector<float> crest(static_cast<size_t>(canvas.width()) + 1);
        for (int x = 0; x <= canvas.width(); ++x) {
            // The lowest level the crest can sink to between widely spaced peaks, before
            // roughening. Taking the minimum below keeps the highest flank, as smaller y is
            // higher.
            float y = base + amplitude * 0.2f;
            for (const Peak& p : peaks) y = std::min(y, p.top + p.slope * std::fabs(x - p.x));
            crest[x] = y + amplitude * 0.08f * (ridge.Ridged(x * frequency * 6.0f + offset, 1.3f, 4) - 0.5f);
        }
        std::vector<Vec2> outline;
        for (int x = 0; x <= canvas.width(); x += 2) outline.push_back({static_cast<float>(x), crest[x]});
        // The flat lower edge lies a little below the horizon, where the foothills painted later
        // overlap it.
        float bottom = horizon + H * 0.05f;
        outline.push_back({W + 2.0f, bottom});
        outline.push_back({-2.0f, bottom});
        Rgb rock = Mix(mood.rock, mood.haze, 0.55f * (1.0f - t));
        Rgb meadow = Mix(Mix(mood.forest, mood.rock, 0.4f), mood.haze, 0.5f * (1.0f - t));
        Rgb snowLight = Mix(mood.snowLight, mood.haze, 0.25f * (1.0f - t));
        Rgb snowShade = Mix(mood.snowShade, mood.haze, 0.35f * (1.0f - t));
        const float snowDepth = rng.Range(0.14f, 0.3f);
        const float lightFromLeft = rng.Chance(0.5f) ? 1.0f : -1.0f;
        // The crest has one entry more than the canvas has columns, so this equals the canvas
        // width.
        const int last = static_cast<int>(crest.size()) - 1;
        canvas.FillPolygon(
            outline, PixelShader([&, rock, meadow, snowLight, snowShade, snowDepth, lightFromLeft, bottom,
                                  last](float x, float y) {
                // The outline reaches 2 pixels past both sides, so the column is clamped before it
                // indexes the crest.
                int xi = std::clamp(static_cast<int>(x), 0, last);
                // Which way the mountainside faces, from the crest's slope over a few dozen pixels.
                float face = (crest[std::min(xi + 14, last)] - crest[std::max(xi - 14, 0)]) / 28.0f;
                float g = gullies(x, y);
                // Relief: gullies and spurs lit on the side towards the sun.
                float relief = (gullies(x - 3.0f, y) - gullies(x + 3.0f, y)) * lightFromLeft;
                // A positive face means the crest drops to the right. With a face of 0.5, no
                // relief and g at 0.5, a sign of 1 gives 0.895 and a sign of -1 gives 0.345.
                float light = std::clamp(
                    0.62f + 0.55f * face * lightFromLeft + relief * 3.0f + (g - 0.5f) * 0.3f, 0.12f, 1.15f);
                // 0 at the crest and 1 at the range's lower edge. The floor of one pixel prevents
                // division by zero where the two meet.
                float rel = (y - crest[xi]) / std::max(bottom - crest[xi], 1.0f);
                float n = snowNoise.Fbm(x / 45.0f, y / 30.0f, 3);
                // The edges are passed high to low, so the result falls as rel grows. With
                // snowDepth 0.2 and n 0, snow is full down to 0.14, half at 0.21 and gone at 0.28.
                float snowy = Smoothstep(snowDepth + 0.08f + 0.1f * n, snowDepth - 0.06f + 0.1f * n, rel);
                // Snow lingers longer in the gullies.
                snowy = std::max(snowy,
                                 Smoothstep(0.62f, 0.8f, g) * Smoothstep(snowDepth * 2.2f, snowDepth, rel));
                Rgb stone = Mix(rock, meadow, Smoothstep(0.45f, 0.95f, rel)) * (0.5f + 0.6f * light);
                // Light can reach 1.15, and the clamp stops Mix from overshooting snowLight.
                Rgb snow = Mix(snowShade, snowLight, std::clamp(light, 0.0f, 1.0f));
                return Mix(stone, snow, snowy);
            }));
    }
    // Forested foothills.
    const bool lake = rng.Chance(0.7f);
    // Also places the meadow when there is no lake.
    const float waterY = horizon + H * rng.Range(0.04f, 0.08f);
    for (int i = 0; i < 2; ++i) {
        Noise hill(rng.Next());
        float base = horizon + H * (0.01f + 0.03f * i);
        float amplitude = H * 0.04f;
        float frequency = 1.0f / (W * 0.3f);
        auto outline = scenery::Ridge(canvas, hill, base, amplitude, frequency, 3, false);
        Rgb forest = Mix(mood.forest, mood.haze, 0.35f - 0.25f * i);
        canvas.FillPolygon(outline, forest);
        // Forking takes a single draw from rng, so the number of pines planted does not disturb
        // later layers.
        Rng pines = rng.Fork();
        for (float x = -10.0f; x < W + 10.0f; x += pines.Range(3.0f, 9.0f)) {
            float y =
                scenery::RidgeY(hill, x, base, amplitude, frequency, 3, false) + pines.Range(0.0f, H * 0.03f);
            // Trees on the nearer hill are larger: 0.05 of the height against 0.03, before
            // variation.
            float size = H * (0.03f + 0.02f * i) * pines.Range(0.6f, 1.4f);
            scenery::Pine(canvas, x, y, size, Shade(forest, pines.Range(0.7f, 1.1f)),
                          Mix(forest, mood.snowLight, 0.2f));
        }
    }
    if (lake) {
        // Must follow the ranges, foothills and pines, since it mirrors what is already on the
        // canvas, and precede the shore, which should not be reflected.
        scenery::Reflect(canvas, rng, waterY, Mix(mood.sky[1].colour, mood.forest, 0.3f), 0.25f);
        // A near shore of rocks and grass.
        Noise shore(rng.Next());
        auto outline = scenery::Ridge(canvas, shore, H * 0.93f, H * 0.05f, 1.0f / (W * 0.4f), 3, false);
        canvas.FillPolygon(outline, Shade(mood.forest, 1.2f));
        scenery::Grass(canvas, rng, H * 0.9f, H + 10.0f, static_cast<int>(W * 1.5f), Shade(mood.forest, 0.8f),
                       Mix(mood.forest, mood.sun, 0.35f), H * 0.05f);
    } else {
        Noise meadow(rng.Next());
        auto outline =
            scenery::Ridge(canvas, meadow, waterY + H * 0.05f, H * 0.04f, 1.0f / (W * 0.5f), 3, false);
        canvas.FillPolygon(outline, Mix(mood.forest, Hex(0x7ab04a), 0.6f));
        // Uses more blades than the lake shore because this grass covers a much deeper strip.
        scenery::Grass(canvas, rng, waterY + H * 0.02f, H + 10.0f, static_cast<int>(W * 4.0f),
                       Shade(mood.forest, 1.1f), Mix(Hex(0x9ad060), mood.sun, 0.3f), H * 0.06f);
    }
    // Boulders in front.
    for (int k = rng.Range(2, 6); k > 0; --k) {
        float x = rng.Range(0.0f, W), y = rng.Range(H * 0.92f, H * 1.0f), r = H * rng.Range(0.02f, 0.05f);
        // Each boulder is a dark ellipse with a smaller, lighter one offset to its upper left as a
        // highlight.
        canvas.FillEllipse(x, y, r * 1.4f, r, 0, Shade(mood.rock, 0.7f));
        canvas.FillEllipse(x - r * 0.3f, y - r * 0.35f, r * 0.8f, r * 0.45f, 0, Shade(mood.rock, 1.05f),
                           0.8f);
    }
}

}  // namespace pictures
