/*
 * Paints one of three flower pictures: a bouquet against a blurred background, a meadow below
 * hills, or a wallpaper pattern. PaintFlowers picks the kind and places the plants, while Leaf and
 * Bloom draw single ones at a given point and size. Where depth matters the flowers are sorted by
 * y first, so that those lower in the picture cover those behind. The first two kinds return
 * early, and the wallpaper is what remains.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

// The draws below use a literal 10 for this table, so its length and those calls must change
// together.
const Rgb kPetals[] = {Hex(0xff4d6d), Hex(0xffb3c6), Hex(0xffd60a), Hex(0xffffff), Hex(0x9d4edd),
                       Hex(0xff7b00), Hex(0xe0115f), Hex(0x4cc9f0), Hex(0xf72585), Hex(0xfff3b0)};

// The point (x, y) is the end of the leaf where it starts, not its middle; the blade extends from
// there along angle.
void Leaf(Canvas& canvas, float x, float y, float len, float angle, Rgb colour) {
    float ca = std::cos(angle), sa = std::sin(angle);
    canvas.FillEllipse(x + ca * len * 0.5f, y + sa * len * 0.5f, len * 0.5f, len * 0.17f, angle,
                       PixelShader([=](float px, float py) {
                           // The signed distance from the midrib, measured across the leaf. Its
                           // sign splits the blade into a full-coloured half and a darker one.
                           float side = (px - x) * -sa + (py - y) * ca;
                           return side > 0 ? colour : Shade(colour, 0.8f);
                       }));
    canvas.StrokeLine({x, y}, {x + ca * len * 0.95f, y + sa * len * 0.95f}, std::max(1.0f, len * 0.02f),
                      Mix(colour, Rgb{1, 1, 0.8f}, 0.3f));
}

// One bloom: layers of petals around a seeded centre.
void Bloom(Canvas& canvas, Rng& rng, float x, float y, float r, Rgb petal, int style) {
    // Drawn before the style is looked at, so each style uses up this number, even the tulip,
    // which does not turn.
    const float spin = rng.Range(0.0f, 6.283f);
    if (style == 0) {  // daisy
        int petals = rng.Range(12, 20);
        for (int layer = 0; layer < 2; ++layer)
            for (int i = 0; i < petals; ++i) {
                // The second, shorter layer is turned by half a petal so that it fills the gaps:
                // with 12 petals, 30 degrees apart, it shifts by 15.
                float a = spin + (i + layer * 0.5f) * 6.283f / petals;
                float len = r * (layer ? 0.8f : 1.0f);
                canvas.FillEllipse(x + std::cos(a) * len * 0.55f, y + std::sin(a) * len * 0.55f, len * 0.5f,
                                   len * 0.12f, a, Shade(petal, layer ? 1.0f : 0.85f));
            }
        canvas.FillCircle(x, y, r * 0.25f, Hex(0xe0a000));
        for (int i = 0; i < 40; ++i) {
            // Steps of the golden angle, about 137.5 degrees, with the distance growing as a
            // square root, spread the 40 seeds evenly over the disc without visible spokes.
            float a = i * 2.39996f, d = r * 0.22f * std::sqrt(i / 40.0f);
            canvas.FillCircle(x + std::cos(a) * d, y + std::sin(a) * d, r * 0.025f + 0.6f, Hex(0x8a4a00));
        }
    } else if (style == 1) {  // rose: a spiral of cupped petals
        // Runs from the outside in so that the inner petals lie on top. The outermost sits at 0.7
        // r with a size of 0.48 r, the last one in the centre with 0.18 r.
        for (int i = 28; i >= 0; --i) {
            float t = i / 28.0f;
            float a = spin + i * 2.4f;
            float d = r * 0.7f * t;
            float pr = r * (0.18f + 0.3f * t);
            Rgb c = Shade(petal, 0.55f + 0.5f * (1.0f - t) * ((i % 2) ? 0.9f : 1.0f));
            // The extra quarter turn lays each petal's long side across the line to the centre, so
            // that the petals wrap around it.
            canvas.FillEllipse(x + std::cos(a) * d, y + std::sin(a) * d, pr, pr * 0.7f, a + 1.57f, c);
            canvas.StrokeCircle(x + std::cos(a) * d, y + std::sin(a) * d, pr * 0.7f, 1.0f,
                                Shade(petal, 0.45f), 0.5f);
        }
    } else if (style == 2) {  // five round petals
        for (int i = 0; i < 5; ++i) {
            // A fifth of a full turn.
            float a = spin + i * 1.2566f;
            canvas.FillCircle(x + std::cos(a) * r * 0.5f, y + std::sin(a) * r * 0.5f, r * 0.5f,
                              PixelShader([=](float px, float py) {
                                  // Distance is taken from the flower's centre, not the petal's,
                                  // so the five petals darken together towards the middle.
                                  float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / r;
                                  return Mix(Shade(petal, 0.7f), Mix(petal, Rgb{1, 1, 1}, 0.25f), d);
                              }));
            canvas.StrokeLine({x, y}, {x + std::cos(a) * r * 0.8f, y + std::sin(a) * r * 0.8f}, 1.0f,
                              Shade(petal, 0.6f), 0.6f);
        }
        canvas.FillCircle(x, y, r * 0.18f, Hex(0xffe066));
        for (int i = 0; i < 10; ++i) {
            float a = spin + i * 0.628f;
            canvas.FillCircle(x + std::cos(a) * r * 0.28f, y + std::sin(a) * r * 0.28f, r * 0.04f + 0.5f,
                              Hex(0x5a3a00));
        }
    } else {  // tulip cup
        // The first five points make the three-tipped rim, from left to right, and the last two
        // close the base.
        Vec2 cup[7] = {
            {x - r * 0.6f, y - r * 0.7f}, {x - r * 0.3f, y - r * 0.3f}, {x, y - r * 0.8f},
            {x + r * 0.3f, y - r * 0.3f}, {x + r * 0.6f, y - r * 0.7f}, {x + r * 0.5f, y + r * 0.2f},
            {x - r * 0.5f, y + r * 0.2f}};
        canvas.FillPolygon(cup, PixelShader([=](float px, float) {
                               // Brightest down the middle at 1.1 and about 0.67 at the rim's
                               // outer corners, which makes the flat shape look round.
                               return Shade(petal, 0.75f + 0.35f * std::cos((px - x) / r * 3.0f));
                           }));
        canvas.FillEllipse(x, y + r * 0.15f, r * 0.5f, r * 0.25f, 0, Shade(petal, 0.7f));
    }
}

}  // namespace

void PaintFlowers(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const int kind = (variant + rng.Int(3)) % 3;
    if (kind == 0) {
        // Close-up: a bouquet over a soft blurred garden.
        Canvas back(canvas.width() / 4, canvas.height() / 4, Hex(0x2a5a2a));
        // The background is painted at a quarter of the size, so these radii, and the blur after
        // them, count four times as much in the finished picture.
        for (int i = 0; i < 160; ++i) {
            Rgb c =
                rng.Chance(0.7f) ? Mix(Hex(0x1f4a1f), Hex(0x8ac060), rng.Uniform()) : kPetals[rng.Int(10)];
            back.FillCircle(rng.Range(0.0f, back.width() * 1.0f), rng.Range(0.0f, back.height() * 1.0f),
                            rng.Range(4.0f, 22.0f), c, 0.7f);
        }
        back.Blur(5);
        canvas.Apply([&](float x, float y, Rgb) { return back.Sample(x / 4.0f, y / 4.0f); });
        for (int i = 0; i < 30; ++i)
            canvas.FillCircle(rng.Range(0.0f, W), rng.Range(0.0f, H), H * rng.Range(0.01f, 0.04f),
                              Hex(0xfff8d0), 0.1f, Blend::Add);
        for (int i = 0; i < 40; ++i)
            Leaf(canvas, rng.Range(0.0f, W), rng.Range(0.2f, 1.0f) * H, H * rng.Range(0.08f, 0.18f),
                 rng.Range(-3.0f, 0.2f), Mix(Hex(0x2d6a4f), Hex(0x74c69d), rng.Uniform()));
        struct B {
            float x, y, r;
        };
        std::vector<B> blooms;
        int count = rng.Range(9, 16);
        for (int i = 0; i < count; ++i)
            blooms.push_back(
                {rng.Range(0.05f, 0.95f) * W, rng.Range(0.08f, 0.95f) * H, H * rng.Range(0.06f, 0.14f)});
        // Blooms lower in the picture are painted later and overlap those above.
        std::sort(blooms.begin(), blooms.end(), [](const B& l, const B& r) { return l.y < r.y; });
        int style = rng.Int(4);
        Rgb main = kPetals[rng.Int(10)];
        // Most blooms share one colour and one style, with a few strays, so the bouquet looks
        // chosen rather than mixed at random.
        for (const B& b : blooms) {
            Rgb c = rng.Chance(0.6f) ? main : kPetals[rng.Int(10)];
            Bloom(canvas, rng, b.x, b.y, b.r, c, rng.Chance(0.7f) ? style : rng.Int(4));
        }
        return;
    }
    if (kind == 1) {
        // A meadow running to the hills.
        const scenery::Stop sky[] = {{0.0f, Hex(0x4a8ad8)}, {1.0f, Hex(0xd8ecf4)}};
        const float horizon = H * rng.Range(0.25f, 0.35f);
        scenery::SkyGradient(canvas, sky, 0, horizon);
        scenery::Clouds(canvas, rng, -H * 0.02f, horizon, Hex(0xffffff), Hex(0xb0c0d8), 0.5f, H * 0.12f);
        Noise hill(rng.Next());
        auto ridge = scenery::Ridge(canvas, hill, horizon, H * 0.04f, 1.0f / (W * 0.4f), 3, false);
        canvas.FillPolygon(ridge, Hex(0x7aa860));
        Noise meadow(rng.Next());
        // The grass noise is worked out on a grid of every third pixel each way, about a ninth of
        // the full cost, and blended in between.
        Field ground(canvas.width(), canvas.height(), 3,
                     [&](float x, float y) { return meadow.Fbm(x / 80.0f, y / 30.0f, 3); });
        canvas.Apply([&](float x, float y, Rgb p) {
            // Pixels above this line keep what is already there, which saves the sky and the top
            // of the hills.
            if (y < horizon + H * 0.03f) return p;
            return Mix(Hex(0x3a7a2a), Hex(0x8ac050), 0.5f + 0.5f * ground(x, y));
        });
        Rgb a = kPetals[rng.Int(10)], b = kPetals[rng.Int(10)];
        Noise drift(rng.Next());
        const int count = static_cast<int>(W * H / 120.0f);
        std::vector<Vec2> spots;
        for (int i = 0; i < count; ++i) {
            float t = rng.Uniform();
            // Squaring t packs the flowers towards the horizon: t = 0.5 lands only a quarter of
            // the way down the meadow.
            spots.push_back({rng.Range(0.0f, W), horizon + H * 0.02f + (H - horizon) * t * t});
        }
        std::sort(spots.begin(), spots.end(), [](const Vec2& l, const Vec2& r) { return l.y < r.y; });
        for (const Vec2& s : spots) {
            float near = (s.y - horizon) / (H - horizon);
            float r = 1.0f + H * 0.025f * near * near;
            // The sign of a broad noise picks between two colours, so they grow in patches instead
            // of being mixed evenly.
            Rgb c = drift.Fbm(s.x / 200.0f, s.y / 100.0f, 2) > 0 ? a : b;
            if (rng.Chance(0.15f)) c = kPetals[rng.Int(10)];
            // Petals are drawn only where there is room for them. In a picture 1000 high, a flower
            // halfway down the meadow has a radius of 7.25 and gets a stem and bloom; at 0.4 it
            // has 5 and stays a dot.
            if (r > 6.0f) {
                canvas.StrokeLine({s.x, s.y}, {s.x + rng.Range(-4.0f, 4.0f), s.y + r * 2.5f}, r * 0.12f,
                                  Hex(0x2a5a1a));
                Bloom(canvas, rng, s.x, s.y, r, c, rng.Int(3) == 0 ? 0 : 2);
            } else {
                canvas.FillCircle(s.x, s.y, r, c);
            }
        }
        return;
    }
    // Wallpaper: flowers and leaves strewn over a coloured ground.
    const Rgb grounds[] = {Hex(0x1b263b), Hex(0xfdf0d5), Hex(0x2d6a4f), Hex(0x5a189a), Hex(0xffe5ec)};
    Rgb bg = grounds[rng.Int(5)];
    Noise paper(rng.Next());
    canvas.Apply(
        [&](float x, float y, Rgb) { return bg * (0.92f + 0.1f * paper.Fbm(x / 30.0f, y / 30.0f, 3)); });
    // Nothing is sorted here, as the pattern has no depth; leaves, dots and blooms are simply laid
    // over each other in that order.
    for (int i = 0; i < 220; ++i)
        Leaf(canvas, rng.Range(0.0f, W), rng.Range(0.0f, H), H * rng.Range(0.03f, 0.07f),
             rng.Range(0.0f, 6.283f), Mix(Hex(0x2d6a4f), Hex(0x95d5b2), rng.Uniform()));
    for (int i = 0; i < 600; ++i)
        canvas.FillCircle(rng.Range(0.0f, W), rng.Range(0.0f, H), rng.Range(1.0f, 3.0f), kPetals[rng.Int(10)],
                          0.8f);
    for (int i = 0; i < 70; ++i)
        Bloom(canvas, rng, rng.Range(0.0f, W), rng.Range(0.0f, H), H * rng.Range(0.025f, 0.06f),
              kPetals[rng.Int(10)], rng.Int(4));
}

}  // namespace pictures
