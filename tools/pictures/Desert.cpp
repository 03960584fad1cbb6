/*
 * Paints a desert from back to front: sky and sun or moon, perhaps pyramids, four to six dunes,
 * then cacti and small marks on the sand. Each dune is a noise-shaped crest line filled down past
 * the bottom of the picture, so a nearer dune covers the foot of the one behind it. The chosen
 * light supplies the sky, sand and sun colours, and the horizon and the sun's x are shared by the
 * later steps.
 */
#include <cmath>
#include <vector>

#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

// The order of the sky stops matters beyond the gradient: stop 1 tints shaded sand and clouds,
// stop 2 fades the pyramids and stop 3 tints distant lit sand.
struct DesertLight {
    scenery::Stop sky[4];
    Rgb sandLight, sandShade, sun, halo;
    bool night;
};

const DesertLight kLights[] = {
    {{{0.0f, Hex(0x2b2d6e)}, {0.45f, Hex(0xb0487a)}, {0.8f, Hex(0xf78a4a)}, {1.0f, Hex(0xffd27a)}},
     Hex(0xffb060),
     Hex(0x8a3a4a),
     Hex(0xfff4d0),
     Hex(0xff9040),
     false},
    {{{0.0f, Hex(0x2f7fd8)}, {0.55f, Hex(0x86c0ec)}, {0.9f, Hex(0xf2e2c8)}, {1.0f, Hex(0xfff0d8)}},
     Hex(0xf6c884),
     Hex(0xb86a3a),
     Hex(0xfffff0),
     Hex(0xfff0c0),
     false},
    {{{0.0f, Hex(0x050a24)}, {0.5f, Hex(0x1a2260)}, {0.85f, Hex(0x46407a)}, {1.0f, Hex(0x7a5a8a)}},
     Hex(0x9a8aa8),
     Hex(0x2a2448),
     Hex(0xfafaf0),
     Hex(0xa0b0e0),
     true},
};

// The base is at baseY and the plant grows upwards, towards smaller y. Each arm is an upright
// piece joined to the trunk by a level one, the left arm lower than the right.
void Cactus(Canvas& canvas, float x, float baseY, float h, Rgb colour) {
    float w = h * 0.12f;
    canvas.StrokeLine({x, baseY}, {x, baseY - h}, w, colour);
    canvas.StrokeLine({x - w * 2.0f, baseY - h * 0.45f}, {x - w * 2.0f, baseY - h * 0.75f}, w * 0.8f, colour);
    canvas.StrokeLine({x - w * 2.0f, baseY - h * 0.45f}, {x, baseY - h * 0.45f}, w * 0.8f, colour);
    canvas.StrokeLine({x + w * 1.8f, baseY - h * 0.55f}, {x + w * 1.8f, baseY - h * 0.85f}, w * 0.8f, colour);
    canvas.StrokeLine({x + w * 1.8f, baseY - h * 0.55f}, {x, baseY - h * 0.55f}, w * 0.8f, colour);
}

// The feet stand at y and the head points right; s scales the whole figure, which is about 1.4 s
// tall.
void Camel(Canvas& canvas, float x, float y, float s, Rgb colour) {
    canvas.FillEllipse(x, y - s * 0.9f, s * 0.7f, s * 0.32f, 0, colour);
    canvas.FillEllipse(x - s * 0.1f, y - s * 1.15f, s * 0.3f, s * 0.22f, 0, colour);
    Vec2 neck[3] = {
        {x + s * 0.55f, y - s * 0.95f}, {x + s * 0.85f, y - s * 1.25f}, {x + s * 1.0f, y - s * 1.3f}};
    canvas.StrokePolyline(neck, s * 0.16f, colour);
    canvas.FillEllipse(x + s * 1.05f, y - s * 1.3f, s * 0.16f, s * 0.09f, 0, colour);
    for (float lx : {-0.45f, -0.3f, 0.3f, 0.45f})
        canvas.StrokeLine({x + lx * s, y - s * 0.8f}, {x + lx * s * 1.05f, y}, s * 0.07f, colour);
}

}  // namespace

void PaintDesert(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const DesertLight& light = kLights[(variant + rng.Int(2)) % 3];
    const float horizon = H * rng.Range(0.45f, 0.58f);
    scenery::SkyGradient(canvas, light.sky, 0, horizon);
    const float sunX = W * rng.Range(0.2f, 0.8f);
    // Stars go in before the moon so that its disc can cover them.
    if (light.night) scenery::Stars(canvas, rng, static_cast<int>(W * H / 500), 0, horizon, 1.0f);
    // At night the disc is half as large and may stand much higher, from 0.2 of the horizon's
    // height instead of 0.55.
    scenery::Sun(canvas, sunX, horizon * rng.Range(light.night ? 0.2f : 0.55f, 0.85f),
                 H * (light.night ? 0.035f : 0.07f), light.sun, light.halo, light.night ? 0.6f : 1.0f);
    scenery::Streaks(canvas, rng, horizon * 0.3f, horizon * 0.95f, Mix(light.halo, light.sun, 0.5f), 0.35f);
    scenery::Clouds(canvas, rng, horizon * 0.05f, horizon * 0.6f, Mix(light.halo, Rgb{1, 1, 1}, 0.5f),
                    Mix(light.sandShade, light.sky[1].colour, 0.5f), rng.Range(0.25f, 0.4f), H * 0.2f);

    const bool pyramids = rng.Chance(0.4f);
    if (pyramids) {
        for (int k = rng.Range(2, 3); k > 0; --k) {
            float x = rng.Range(0.1f, 0.9f) * W, s = H * rng.Range(0.08f, 0.16f), y = horizon + H * 0.02f;
            // Both triangles share the edge from the tip to a point right of the middle of the
            // base, which makes it look like the corner between two faces.
            Vec2 lit[3] = {{x - s, y}, {x, y - s}, {x + s * 0.2f, y}};
            Vec2 dark[3] = {{x + s * 0.2f, y}, {x, y - s}, {x + s, y}};
            canvas.FillPolygon(lit, Mix(light.sandLight, light.sky[2].colour, 0.35f));
            canvas.FillPolygon(dark, Mix(light.sandShade, light.sky[2].colour, 0.35f));
            // A course at height r spans what is left of the triangle there: with s = 100 and r =
            // 0.3 it lies 30 above the base and reaches 70 to each side.
            for (float r = 0.1f; r < 1.0f; r += 0.1f)
                canvas.StrokeLine({x - s * (1 - r), y - s * r}, {x + s * (1 - r), y - s * r}, 1.0f,
                                  Shade(light.sandShade, 0.8f), 0.35f);
        }
    }
    const int dunes = rng.Range(4, 6);
    Noise ripples(rng.Next());
    for (int i = 0; i < dunes; ++i) {
        // Dividing by dunes - 1 needs at least two dunes; the range above gives four or more.
        float t = static_cast<float>(i) / (dunes - 1);
        Noise crestNoise(rng.Next());
        // Squaring t crowds the far dunes together near the horizon. With five dunes the bases lie
        // at about 0.05, 0.10, 0.26, 0.53 and 0.90 of the way down the sand.
        float base = horizon + (H - horizon) * (0.05f + 0.85f * t * t);
        float amplitude = H * (0.06f + 0.05f * t);
        float frequency = 1.0f / (W * (0.4f + 0.5f * t));
        float offset = rng.Range(0.0f, 40.0f);
        std::vector<float> crest(static_cast<size_t>(canvas.width()) + 2);
        for (int x = 0; x < static_cast<int>(crest.size()); ++x)
            crest[x] = base - amplitude * crestNoise.Line(x * frequency + offset, 3);
        std::vector<Vec2> outline;
        for (int x = 0; x < static_cast<int>(crest.size()); x += 3)
            outline.push_back({static_cast<float>(x), crest[x]});
        outline.push_back({W + 2.0f, H + 4.0f});
        outline.push_back({0.0f, H + 4.0f});
        Rgb sunLit = Mix(light.sandLight, light.sky[3].colour, 0.3f * (1.0f - t));
        Rgb shaded = Mix(light.sandShade, light.sky[1].colour, 0.35f * (1.0f - t));
        float ripple = 0.12f + 0.1f * t;
        canvas.FillPolygon(
            outline, PixelShader([&, sunLit, shaded, ripple](float x, float y) {
                // The clamp leaves a column on each side, because the slope reads both neighbours.
                int xi = std::clamp(static_cast<int>(x), 1, static_cast<int>(crest.size()) - 2);
                // As y grows downwards, a negative slope means that the crest climbs to the right.
                float slope = (crest[xi + 1] - crest[xi - 1]) * 0.5f;
                // The side facing the sun is lit, the lee side in shadow, blending over the crest.
                bool facing = (x < sunX) ? slope < 0 : slope > 0;
                float depth = (y - crest[xi]) / (H * 0.08f);
                // The two sides differ most at the crest, 0.85 against 0.35, and draw together to
                // 0.6 and 0.7 further down.
                float k = facing ? 0.85f - 0.25f * Smoothstep(0.0f, 3.0f, depth)
                                 : 0.35f + 0.35f * Smoothstep(0.0f, 2.5f, depth);
                // Level ground has no clear side, so it is pulled halfway to a middle tone: at
                // slope 0 a k of 0.85 becomes 0.7. At a slope of 0.5 the pull is only about 2
                // percent.
                k = Lerp(k, 0.55f, std::exp(-std::fabs(slope) * 6.0f) * 0.5f);
                // The ripples follow the crest in part, and the noise bends them so that they
                // don't run as even stripes.
                float wave =
                    std::sin((y - crest[xi] * 0.6f) * ripple + ripples.Fbm(x / 80.0f, y / 30.0f, 2) * 6.0f);
                Rgb c = Mix(shaded, sunLit, std::clamp(k + 0.06f * wave, 0.0f, 1.0f));
                return c;
            }));
        // The caravan walks on the last dune but one and is painted before the front dune, which
        // can then hide part of it.
        if (i == dunes - 2 && rng.Chance(0.6f)) {
            float x0 = rng.Range(0.1f, 0.6f) * W;
            int camels = rng.Range(3, 6);
            const float s = H * rng.Range(0.035f, 0.05f);
            for (int c = 0; c < camels; ++c) {
                float x = x0 + c * s * 2.6f;
                // The caravan may run past the right edge; the clamp keeps the crest lookup inside
                // the array.
                int xi = std::clamp(static_cast<int>(x), 0, static_cast<int>(crest.size()) - 1);
                Camel(canvas, x, crest[xi] + s * 0.1f, s, Shade(light.sandShade, 0.3f));
            }
        }
    }
    // Without pyramids there are always cacti, and no random number is used to decide it.
    if (!pyramids || rng.Chance(0.5f)) {
        for (int k = rng.Range(2, 5); k > 0; --k) {
            float y = rng.Range(horizon + (H - horizon) * 0.3f, H * 0.98f);
            // Height grows with nearness, from 0.045 H at the farthest allowed spot towards 0.15 H
            // at the bottom edge.
            Cactus(canvas, rng.Range(0.0f, W), y, H * 0.15f * (y - horizon) / (H - horizon),
                   Shade(Hex(0x2a5a3a), light.night ? 0.4f : 0.8f));
        }
    }
    // Pebbles and footprints of wind: small marks across the sand.
    for (int k = 0; k < static_cast<int>(W * 0.6f); ++k) {
        float y = rng.Range(horizon, H), x = rng.Range(0.0f, W);
        float near = (y - horizon) / (H - horizon);
        canvas.FillEllipse(x, y, 1.0f + 3.0f * near, 0.6f + 1.5f * near, 0, Shade(light.sandShade, 0.7f),
                           0.5f);
    }
}

}  // namespace pictures
