/*
 * Paints a city at dusk straight onto the canvas, from back to front: sky, sun and clouds down to
 * a ground line, then three rows of buildings, then water or a street below that line. PaintCity
 * picks one palette and the layout, and calls Building for each tower; later shapes cover earlier
 * ones, so the order of the steps is what gives depth. The random choices come from one shared
 * generator, so adding, removing or moving a draw changes what is painted after it.
 */
#include <cmath>
#include <vector>

#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

// The sky stops run from 0 at the top to 1 at the ground, and their order matters beyond the
// gradient: stop 1 shades the clouds, stop 2 tints dark windows and stop 3 lights clouds and
// streaks.
struct Dusk {
    scenery::Stop sky[4];
    Rgb far, near, window, neonA, neonB;
};

// PaintCity wraps its index with a literal 3, so a new palette here also needs that number
// changed.
const Dusk kDusks[] = {
    {{{0.0f, Hex(0x0b0f33)}, {0.45f, Hex(0x3a2a78)}, {0.8f, Hex(0xc0507a)}, {1.0f, Hex(0xffa060)}},
     Hex(0x4a3a7a),
     Hex(0x1a1430),
     Hex(0xffd27a),
     Hex(0xff3ac0),
     Hex(0x3af0ff)},
    {{{0.0f, Hex(0x071a3a)}, {0.5f, Hex(0x1a5a8a)}, {0.85f, Hex(0x70b0c8)}, {1.0f, Hex(0xf0d0a0)}},
     Hex(0x2a4a6a),
     Hex(0x0c1424),
     Hex(0xfff0b0),
     Hex(0xff6a3a),
     Hex(0x6affa0)},
    {{{0.0f, Hex(0x1a0a2a)}, {0.4f, Hex(0x5a1a5a)}, {0.75f, Hex(0xe04a4a)}, {1.0f, Hex(0xffc040)}},
     Hex(0x6a2a5a),
     Hex(0x200c1c),
     Hex(0xffe090),
     Hex(0xffe03a),
     Hex(0xff3a6a)},
};

void Building(Canvas& canvas, Rng& rng, float x0, float x1, float top, float bottom, Rgb body,
              const Dusk& dusk, float lit, float detail) {
    const float w = x1 - x0;
    // The wall is 1.25 times the body colour at the top and fades to the plain colour at the
    // bottom. The max keeps a building of no height from dividing by zero.
    canvas.FillRect(x0, top, x1, bottom, PixelShader([&, body](float, float y) {
                        return body * (1.0f + 0.25f * (1.0f - (y - top) / std::max(bottom - top, 1.0f)));
                    }));
    // Any value other than 1, 2 or 3 leaves the roof flat.
    int roof = rng.Int(5);
    if (roof == 1) {
        Vec2 spire[3] = {{x0 + w * 0.3f, top}, {x0 + w * 0.5f, top - w * 0.9f}, {x0 + w * 0.7f, top}};
        canvas.FillPolygon(spire, body);
        canvas.StrokeLine({x0 + w * 0.5f, top - w * 0.9f}, {x0 + w * 0.5f, top - w * 1.4f}, 1.2f, body);
        canvas.FillCircle(x0 + w * 0.5f, top - w * 1.4f, 1.6f, Hex(0xff4040));
    } else if (roof == 2) {
        canvas.FillEllipse(x0 + w * 0.5f, top, w * 0.35f, w * 0.3f, 0, body);
    } else if (roof == 3) {
        canvas.FillRect(x0 + w * 0.15f, top - w * 0.25f, x1 - w * 0.15f, top + 1.0f, body);
        canvas.FillRect(x0 + w * 0.3f, top - w * 0.45f, x1 - w * 0.3f, top + 1.0f, body);
    }
    // Windows in a grid, some lit.
    float cell = std::max(5.0f, 10.0f * detail);
    // A width of 60 with a cell of 12 gives 5 - 1 = 4 columns, 12 pixels apart, with the same
    // distance left at both walls. A very narrow tower still gets one column, in its middle.
    int cols = std::max(1, static_cast<int>(w / cell) - 1);
    float gapX = w / (cols + 1);
    for (float y = top + cell; y < bottom - cell * 0.5f; y += cell * 1.3f) {
        for (int c = 0; c < cols; ++c) {
            float x = x0 + gapX * (c + 1);
            // A lit window takes one more random number for its brightness than a dark one.
            bool on = rng.Chance(lit);
            Rgb colour = on ? Mix(dusk.window, Rgb{1, 1, 1}, rng.Range(0.0f, 0.5f))
                            : Mix(body, dusk.sky[2].colour, 0.25f);
            canvas.FillRect(x - cell * 0.28f, y, x + cell * 0.28f, y + cell * 0.6f, colour, on ? 1.0f : 0.8f);
        }
    }
}

}  // namespace

void PaintCity(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    // The random offset means that variant alone does not fix the palette. The sum must not be
    // negative, because % would then give a negative index.
    const Dusk& dusk = kDusks[(variant + rng.Int(3)) % 3];
    // For odd variants the right side is not evaluated, so they use one random number fewer from
    // here on.
    const bool neon = (variant % 2 == 1) || rng.Chance(0.3f);
    const float ground = H * rng.Range(0.6f, 0.7f);
    scenery::SkyGradient(canvas, dusk.sky, 0, ground);
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 1200), 0, ground * 0.55f, 0.8f);
    scenery::Sun(canvas, W * rng.Range(0.1f, 0.9f), H * rng.Range(0.08f, 0.2f), H * 0.03f, Hex(0xfff6e0),
                 Hex(0xb0a0ff), 0.5f);
    scenery::Clouds(canvas, rng, H * 0.05f, ground * 0.85f, Mix(dusk.sky[3].colour, Rgb{1, 1, 1}, 0.2f),
                    dusk.sky[1].colour, rng.Range(0.3f, 0.45f), H * 0.18f);
    scenery::Streaks(canvas, rng, ground * 0.5f, ground, dusk.sky[3].colour, 0.3f);

    // Three rows of buildings, hazy far away, sharp and bright up close.
    for (int layer = 0; layer < 3; ++layer) {
        // 0, 0.5 and 1 from the farthest row to the nearest.
        float t = layer / 2.0f;
        Rgb body = Mix(dusk.far, dusk.near, t);
        float x = -rng.Range(0.0f, 40.0f);
        while (x < W) {
            // Nearer rows are wider but lower: the factors go from 0.7 to 1.2 for width and from
            // 1.2 to 0.85 for height, so the far rows tend to show above the near ones.
            float w = H * rng.Range(0.04f, 0.1f) * (0.7f + 0.5f * t);
            float h = H * rng.Range(0.08f, 0.3f) * (1.2f - 0.35f * t);
            if (rng.Chance(0.12f)) h *= 1.6f;
            Rgb tone = body * rng.Range(0.85f, 1.15f);
            // The walls go two pixels below the ground line so that no gap opens where the water
            // or street begins. Window cells grow from 6 to 12 pixels towards the viewer.
            Building(canvas, rng, x, x + w, ground - h, ground + 2.0f, tone, dusk, 0.25f + 0.35f * t,
                     0.6f + 0.6f * t);
            if (neon && layer == 2 && rng.Chance(0.35f)) {
                Rgb sign = rng.Chance(0.5f) ? dusk.neonA : dusk.neonB;
                float sy = ground - h * rng.Range(0.3f, 0.8f);
                canvas.Glow(x + w * 0.5f, sy, w * 1.2f, sign, 0.35f);
                canvas.FillRect(x + w * 0.15f, sy - H * 0.008f, x + w * 0.85f, sy + H * 0.008f,
                                Mix(sign, Rgb{1, 1, 1}, 0.4f));
            }
            x += w + rng.Range(0.0f, 6.0f);
        }
    }
    const bool river = rng.Chance(0.6f);
    if (river) {
        scenery::Reflect(canvas, rng, ground, dusk.near, 0.3f);
        // Lights trailing on the water.
        for (int k = 0; k < 30; ++k) {
            float x = rng.Range(0.0f, W), y = rng.Range(ground + 4.0f, H);
            canvas.StrokeLine({x - 6.0f, y}, {x + 6.0f, y}, 1.5f, dusk.window, 0.4f, Blend::Add);
        }
        // A bridge with lamps.
        if (rng.Chance(0.6f)) {
            float deck = ground + (H - ground) * rng.Range(0.15f, 0.3f);
            canvas.FillRect(0, deck - H * 0.012f, W, deck, dusk.near);
            // Arches under the deck, piers going down into the water.
            const float span = H * 0.25f, rise = (H - deck) * 0.45f;
            // Starting up to one span left of the picture lets the bridge enter in the middle of
            // an arch.
            for (float px = -rng.Range(0.0f, span); px < W; px += span) {
                std::vector<Vec2> masonry = {{px, deck - 1.0f}, {px + span, deck - 1.0f}};
                // The underside is walked from right to left so that the outline closes without
                // crossing itself. At u = 0 and 1 it hangs a full rise below the deck, where the
                // piers begin; at u = 0.5 it almost touches the deck.
                for (int i = 20; i >= 0; --i) {
                    float u = i / 20.0f;
                    masonry.push_back(
                        {px + u * span, deck + rise * (1.0f - std::sin(3.14159f * u)) + H * 0.008f});
                }
                canvas.FillPolygon(masonry, dusk.near);
                canvas.FillRect(px - H * 0.012f, deck + rise, px + H * 0.012f, H + 2.0f, dusk.near);
            }
            for (float lx = 10.0f; lx < W; lx += H * 0.06f) {
                canvas.StrokeLine({lx, deck - H * 0.012f}, {lx, deck - H * 0.04f}, 1.5f, dusk.near);
                canvas.FillCircle(lx, deck - H * 0.042f, 2.5f, dusk.window);
                canvas.Glow(lx, deck - H * 0.042f, H * 0.03f, dusk.window, 0.3f);
            }
        }
    } else {
        // A street with light trails.
        canvas.FillRect(0, ground, W, H, PixelShader([&](float, float y) {
                            return Mix(dusk.near, Hex(0x101018), (y - ground) / (H - ground));
                        }));
        for (int lane = 0; lane < 8; ++lane) {
            // Lanes lie at 0.1 to 0.8 of the street's depth, and their trails widen from 2 to 6.2
            // pixels as they come nearer.
            float y = ground + (H - ground) * (0.1f + 0.1f * lane);
            Rgb c = lane % 2 ? Hex(0xff3a2a) : Hex(0xfff0d0);
            std::vector<Vec2> trail;
            float phase = rng.Range(0.0f, 6.0f);
            for (float x = -10.0f; x <= W + 10.0f; x += 20.0f)
                trail.push_back({x, y + std::sin(x / 300.0f + phase) * 6.0f});
            canvas.StrokePolyline(trail, 2.0f + lane * 0.6f, c, 0.7f, Blend::Add);
        }
        for (float lx = 20.0f; lx < W; lx += H * 0.12f) {
            canvas.StrokeLine({lx, ground}, {lx, ground - H * 0.08f}, 2.0f, Hex(0x0a0a10));
            canvas.Glow(lx, ground - H * 0.08f, H * 0.05f, dusk.window, 0.4f);
        }
    }
}

}  // namespace pictures
