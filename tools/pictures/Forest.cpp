/*
 * Paints an autumn wood from back to front: sky, sun and clouds, then the forest floor below a
 * horizon line, then rows of trees, and last a scatter of fallen leaves. Later shapes cover
 * earlier ones, so the order of the calls is the order of depth. Rows grow and lose haze as they
 * come closer, which gives the distance. The random numbers come from one shared generator, so
 * adding, dropping or moving a draw changes what is drawn after it.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

const Rgb kAutumn[] = {Hex(0xd62828), Hex(0xf77f00), Hex(0xfcbf49), Hex(0xe85d04),
                       Hex(0x9d0208), Hex(0xffba08), Hex(0x6a994e), Hex(0xdc2f02)};

// The trunk is a trapezoid that narrows to 0.6 of its width at the top. Y grows downwards, so topY
// has to be the smaller of the two heights.
void Trunk(Canvas& canvas, Rng& rng, float x, float baseY, float topY, float width, Rgb bark) {
    Vec2 shape[4] = {{x - width * 0.5f, baseY},
                     {x - width * 0.3f, topY},
                     {x + width * 0.3f, topY},
                     {x + width * 0.5f, baseY}};
    Noise grain(rng.Next());
    canvas.FillPolygon(shape, PixelShader([=](float px, float py) {
                           // u runs from -0.5 at the left foot to 0.5 at the right, so brightness
                           // falls from 1.2 to 0.7 before the grain is added. Dividing x by 3 but
                           // y by 40 stretches the grain into upright streaks.
                           float u = (px - x) / width;
                           float lines = grain.Fbm(px / 3.0f, py / 40.0f, 3);
                           return Shade(bark, 0.7f + 0.5f * (0.5f - u) + 0.25f * lines);
                       }));
    // A couple of branches into the canopy.
    for (int b = rng.Range(1, 3); b > 0; --b) {
        float y = Lerp(topY, baseY, rng.Range(0.0f, 0.4f));
        float dir = rng.Sign();
        canvas.StrokeLine({x, y},
                          {x + dir * width * rng.Range(2.0f, 4.0f), y - width * rng.Range(1.5f, 3.0f)},
                          width * 0.25f, Shade(bark, 0.8f));
    }
}

}  // namespace

void PaintForest(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const bool misty = (variant + rng.Int(2)) % 2 == 0;
    const scenery::Stop sky[] = {{0.0f, misty ? Hex(0xe8b890) : Hex(0x3a86d8)},
                                 {1.0f, misty ? Hex(0xfff0d8) : Hex(0xe8f0e8)}};
    const float ground = H * rng.Range(0.6f, 0.68f);
    scenery::SkyGradient(canvas, sky, 0, ground);
    scenery::Sun(canvas, W * rng.Range(0.2f, 0.8f), H * rng.Range(0.15f, 0.35f), H * 0.04f, Hex(0xfffbe8),
                 Hex(0xffe0a0), 0.9f);
    scenery::Clouds(canvas, rng, -H * 0.05f, ground, Hex(0xffffff), misty ? Hex(0xe0a080) : Hex(0xa8b8d0),
                    0.55f, H * 0.15f);
    Rgb haze = misty ? Hex(0xf4d0b0) : Hex(0xd8e4e8);
    Noise litter(rng.Next());
    Field floor(canvas.width(), canvas.height(), 3,
                [&](float x, float y) { return litter.Fbm(x / 40.0f, y / 14.0f, 4); });
    canvas.Apply([&](float x, float y, Rgb p) {
        if (y < ground) return p;
        float near = (y - ground) / (H - ground);
        Rgb soil = Mix(Hex(0x7a3a12), Hex(0xe09a3a), 0.5f + 0.6f * floor(x, y));
        // Soil weighs 0.2 at the horizon and reaches 1 at 0.6 of the way down, so the far floor
        // melts into the haze.
        return Mix(haze, soil, 0.2f + 0.8f * Smoothstep(0.0f, 0.6f, near));
    });

    // Rows of trees from the misty distance to the front.
    const int rows = 4;
    Noise leafNoise(rng.Next());
    for (int r = 0; r < rows; ++r) {
        float t = static_cast<float>(r) / (rows - 1);
        float fade = (1.0f - t) * (misty ? 0.75f : 0.5f);
        float scale = 0.4f + 0.6f * t;
        // Smaller trees need more of them to fill the width. At 800 by 600 the back row (scale
        // 0.4) gets 27 + 2 = 29 and the front row 11 + 2 = 13. The 2 also keeps trees - 1 above
        // zero for the division below.
        int trees = static_cast<int>(W / (H * 0.12f * scale)) + 2;
        for (int k = 0; k < trees; ++k) {
            float x = (k + rng.Range(-0.4f, 0.4f)) * W / (trees - 1);
            float base = ground + (H - ground) * (0.05f + 0.6f * t) + rng.Range(0.0f, H * 0.03f);
            float top = base - H * rng.Range(0.6f, 0.85f) * scale;
            Rgb bark = Mix(Hex(0x3a2618), haze, fade);
            // The trunk ends about level with the crown's centre (0.1 against 0.7 * 0.14 = 0.098),
            // so the leaves drawn next hide its cut top.
            Trunk(canvas, rng, x, base, top + H * 0.1f * scale, H * 0.025f * scale, bark);
            // The crown: clusters of leaves, lit from the upper left.
            Rgb tone = kAutumn[rng.Int(std::size(kAutumn))];
            int clusters = static_cast<int>(26 * scale) + 10;
            const float spread = H * 0.14f * scale;
            for (int c = 0; c < clusters; ++c) {
                // The square root spreads the clusters evenly over the disc; a plain uniform
                // radius would crowd them at the centre.
                float a = rng.Range(0.0f, 6.283f), d = std::sqrt(rng.Uniform());
                float cx = x + std::cos(a) * d * spread,
                      cy = top + spread * 0.7f + std::sin(a) * d * spread * 0.9f;
                float cr = H * rng.Range(0.02f, 0.045f) * scale;
                Rgb c1 = rng.Chance(0.25f) ? kAutumn[rng.Int(std::size(kAutumn))] : tone;
                float lit = 0.7f + 0.4f * std::clamp((x - cx) / (H * 0.1f * scale) * 0.5f +
                                                         (top - cy) / (H * 0.1f) + 0.5f,
                                                     0.0f, 1.0f);
                canvas.FillCircle(cx, cy, cr, PixelShader([&, c1, lit, fade, cx, cy, cr](float px, float py) {
                                      float n = leafNoise.Sample(px / 4.0f, py / 4.0f);
                                      float rim = Smoothstep(
                                          cr * 0.4f, cr,
                                          std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)));
                                      Rgb c = Shade(c1, lit * (0.85f + 0.25f * n) * (1.0f - 0.2f * rim));
                                      return Mix(c, haze, fade);
                                  }));
                // Loose leaves round the cluster's edge.
                for (int l = 0; l < 10; ++l) {
                    float la = rng.Range(0.0f, 6.283f), ld = cr * rng.Range(0.8f, 1.25f);
                    canvas.FillEllipse(cx + std::cos(la) * ld, cy + std::sin(la) * ld, 1.0f + cr * 0.12f,
                                       0.6f + cr * 0.07f, la, Mix(Shade(c1, lit), haze, fade));
                }
            }
        }
        // Drawn after the second row, so the two nearer rows are painted over the beams and stand
        // in front of the light.
        if (r == 1) {
            // Light falling through the trees.
            for (int b = rng.Range(3, 6); b > 0; --b) {
                float x = rng.Range(0.0f, W), w = H * rng.Range(0.02f, 0.06f);
                Vec2 beam[4] = {{x, 0}, {x + w, 0}, {x + w * 3.0f + H * 0.25f, H}, {x + H * 0.25f, H}};
                canvas.FillPolygon(beam, Hex(0xfff0c0), 0.1f, Blend::Add);
            }
        }
    }
    // Leaf litter, thinner along a path.
    const float pathX = W * rng.Range(0.3f, 0.7f);
    for (int i = 0; i < static_cast<int>(W * 1.5f); ++i) {
        float t = rng.Uniform();
        // The square root draws leaves towards the viewer: t = 0.25 already lands halfway down the
        // floor.
        float y = ground + (H - ground) * std::sqrt(t);
        float x = rng.Range(0.0f, W);
        float near = (y - ground) / (H - ground);
        // A bell curve that is 1 on the path's centre line, where 80 percent of the leaves are
        // dropped. The line meets pathX at the bottom edge and leans left going up; its width
        // grows from 0.02 W at the horizon to 0.14 W in front.
        float onPath = std::exp(-std::pow((x - pathX - (y - H) * 0.6f) / (W * (0.02f + 0.12f * near)), 2.0f));
        if (rng.Uniform() < onPath * 0.8f) continue;
        float s = 1.5f + H * 0.008f * near;
        canvas.FillEllipse(x, y, s, s * 0.5f, rng.Range(0.0f, 3.14f), kAutumn[rng.Int(std::size(kAutumn))],
                           0.85f);
    }
}

}  // namespace pictures
