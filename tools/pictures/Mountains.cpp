#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

struct Mood {
    scenery::Stop sky[3];
    Rgb rock, snowLight, snowShade, forest, haze, sun, cloudLight, cloudShade;
};

const Mood kMoods[] = {
    {{{0.0f, Hex(0x1f5fbf)}, {0.6f, Hex(0x6fb0ec)}, {1.0f, Hex(0xd8ecf6)}},
     Hex(0x6a6470), Hex(0xffffff), Hex(0x9fb6d8), Hex(0x1f4a2c), Hex(0xc8dcec), Hex(0xfffbe8), Hex(0xffffff),
     Hex(0xb0bed4)},
    {{{0.0f, Hex(0x3a2a6e)}, {0.55f, Hex(0xe0708a)}, {1.0f, Hex(0xffc38a)}},
     Hex(0x6a4a66), Hex(0xffe4d0), Hex(0xa87aa8), Hex(0x2a2438), Hex(0xe8a0a0), Hex(0xfff0d0), Hex(0xffd0b0),
     Hex(0x9a6a98)},
    {{{0.0f, Hex(0x5a9ad8)}, {0.6f, Hex(0xa8d0ec)}, {1.0f, Hex(0xfff0d8)}},
     Hex(0x7a6a60), Hex(0xfffaf0), Hex(0xb0bcd8), Hex(0x2a5a3a), Hex(0xe8e0d8), Hex(0xfffff0), Hex(0xffffff),
     Hex(0xc0c4d4)},
};

}  // namespace

void PaintMountains(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const Mood& mood = kMoods[(variant + rng.Int(3)) % 3];
    const float horizon = H * rng.Range(0.55f, 0.65f);
    scenery::SkyGradient(canvas, mood.sky, 0, horizon);
    scenery::Sun(canvas, W * rng.Range(0.1f, 0.9f), H * rng.Range(0.08f, 0.25f), H * 0.03f, mood.sun,
                 mood.cloudLight, 0.8f);
    scenery::Clouds(canvas, rng, -H * 0.05f, horizon * 0.7f, mood.cloudLight, mood.cloudShade,
                    rng.Range(0.4f, 0.6f), H * rng.Range(0.15f, 0.25f));

    Noise gully(rng.Next());
    Field gullies(canvas.width(), canvas.height(), 2,
                  [&](float x, float y) { return gully.Ridged(x / 90.0f, y / 55.0f, 4); });
    Noise snowNoise(rng.Next());
    const int ranges = 3;
    for (int i = 0; i < ranges; ++i) {
        float t = static_cast<float>(i) / (ranges - 1);
        Noise ridge(rng.Next());
        float base = horizon - H * (0.12f - 0.08f * t);
        float amplitude = H * (0.42f - 0.14f * t) * rng.Range(0.8f, 1.1f);
        float frequency = 1.0f / (W * rng.Range(0.5f, 0.8f));
        float offset = rng.Range(0.0f, 50.0f);
        std::vector<float> crest(static_cast<size_t>(canvas.width()) + 1);
        float top = H;
        for (int x = 0; x <= canvas.width(); ++x) {
            crest[x] = scenery::RidgeY(canvas, ridge, static_cast<float>(x), base, amplitude, frequency, 5, true, offset);
            top = std::min(top, crest[x]);
        }
        auto outline = scenery::Ridge(canvas, ridge, base, amplitude, frequency, 5, true, offset);
        float bottom = horizon + H * 0.05f;
        outline[outline.size() - 2].y = bottom;
        outline[outline.size() - 1].y = bottom;
        Rgb rock = Mix(mood.rock, mood.haze, 0.6f * (1.0f - t));
        Rgb snowLight = Mix(mood.snowLight, mood.haze, 0.3f * (1.0f - t));
        Rgb snowShade = Mix(mood.snowShade, mood.haze, 0.4f * (1.0f - t));
        float snowLine = top + (bottom - top) * rng.Range(0.35f, 0.55f);
        canvas.FillPolygon(outline, PixelShader([&, rock, snowLight, snowShade, snowLine](float x, float y) {
            int xi = std::clamp(static_cast<int>(x), 0, static_cast<int>(crest.size()) - 2);
            float slope = crest[xi + 1] - crest[xi];
            float g = gullies(x, y);
            // Faces turned to the light are brighter; gullies carve both.
            float light = std::clamp(0.65f - slope * 0.6f + (g - 0.5f) * 0.9f, 0.15f, 1.2f);
            float below = y - crest[xi];
            float snowy = Smoothstep(snowLine + 40.0f * snowNoise.Fbm(x / 60.0f, y / 40.0f, 3), snowLine - 30.0f,
                                     y) * Smoothstep(-0.1f, 0.35f, g + 0.25f - below / 900.0f);
            Rgb stone = rock * (0.55f + 0.55f * light);
            Rgb snow = Mix(snowShade, snowLight, std::clamp(light, 0.0f, 1.0f));
            return Mix(stone, snow, snowy);
        }));
    }
    // Forested foothills.
    const bool lake = rng.Chance(0.7f);
    const float waterY = horizon + H * rng.Range(0.04f, 0.08f);
    for (int i = 0; i < 2; ++i) {
        Noise hill(rng.Next());
        float base = horizon + H * (0.01f + 0.03f * i);
        float amplitude = H * 0.04f;
        float frequency = 1.0f / (W * 0.3f);
        auto outline = scenery::Ridge(canvas, hill, base, amplitude, frequency, 3, false);
        Rgb forest = Mix(mood.forest, mood.haze, 0.35f - 0.25f * i);
        canvas.FillPolygon(outline, forest);
        Rng pines = rng.Fork();
        for (float x = -10.0f; x < W + 10.0f; x += pines.Range(3.0f, 9.0f)) {
            float y = scenery::RidgeY(canvas, hill, x, base, amplitude, frequency, 3, false) +
                      pines.Range(0.0f, H * 0.03f);
            float size = H * (0.03f + 0.02f * i) * pines.Range(0.6f, 1.4f);
            scenery::Pine(canvas, x, y, size, Shade(forest, pines.Range(0.7f, 1.1f)), Mix(forest, mood.snowLight, 0.2f));
        }
    }
    if (lake) {
        scenery::Reflect(canvas, rng, waterY, Mix(mood.sky[1].colour, mood.forest, 0.3f), 0.25f);
        // A near shore of rocks and grass.
        Noise shore(rng.Next());
        auto outline = scenery::Ridge(canvas, shore, H * 0.93f, H * 0.05f, 1.0f / (W * 0.4f), 3, false);
        canvas.FillPolygon(outline, Shade(mood.forest, 1.2f));
        scenery::Grass(canvas, rng, H * 0.9f, H + 10.0f, static_cast<int>(W * 1.5f), Shade(mood.forest, 0.8f),
                       Mix(mood.forest, mood.sun, 0.35f), H * 0.05f);
    } else {
        Noise meadow(rng.Next());
        auto outline = scenery::Ridge(canvas, meadow, waterY + H * 0.05f, H * 0.04f, 1.0f / (W * 0.5f), 3, false);
        canvas.FillPolygon(outline, Mix(mood.forest, Hex(0x7ab04a), 0.6f));
        scenery::Grass(canvas, rng, waterY + H * 0.02f, H + 10.0f, static_cast<int>(W * 4.0f), Shade(mood.forest, 1.1f),
                       Mix(Hex(0x9ad060), mood.sun, 0.3f), H * 0.06f);
    }
    // Boulders in front.
    for (int k = rng.Range(2, 6); k > 0; --k) {
        float x = rng.Range(0.0f, W), y = rng.Range(H * 0.92f, H * 1.0f), r = H * rng.Range(0.02f, 0.05f);
        canvas.FillEllipse(x, y, r * 1.4f, r, 0, Shade(mood.rock, 0.7f));
        canvas.FillEllipse(x - r * 0.3f, y - r * 0.35f, r * 0.8f, r * 0.45f, 0, Shade(mood.rock, 1.05f), 0.8f);
    }
}

}  // namespace pictures
