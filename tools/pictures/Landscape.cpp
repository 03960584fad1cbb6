/*
 * Paints a countryside under one of four kinds of light, from the sky down to the flowers in
 * front. PaintLandscape draws the sky, then builds all the Layer records before painting any,
 * because each ridge needs the next one's base to know how far down to fill. The loop goes from
 * far to near, giving each ridge its fields, trees and perhaps cottages before the next one covers
 * its lower part. With a lake, the reflection is made once, between far and near layers. The
 * meadow and birds come last.
 */
#include <cmath>
#include <vector>

#include "Cells.h"
#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

struct TimeOfDay {
    scenery::Stop sky[4];
    Rgb haze, hillNear, hillFar, sun, sunHalo, cloudLight, cloudShade;
    float light;  // how lit the ground is
    bool night;
};

const TimeOfDay kTimes[] = {
    {{{0.0f, Hex(0x2a66c4)}, {0.45f, Hex(0x5c9fe3)}, {0.85f, Hex(0xb4dbf2)}, {1.0f, Hex(0xe6f3e8)}},
     Hex(0xcfe2ee),
     Hex(0x4a9a32),
     Hex(0x86b8a4),
     Hex(0xfffbe8),
     Hex(0xfff2c0),
     Hex(0xffffff),
     Hex(0xaebed6),
     1.0f,
     false},
    {{{0.0f, Hex(0x2a1659)}, {0.4f, Hex(0x8a2c6b)}, {0.75f, Hex(0xe4574a)}, {1.0f, Hex(0xffb347)}},
     Hex(0xf08a5d),
     Hex(0x4a2a40),
     Hex(0xa2506a),
     Hex(0xfff1c9),
     Hex(0xff9a3c),
     Hex(0xffc48a),
     Hex(0x7a3a6a),
     0.65f,
     false},
    {{{0.0f, Hex(0x7ab0ec)}, {0.5f, Hex(0xb3d0f0)}, {0.85f, Hex(0xf6dcc8)}, {1.0f, Hex(0xfdebd3)}},
     Hex(0xe9e1dc),
     Hex(0x4f8a52),
     Hex(0xa9bfc2),
     Hex(0xfffaf0),
     Hex(0xffe2b8),
     Hex(0xfff8f0),
     Hex(0xc4c0cc),
     0.9f,
     false},
    {{{0.0f, Hex(0x070b22)}, {0.5f, Hex(0x15215a)}, {0.85f, Hex(0x334b8a)}, {1.0f, Hex(0x5a6aa0)}},
     Hex(0x3a4a80),
     Hex(0x1a2a3a),
     Hex(0x2c3a66),
     Hex(0xf4f2e4),
     Hex(0x9fb2e8),
     Hex(0x8f9cc6),
     Hex(0x2a3566),
     0.4f,
     true},
};

const Rgb kCrops[] = {Hex(0x6aa84f), Hex(0xd9c060), Hex(0x9ccc70), Hex(0x3e7f25),
                      Hex(0xe8c888), Hex(0x8fbc5a), Hex(0xc07a3a), Hex(0xb7a0d8)};

struct Layer {
    Noise ridge;
    // t is the depth: 0 for the farthest ridge, 1 for the nearest. The other four must reach Ridge
    // and RidgeY unchanged, or trees and cottages no longer follow the crest.
    float base, amplitude, frequency, offset, t;
};

}  // namespace

void PaintLandscape(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // Adding 0 or 2 keeps variant's parity: an even one gives row 0 or 2, both daylight, and an
    // odd one gives row 1 or 3, the dim sky or the night.
    const TimeOfDay& tod = kTimes[(variant + rng.Int(2) * 2) % 4];
    const float horizon = H * rng.Range(0.40f, 0.52f);
    scenery::SkyGradient(canvas, tod.sky, 0, horizon + H * 0.1f);

    const float sunX = W * rng.Range(0.15f, 0.85f);
    const float sunY = horizon * (tod.night ? rng.Range(0.2f, 0.4f) : rng.Range(0.3f, 0.8f));
    if (tod.night || tod.light < 0.7f)
        scenery::Stars(canvas, rng, static_cast<int>(W * H / (tod.night ? 600 : 1500)), 0, horizon * 0.7f,
                       tod.night ? 0.9f : 0.5f);
    scenery::Sun(canvas, sunX, sunY, H * (tod.night ? 0.035f : rng.Range(0.03f, 0.05f)), tod.sun, tod.sunHalo,
                 tod.night ? 0.5f : 1.0f);
    scenery::Clouds(canvas, rng, -H * 0.05f, horizon * 0.92f, tod.cloudLight, tod.cloudShade,
                    rng.Range(0.45f, 0.62f), H * rng.Range(0.16f, 0.26f));
    scenery::Streaks(canvas, rng, horizon * 0.5f, horizon, tod.cloudLight, 0.3f);

    const bool lake = rng.Chance(0.5f);
    const float waterY = horizon + H * rng.Range(0.07f, 0.12f);
    const int count = rng.Range(5, 7);
    std::vector<Layer> layers;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / (count - 1);
        // Squaring t packs the far ridges together near the horizon. With a lake, layers from t
        // 0.55 on are placed below the water line instead: t 0.75 sits 42% of the way from waterY
        // to the bottom and t 1 sits 57%.
        float base = lake && t >= 0.55f ? waterY + (H - waterY) * (0.3f + 0.6f * (t - 0.55f))
                                        : horizon + (H - horizon) * 0.78f * t * t + H * 0.01f;
        layers.push_back({Noise(rng.Next()), base, H * (0.11f - 0.06f * t) * rng.Range(0.7f, 1.3f),
                          1.0f / (W * (0.35f + 0.3f * t)), rng.Range(0.0f, 100.0f), t});
    }
    Noise texNoise(rng.Next());
    Field texture(canvas.width(), canvas.height(), 3,
                  [&](float x, float y) { return texNoise.Fbm(x / 70.0f, y / 45.0f, 4); });
    Cells farms(rng.Next(), W * 0.09f, 0.9f, 0.45f);
    Noise rows(rng.Next());

    bool reflected = false;
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& L = layers[i];
        // Runs once, just before the first near layer, when the canvas holds only the sky and the
        // far ridges with what stands on them; the near shores are then painted over the water.
        if (lake && !reflected && L.t >= 0.55f) {
            scenery::Reflect(canvas, rng, waterY, Mix(tod.sky[2].colour, tod.haze, 0.4f), 0.25f);
            reflected = true;
        }
        auto outline = scenery::Ridge(canvas, L.ridge, L.base, L.amplitude, L.frequency, 4, false, L.offset);
        // Only the band down to where the next layer can reach needs painting.
        float bottom = i + 1 < layers.size() ? layers[i + 1].base + layers[i + 1].amplitude * 0.9f : H + 8.0f;
        if (lake && i + 1 < layers.size() && layers[i + 1].t >= 0.55f && L.t < 0.55f) bottom = waterY + 2.0f;
        // The outline's last two points are its bottom corners, moved here to the depth worked out
        // above.
        outline[outline.size() - 2].y = bottom;
        outline[outline.size() - 1].y = bottom;
        // Haze fades with the square of the distance left to the viewer: 65% for the farthest
        // ridge, about 16% at t 0.5 and none at t 1.
        Rgb colour = Mix(Mix(tod.hillFar, tod.hillNear, L.t), tod.haze, 0.65f * (1.0f - L.t) * (1.0f - L.t));
        const bool farmland = L.t > 0.2f && L.t < 0.9f && rng.Chance(0.75f);
        const float light = tod.light;
        canvas.FillPolygon(
            outline, PixelShader([&, colour, farmland, light](float x, float y) {
                Rgb c = colour * (0.9f + 0.22f * texture(x, y));
                if (!farmland) return c;
                CellHit cell = farms.At(x, y);
                // The id's low bits choose the crop and bits 8 and 9 the row direction, so two
                // fields with the same crop can still have different rows. Far fields are pulled
                // closer to the hill colour.
                Rgb crop = Mix(kCrops[cell.id % std::size(kCrops)], colour, 0.35f + 0.3f * (1.0f - L.t));
                float angle = (cell.id >> 8) % 4 * 0.8f;
                float stripe =
                    std::sin((x * std::cos(angle) + y * 3.0f * std::sin(angle)) * (0.25f + 0.3f * L.t));
                crop = crop * (0.9f + 0.1f * stripe) * (0.92f + 0.16f * rows.Sample(x / 18.0f, y / 18.0f));
                // A light of 1 keeps the crop colour as it is; at 0.4, 60% of it gives way to the
                // darkened hill colour.
                crop = Mix(Shade(colour, 0.8f), crop, light);
                // Hedgerows between the fields.
                float hedge = Smoothstep(1.0f + 3.0f * L.t, 0.0f, cell.edge);
                return Mix(Mix(c, crop, 0.8f), Shade(tod.hillNear, 0.45f * light + 0.1f), hedge);
            }));
        int trees = static_cast<int>(rng.Range(8.0f, 24.0f) * (0.4f + L.t));
        // Trees draw from their own generator, so changing how many there are, or what RoundTree
        // draws, does not shift the numbers that cottages and later layers take from rng.
        Rng treeRng = rng.Fork();
        for (int k = 0; k < trees; ++k) {
            float x = treeRng.Range(0.0f, W);
            float crest = scenery::RidgeY(L.ridge, x, L.base, L.amplitude, L.frequency, 4, false, L.offset);
            float y = crest + treeRng.Range(0.0f, H * 0.05f * L.t + 2.0f);
            float size = H * (0.02f + 0.07f * L.t * L.t) * treeRng.Range(0.6f, 1.3f);
            Rgb leaf = Shade(Mix(colour, tod.hillNear, 0.6f), 0.6f + 0.3f * light);
            if (treeRng.Chance(0.5f))
                scenery::Pine(canvas, x, y, size, Shade(leaf, 0.8f), Mix(leaf, tod.sunHalo, 0.3f));
            else
                scenery::RoundTree(canvas, treeRng, x, y, size, leaf, Shade(leaf, 0.45f));
        }
        if (L.t > 0.3f && L.t < 0.95f && rng.Chance(0.6f)) {
            // A cottage or two, windows lit after dark.
            for (int k = rng.Range(1, 2); k > 0; --k) {
                float x = rng.Range(0.08f * W, 0.92f * W);
                float y = scenery::RidgeY(L.ridge, x, L.base, L.amplitude, L.frequency, 4, false, L.offset) +
                          H * 0.02f;
                float s = H * 0.02f * (0.4f + L.t);
                Rgb wall = tod.night ? Hex(0x2a2a3a) : Shade(Hex(0xf2e6d0), light);
                canvas.FillRect(x - s, y - s, x + s, y + s * 0.3f, wall);
                Vec2 roof[3] = {{x - s * 1.25f, y - s}, {x, y - s * 1.9f}, {x + s * 1.25f, y - s}};
                canvas.FillPolygon(roof, Shade(Hex(0xa8402e), light));
                Rgb window = tod.night || light < 0.7f ? Hex(0xffd27a) : Hex(0x3a4a66);
                canvas.FillRect(x - s * 0.6f, y - s * 0.6f, x - s * 0.15f, y - s * 0.15f, window);
                canvas.FillRect(x + s * 0.2f, y - s * 0.4f, x + s * 0.6f, y + s * 0.3f,
                                Shade(Hex(0x6a4a30), light));
                if (tod.night) canvas.Glow(x, y - s * 0.4f, s * 5.0f, Hex(0xffb040), 0.2f);
            }
        }
    }
    // Meadow in front: grass and flowers, as lit as the rest of the scene.
    const float front = layers.back().base - layers.back().amplitude * 0.2f;
    scenery::Grass(canvas, rng, front, H + 10.0f, static_cast<int>(W * 3.0f), Shade(tod.hillNear, 0.5f),
                   Shade(Mix(tod.hillNear, tod.sunHalo, 0.35f), 0.6f + 0.5f * tod.light), H * 0.05f);
    static const Rgb kPetals[] = {Hex(0xff5a7a), Hex(0xffd84a), Hex(0xffffff), Hex(0xb070ff), Hex(0xff8a3a)};
    const int flowers = static_cast<int>(W * rng.Range(0.15f, 0.35f));
    for (int k = 0; k < flowers; ++k) {
        // The square root pushes flowers towards the bottom edge: about three quarters of them
        // fall in the lower half. The radius below grows with y as well, up to fourfold.
        float y = front + (H - front) * std::sqrt(rng.Uniform());
        float x = rng.Range(0.0f, W);
        float r = H * 0.0035f * (1.0f + 3.0f * (y - front) / (H - front)) * rng.Range(0.6f, 1.2f);
        Rgb c = Shade(kPetals[rng.Int(5)], 0.35f + 0.65f * tod.light);
        for (int p = 0; p < 5; ++p) {
            // 1.2566 is a fifth of a full turn in radians. Offsets of 0.8 across but 0.6 down
            // flatten the flower as if seen at a slant.
            float a = p * 1.2566f;
            canvas.FillCircle(x + std::cos(a) * r * 0.8f, y + std::sin(a) * r * 0.6f, r * 0.6f, c);
        }
        canvas.FillCircle(x, y, r * 0.35f, Shade(Hex(0xffd040), 0.4f + 0.6f * tod.light));
    }
    scenery::Birds(canvas, rng, rng.Range(0, 7), W * 0.1f, H * 0.1f, W * 0.9f, horizon * 0.7f,
                   tod.night ? Hex(0x1a2040) : Hex(0x2a2a3a), H * 0.012f);
}

}  // namespace pictures
