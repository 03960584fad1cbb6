/*
 * Paints a glowing sea with an island, palms and sailing boats, working from the back of the scene
 * to the front so that later shapes cover earlier ones. PaintIsland picks one colour set from
 * kGlows, fixes the horizon and the sun's position, and reuses them for the sky, the glitter on
 * the water and the boats. Palm draws one tree and is called once the hill has been filled. Random
 * choices come from one rng passed by reference, so adding or removing a draw changes what later
 * steps paint.
 */
#include <cmath>
#include <vector>

#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

struct Glow {
    scenery::Stop sky[4];
    Rgb sea, seaDeep, sun, halo, cloudLit, cloudDark, silhouette;
};

// Filled by position, so a row has to keep the member order of Glow. The fourth sky colour is also
// mixed into the sea, so changing it tints the water too.
const Glow kGlows[] = {
    {{{0.0f, Hex(0x1c1f5a)}, {0.45f, Hex(0x8b3a8a)}, {0.8f, Hex(0xf2675a)}, {1.0f, Hex(0xffc060)}},
     Hex(0xd0604a),
     Hex(0x2a1a4a),
     Hex(0xfff2c0),
     Hex(0xff8a3a),
     Hex(0xffb080),
     Hex(0x6a2a5a),
     Hex(0x1a0f24)},
    {{{0.0f, Hex(0x3f7fd0)}, {0.5f, Hex(0xf0a070)}, {0.85f, Hex(0xffd080)}, {1.0f, Hex(0xfff0b0)}},
     Hex(0x3a8ab0),
     Hex(0x14406a),
     Hex(0xfffbe0),
     Hex(0xffc060),
     Hex(0xfff0d0),
     Hex(0xc07a6a),
     Hex(0x2a1f1a)},
    {{{0.0f, Hex(0x102a5a)}, {0.5f, Hex(0x2a7aa8)}, {0.85f, Hex(0xf0c080)}, {1.0f, Hex(0xffe0a0)}},
     Hex(0x1f7a9a),
     Hex(0x0a3050),
     Hex(0xffffe0),
     Hex(0xffd080),
     Hex(0xffe8c8),
     Hex(0x5a6a8a),
     Hex(0x101820)},
};

void Palm(Canvas& canvas, Rng& rng, float x, float baseY, float h, float lean, Rgb colour) {
    std::vector<Vec2> trunk;
    const int segments = 14;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        // The lean grows with t squared, so the trunk leaves the ground upright and bends more
        // towards the crown. With h 100 and lean 0.2 the sideways shift is 5 at half height and 20
        // at the top.
        trunk.push_back({x + lean * h * t * t, baseY - h * t});
    }
    for (int i = 1; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        canvas.StrokeLine(trunk[i - 1], trunk[i], h * (0.05f - 0.025f * t), colour);
    }
    Vec2 top = trunk.back();
    int fronds = rng.Range(7, 10);
    for (int f = 0; f < fronds; ++f) {
        // Spreads the fronds over angles from minus pi to 0, the upper half circle because y grows
        // downwards. With 8 fronds the first is near -0.2 and the last near -2.9 before the
        // jitter.
        float a = -3.14159f * (f + 0.5f) / fronds + rng.Range(-0.15f, 0.15f);
        float len = h * rng.Range(0.35f, 0.5f);
        std::vector<Vec2> frond;
        for (int i = 0; i <= 10; ++i) {
            float t = i / 10.0f;
            // Droop grows with t squared and overtakes the rise: a frond pointing straight up
            // climbs to 0.18 of len at t 0.6 and ends 0.1 of len above the crown.
            float droop = t * t * len * 0.5f;
            frond.push_back({top.x + std::cos(a) * len * t, top.y + std::sin(a) * len * t * 0.6f + droop});
        }
        for (int i = 1; i <= 10; ++i) {
            float t = i / 10.0f;
            canvas.StrokeLine(frond[i - 1], frond[i], h * 0.02f * (1.0f - t) + 1.0f, colour);
            // Leaflets along the frond.
            Vec2 p = frond[i];
            float leaf = h * 0.06f * (1.0f - t * 0.7f);
            canvas.StrokeLine(p, {p.x + leaf * 0.4f, p.y + leaf}, 1.2f, colour);
            canvas.StrokeLine(p, {p.x - leaf * 0.4f, p.y + leaf}, 1.2f, colour);
        }
    }
}

}  // namespace

void PaintIsland(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // variant must not be negative, since % would then give a negative index. The random step lets
    // one variant show either of two neighbouring colour sets.
    const Glow& g = kGlows[(variant + rng.Int(2)) % 3];
    const float horizon = H * rng.Range(0.52f, 0.62f);
    scenery::SkyGradient(canvas, g.sky, 0, horizon);
    const float sunX = W * rng.Range(0.25f, 0.75f);
    const float sunY = horizon * rng.Range(0.72f, 0.9f);
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 2500), 0, horizon * 0.3f, 0.5f);
    scenery::Sun(canvas, sunX, sunY, H * rng.Range(0.045f, 0.07f), g.sun, g.halo, 1.0f);
    scenery::Clouds(canvas, rng, -H * 0.02f, horizon * 0.8f, g.cloudLit, g.cloudDark, rng.Range(0.45f, 0.6f),
                    H * rng.Range(0.12f, 0.2f));
    scenery::Streaks(canvas, rng, horizon * 0.55f, horizon, g.cloudLit, 0.35f);
    scenery::Birds(canvas, rng, rng.Range(3, 9), W * 0.1f, horizon * 0.2f, W * 0.9f, horizon * 0.6f,
                   g.silhouette, H * 0.014f);

    // Sea: gradient, the sun's glitter path and wave strokes growing towards the viewer.
    Noise swell(rng.Next());
    // Replaces the pixels from the horizon down, so a part of the sun's disc that dips below it is
    // hidden. This has to stay after the sky and before the land.
    canvas.Apply([&](float x, float y, Rgb p) {
        if (y < horizon) return p;
        float t = (y - horizon) / (H - horizon);
        Rgb c = Mix(Mix(g.sky[3].colour, g.sea, 0.6f), g.seaDeep, std::sqrt(t));
        float path = std::exp(-std::pow((x - sunX) / (W * (0.04f + 0.2f * t)), 2.0f));
        float glitter = Smoothstep(0.2f, 0.7f, swell.Fbm(x / (40.0f + 60.0f * t), y / (2.0f + 10.0f * t), 3));
        c = c + g.halo * (path * glitter * 0.9f) + g.sun * (path * 0.15f);
        return c;
    });
    for (int k = 0; k < static_cast<int>(W * 2.0f); ++k) {
        float t = rng.Uniform();
        // Squaring t crowds the strokes towards the horizon: t 0.5 lands a quarter of the way
        // down. The same t makes distant strokes shorter and thinner.
        float y = horizon + (H - horizon) * t * t;
        float x = rng.Range(0.0f, W);
        float len = W * (0.005f + 0.04f * t) * rng.Range(0.5f, 1.5f);
        Rgb c = rng.Chance(0.5f) ? Mix(g.seaDeep, g.silhouette, 0.4f) : Mix(g.sea, g.halo, 0.5f);
        canvas.StrokeLine({x - len, y}, {x + len, y}, 0.8f + 2.5f * t, c, 0.55f);
    }

    // An island on the horizon, or the corner of one up close.
    Noise land(rng.Next());
    const bool near = rng.Chance(0.5f);
    float cx = near ? (rng.Chance(0.5f) ? W * 0.12f : W * 0.88f) : W * rng.Range(0.2f, 0.8f);
    float halfWidth = near ? W * 0.4f : W * rng.Range(0.12f, 0.22f);
    float height = near ? H * 0.12f : H * 0.05f;
    float shoreY = near ? H * 0.92f : horizon + 2.0f;
    std::vector<Vec2> hill;
    for (int i = 0; i <= 60; ++i) {
        float u = -1.0f + 2.0f * i / 60.0f;
        // 1 - u * u is 0 at both ends, so the hill meets the shore there whatever the noise gives.
        float bump = (1.0f - u * u) * (1.0f + 0.35f * land.Line(u * 3.0f, 3));
        hill.push_back({cx + u * halfWidth, shoreY - height * std::max(bump, 0.0f)});
    }
    hill.push_back({cx + halfWidth, shoreY + H * 0.02f});
    hill.push_back({cx - halfWidth, shoreY + H * 0.02f});
    canvas.FillPolygon(hill, g.silhouette);
    if (near) {
        // Beach along the bottom with foam.
        Noise beach(rng.Next());
        auto sand = scenery::Ridge(canvas, beach, H * 0.94f, H * 0.02f, 1.0f / (W * 0.3f), 3, false);
        canvas.FillPolygon(sand, PixelShader([&](float x, float y) {
                               return Mix(Shade(g.cloudLit, 0.55f), g.silhouette, 0.5f) *
                                      (0.85f + 0.2f * beach.Fbm(x / 6.0f, y / 6.0f, 2));
                           }));
        for (auto& p : sand) p.y -= 3.0f;
        // The last two points are the polygon's bottom corners; leaving them out keeps the foam an
        // open line along the top of the beach.
        std::vector<Vec2> foam(sand.begin(), sand.end() - 2);
        canvas.StrokePolyline(foam, 2.5f, Mix(g.cloudLit, Rgb{1, 1, 1}, 0.5f), 0.7f);
    }
    int palms = near ? rng.Range(2, 4) : rng.Range(2, 5);
    for (int k = 0; k < palms; ++k) {
        float u = rng.Range(-0.6f, 0.6f);
        float x = cx + u * halfWidth;
        // Same formula and same noise as the hill outline, so the foot lands on the ground; change
        // both together. The extra 3 pixels sink it slightly into the hill.
        float bump = (1.0f - u * u) * (1.0f + 0.35f * land.Line(u * 3.0f, 3));
        float h = (near ? H * 0.35f : H * 0.08f) * rng.Range(0.7f, 1.1f);
        Palm(canvas, rng, x, shoreY - height * bump + 3.0f, h, rng.Range(-0.35f, 0.35f), g.silhouette);
    }
    // Sailing boats.
    for (int k = rng.Range(0, 3); k > 0; --k) {
        float y = horizon + (H - horizon) * rng.Range(0.03f, 0.3f), x = rng.Range(0.1f, 0.9f) * W;
        // Boats grow towards the viewer: 1.24 times the base size at 3% of the way down the sea,
        // 3.4 times at 30%.
        float s = H * 0.02f * (1.0f + 8.0f * (y - horizon) / (H - horizon));
        Vec2 hull[4] = {{x - s, y - s * 0.2f},
                        {x + s, y - s * 0.2f},
                        {x + s * 0.7f, y + s * 0.1f},
                        {x - s * 0.7f, y + s * 0.1f}};
        canvas.FillPolygon(hull, g.silhouette);
        Vec2 sail[3] = {{x, y - s * 0.25f}, {x, y - s * 1.8f}, {x + s * 0.8f, y - s * 0.3f}};
        canvas.FillPolygon(sail, g.silhouette);
        Vec2 jib[3] = {
            {x - s * 0.1f, y - s * 0.3f}, {x - s * 0.1f, y - s * 1.4f}, {x - s * 0.7f, y - s * 0.3f}};
        canvas.FillPolygon(jib, g.silhouette);
    }
}

}  // namespace pictures
