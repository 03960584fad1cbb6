/*
 * Paints a night sky with curtains of light over snowy hills, from back to front: sky, faint band,
 * stars, curtains, hills, then a lake or a snow field, pines and, without a lake, a cabin. Each
 * layer covers or brightens what is already on the canvas, so the order of the blocks is the depth
 * order. The random choices come from one generator in sequence; adding, removing or moving a draw
 * changes everything drawn after it for the same seed. The variant only shifts the curtains'
 * palette.
 */
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

// base, amplitude and height are in pixels and strength scales the light. hueShift picks the
// colour pair and also the line through the noise that shapes the hem.
struct Curtain {
    Noise path, rays;
    float base, amplitude, height, hueShift, strength;
};

}  // namespace

void PaintAurora(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const float horizon = H * rng.Range(0.58f, 0.7f);
    const scenery::Stop sky[] = {{0.0f, Hex(0x02040f)}, {0.5f, Hex(0x081a38)}, {1.0f, Hex(0x17385a)}};
    scenery::SkyGradient(canvas, sky, 0, horizon);
    // The Milky Way: a faint band with dust.
    Noise band(rng.Next());
    float bandAngle = rng.Range(-0.6f, 0.6f), bandY = horizon * rng.Range(0.2f, 0.5f);
    Field milky(canvas.width(), canvas.height(), 3, [&](float x, float y) {
        // Vertical distance from a tilted line through the middle of the picture, in units of 0.12
        // H. The band falls to about 37% of its brightness at one unit.
        float d = (y - bandY - (x - W * 0.5f) * std::tan(bandAngle)) / (H * 0.12f);
        return std::exp(-d * d) * (0.5f + 0.5f * band.Fbm(x / 60.0f, y / 60.0f, 4));
    });
    canvas.Apply(
        [&](float x, float y, Rgb p) { return y < horizon ? p + Hex(0x4a5a7a) * (0.35f * milky(x, y)) : p; });
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 650), 0, horizon, 0.9f);

    // Curtains of light: a glowing lower hem, rays rising from it, green at the hem and violet above.
    std::vector<Curtain> curtains;
    const int count = rng.Range(2, 3);
    const float palette = (variant % 3) * 0.33f + rng.Range(0.0f, 0.2f);
    // The draws sit inside braces, which C++ evaluates from left to right. As plain function
    // arguments their order would be unspecified, and one seed could give different pictures.
    for (int i = 0; i < count; ++i)
        curtains.push_back({Noise(rng.Next()), Noise(rng.Next()), horizon * rng.Range(0.45f, 0.8f),
                            H * rng.Range(0.12f, 0.22f), H * rng.Range(0.18f, 0.4f), palette + i * 0.15f,
                            rng.Range(0.8f, 1.2f)});
    const Rgb kHem[] = {Hex(0x3cff9a), Hex(0x40e0ff), Hex(0xff70c0), Hex(0x9aff60)};
    const Rgb kTop[] = {Hex(0x8a40ff), Hex(0x3a60ff), Hex(0xff4060), Hex(0x30c0ff)};
    std::vector<std::vector<float>> hems;
    // A hem depends only on the column, so it is worked out once per column here instead of for
    // every pixel below.
    for (const Curtain& c : curtains) {
        std::vector<float> hem(static_cast<size_t>(canvas.width()));
        for (int x = 0; x < canvas.width(); ++x)
            hem[x] = c.base + c.amplitude * c.path.Fbm((x + 0.5f) / (W * 0.3f), c.hueShift * 10.0f, 4);
        hems.push_back(std::move(hem));
    }
    for (int y = 0; y < static_cast<int>(horizon); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            Rgb light{};
            for (size_t ci = 0; ci < curtains.size(); ++ci) {
                const Curtain& c = curtains[ci];
                float hem = hems[ci][x];
                float above = (hem - py) / c.height;  // 0 at the hem, 1 at the top
                // What is cut off is already faint: the fade is about 0.02 at -0.15 and 0.06 at
                // 1.3. The test also skips the noise calls for most distant pixels.
                if (above < -0.15f || above > 1.3f) continue;
                // Light dies quickly below the hem and slowly above it. Both branches give 1 at
                // the hem, so there is no step between them.
                float fade = above < 0 ? std::exp(above * 25.0f) : std::exp(-above * 2.2f);
                float ray = 0.55f + 0.45f * c.rays.Fbm(px / 7.0f + above * 2.0f, above * 0.8f, 2);
                // Some stretches of a curtain blaze, others are faint.
                float surge = 0.3f + 0.7f * Smoothstep(-0.35f, 0.4f, c.rays.Sample(px / 260.0f, 7.5f));
                float k = fade * ray * ray * surge * c.strength;
                // For variants from 0 up, hueShift is at most 0.66 + 0.2 + 0.3 = 1.16, which gives
                // 0 to 3. For example 0.91 * 3 = 2.73 picks pair 2. The mask keeps the index
                // inside the two tables of four.
                int index = static_cast<int>(c.hueShift * 3.0f) & 3;
                light += Mix(kHem[index], kTop[index], Smoothstep(0.0f, 1.0f, above)) * k;
            }
            Rgb& p = canvas.At(x, y);
            p = p + light * 1.25f;
        }

    // Snowy hills and dark pines below.
    Noise hill(rng.Next());
    auto ridge = scenery::Ridge(canvas, hill, horizon, H * 0.08f, 1.0f / (W * 0.5f), 4, rng.Chance(0.5f));
    Noise snow(rng.Next());
    canvas.FillPolygon(ridge, PixelShader([&](float x, float y) {
                           float n = snow.Fbm(x / 50.0f, y / 25.0f, 4);
                           return Mix(Hex(0x3a5680), Hex(0xb8cce8), 0.5f + 0.6f * n);
                       }));
    const bool lake = rng.Chance(0.55f);
    const float groundY = horizon + H * 0.06f;
    if (lake) {
        scenery::Reflect(canvas, rng, groundY, Hex(0x0a1a30), 0.3f);
    } else {
        Noise field(rng.Next());
        canvas.Apply([&](float x, float y, Rgb p) {
            if (y < groundY) return p;
            float n = field.Fbm(x / 90.0f, y / 20.0f, 4);
            return Mix(Hex(0x24406a), Hex(0x8aa8d0), 0.45f + 0.45f * n);
        });
    }
    // The number of draws in this loop depends on the width and on the random steps. With a
    // generator of their own, the pines leave `rng` where it was for the cabin below.
    Rng trees = rng.Fork();
    // Starting and ending 10 pixels outside the canvas lets pines be cut by its sides instead of
    // leaving a bare strip.
    for (float x = -10.0f; x < W + 10.0f; x += trees.Range(4.0f, 14.0f)) {
        float y = groundY + trees.Range(-H * 0.01f, H * 0.01f);
        scenery::Pine(canvas, x, y, H * trees.Range(0.03f, 0.08f), Hex(0x050a14), Hex(0x14243a));
    }
    if (!lake) {
        // A cabin with warm windows, and its light on the snow.
        float x = rng.Range(0.2f, 0.8f) * W, y = groundY + H * rng.Range(0.1f, 0.2f), s = H * 0.04f;
        canvas.Glow(x, y, s * 8.0f, Hex(0xffa040), 0.25f);
        canvas.FillRect(x - s, y - s, x + s, y, Hex(0x2a1a14));
        // The fourth point lies just under the peak, which makes the roof a thin chevron, 0.2 s
        // thick in the middle.
        Vec2 roof[4] = {{x - s * 1.3f, y - s}, {x, y - s * 1.8f}, {x + s * 1.3f, y - s}, {x, y - s * 1.6f}};
        canvas.FillPolygon(roof, Hex(0xe0ecff));
        canvas.FillRect(x - s * 0.7f, y - s * 0.7f, x - s * 0.2f, y - s * 0.3f, Hex(0xffd080));
        canvas.FillRect(x + s * 0.2f, y - s * 0.7f, x + s * 0.7f, y - s * 0.3f, Hex(0xffd080));
        for (int k = 0; k < 14; ++k) {
            float tx = rng.Range(0.0f, W), ty = rng.Range(groundY + H * 0.1f, H);
            // Pines grow towards the viewer, up to 0.11 H at the bottom edge. groundY is at most
            // 0.76 H, so the divisor cannot reach zero.
            scenery::Pine(canvas, tx, ty, H * 0.08f * (ty - groundY) / (H - groundY) + H * 0.03f,
                          Hex(0x081424), Hex(0x6a8ab8));
        }
    }
}

}  // namespace pictures
