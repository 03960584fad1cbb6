/*
 * Paints lanterns in a night sky over water: dark hills and tiered roofs, their reflection, then
 * lanterns from small to large and a few soft discs of light on top. The reflection is made before
 * any lantern is drawn, so each lantern above the horizon adds its own streak where one fits on
 * the canvas. One random depth per lantern sets its size and shapes its spread and height, and
 * size alone then decides the drawing order.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Painters.h"
#include "Scenery.h"

namespace pictures {

void PaintLanterns(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const scenery::Stop skies[][4] = {
        {{0.0f, Hex(0x050828)}, {0.5f, Hex(0x1a1a5a)}, {0.85f, Hex(0x5a2a6a)}, {1.0f, Hex(0xb0505a)}},
        {{0.0f, Hex(0x02101e)}, {0.5f, Hex(0x0a2a4a)}, {0.85f, Hex(0x2a4a6a)}, {1.0f, Hex(0x8a6a5a)}},
    };
    const auto& sky = skies[(variant + rng.Int(2)) % 2];
    const float horizon = H * rng.Range(0.68f, 0.78f);
    scenery::SkyGradient(canvas, sky, 0, horizon);
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 350), 0, horizon, 0.9f);

    // Hills and temple roofs against the sky.
    Noise hill(rng.Next());
    auto ridge = scenery::Ridge(canvas, hill, horizon - H * 0.03f, H * 0.05f, 1.0f / (W * 0.4f), 4, false);
    canvas.FillPolygon(ridge, Hex(0x0a0c1e));
    for (int k = rng.Range(1, 3); k > 0; --k) {
        float x = rng.Range(0.1f, 0.9f) * W, s = H * rng.Range(0.04f, 0.07f), y = horizon - H * 0.02f;
        for (int tier = 0; tier < 3; ++tier) {
            // Each tier stands 0.9 s higher than the one below and is narrower: half goes from 1.2
            // s to 0.95 s and 0.7 s.
            float ty = y - tier * s * 0.9f, half = s * (1.2f - 0.25f * tier);
            Vec2 roof[6] = {{x - half * 1.25f, ty - s * 0.35f}, {x - half * 0.8f, ty - s * 0.55f},
                            {x + half * 0.8f, ty - s * 0.55f},  {x + half * 1.25f, ty - s * 0.35f},
                            {x + half * 0.7f, ty - s * 0.45f},  {x - half * 0.7f, ty - s * 0.45f}};
            canvas.FillPolygon(roof, Hex(0x06070f));
            canvas.FillRect(x - half * 0.7f, ty - s * 0.46f, x + half * 0.7f, ty, Hex(0x06070f));
            canvas.FillRect(x - half * 0.5f, ty - s * 0.3f, x + half * 0.5f, ty - s * 0.1f, Hex(0xffb050),
                            0.8f);
        }
    }
    scenery::Reflect(canvas, rng, horizon, Hex(0x0a1030), 0.3f);

    // Lanterns: warm paper glowing from inside, smaller and hazier far away.
    struct Lantern {
        float x, y, s, tilt;
    };
    std::vector<Lantern> lanterns;
    const int count = rng.Range(60, 130);
    const float cx = rng.Range(0.3f, 0.7f) * W;
    for (int i = 0; i < count; ++i) {
        float depth = rng.Uniform();
        // Cubing depth keeps most lanterns small: depth 0.5 gives about 0.012 H, depth 1 gives
        // 0.051 H. The constant part keeps s above 0, which matters because the body's shader
        // divides by it.
        float s = H * (0.006f + 0.045f * depth * depth * depth);
        float x = cx + rng.Range(-0.6f, 0.6f) * W * (0.4f + depth);
        float y = horizon * (0.05f + 0.9f * rng.Uniform()) * (1.0f - 0.3f * depth) + H * 0.25f * depth;
        lanterns.push_back({x, y, s, rng.Range(-0.15f, 0.15f)});
    }
    // s rises with depth, so sorting by size puts the nearest lanterns last, where they cover the
    // ones behind.
    std::sort(lanterns.begin(), lanterns.end(), [](const Lantern& l, const Lantern& r) { return l.s < r.s; });
    const Rgb warm[] = {Hex(0xffb040), Hex(0xff8a30), Hex(0xffd070), Hex(0xff6a3a)};
    for (const Lantern& l : lanterns) {
        Rgb c = warm[rng.Int(4)];
        canvas.Glow(l.x, l.y, l.s * 6.0f, c, 0.22f);
        float ca = std::cos(l.tilt), sa = std::sin(l.tilt);
        // Turns a point given relative to the lantern's centre by its tilt. v grows downwards, so
        // the narrower edge at +s is the bottom.
        auto at = [&](float u, float v) { return Vec2{l.x + u * ca - v * sa, l.y + u * sa + v * ca}; };
        Vec2 body[4] = {at(-l.s * 0.6f, -l.s), at(l.s * 0.6f, -l.s), at(l.s * 0.45f, l.s),
                        at(-l.s * 0.45f, l.s)};
        canvas.FillPolygon(
            body, PixelShader([&, c](float x, float y) {
                float d =
                    std::sqrt((x - l.x) * (x - l.x) + (y - l.y - l.s * 0.3f) * (y - l.y - l.s * 0.3f)) / l.s;
                return Mix(Mix(c, Rgb{1, 0.95f, 0.8f}, 0.7f), Shade(c, 0.75f), Smoothstep(0.1f, 1.1f, d));
            }));
        if (l.s > 6.0f) {
            // Ribs stand at -0.3, 0 and 0.3. The bound is 0.31 so that rounding in the repeated
            // addition cannot drop the last one.
            for (float u = -0.3f; u <= 0.31f; u += 0.3f)
                canvas.StrokeLine(at(u * l.s * 1.5f, -l.s), at(u * l.s * 1.2f, l.s),
                                  std::max(0.6f, l.s * 0.04f), Shade(c, 0.6f), 0.6f);
            canvas.FillRect(at(-l.s * 0.45f, l.s).x, at(0, l.s).y - l.s * 0.1f, at(l.s * 0.45f, l.s).x,
                            at(0, l.s).y + l.s * 0.05f, Shade(c, 0.5f));
        }
        // Each lantern's trace on the water below it.
        if (l.y < horizon) {
            // Squeezes the height to 35%: a lantern 200 pixels above the horizon leaves its streak
            // 70 pixels below it.
            float ry = horizon + (horizon - l.y) * 0.35f;
            if (ry < H)
                canvas.StrokeLine({l.x - l.s, ry}, {l.x + l.s, ry}, std::max(1.0f, l.s * 0.3f), c, 0.25f,
                                  Blend::Add);
        }
    }
    // Soft bokeh of lights nearest the viewer.
    for (int k = rng.Range(8, 18); k > 0; --k) {
        float x = rng.Range(0.0f, W), y = rng.Range(0.0f, H), r = H * rng.Range(0.02f, 0.06f);
        // Disc and outline pick their colours separately, so they can differ; adding them at low
        // strength brightens the picture without hiding it.
        canvas.FillCircle(x, y, r, warm[rng.Int(4)], 0.12f, Blend::Add);
        canvas.StrokeCircle(x, y, r, 2.0f, warm[rng.Int(4)], 0.1f, Blend::Add);
    }
}

}  // namespace pictures
