#include <cmath>
#include <vector>

#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

// Marbled paper is made by dropping inks on water and combing them; every step moves the ink
// by a known formula. Painting runs the steps backwards from each pixel to find which ink is there.
struct Step {
    enum Kind { Drop, Comb, Wave } kind;
    float x, y, r;  // drop centre and radius
    int ink;
    float nx, ny;                          // normal of comb lines / wave
    float spacing, shift, falloff, phase;  // falloff: log of the pull kept per pixel from a tine;
                                           // a comb's phase 1 means alternate tines pull back
};

const Rgb kInks[][6] = {
    {Hex(0x0b3d91), Hex(0xc1121f), Hex(0xf4d35e), Hex(0xfaf0ca), Hex(0x1b998b), Hex(0x2d1e2f)},
    {Hex(0x6d597a), Hex(0xb56576), Hex(0xe56b6f), Hex(0xeaac8b), Hex(0x355070), Hex(0xfcefe0)},
    {Hex(0x264653), Hex(0x2a9d8f), Hex(0xe9c46a), Hex(0xf4a261), Hex(0xe76f51), Hex(0xfdf8ee)},
    {Hex(0x03045e), Hex(0x0077b6), Hex(0x00b4d8), Hex(0x90e0ef), Hex(0xcaf0f8), Hex(0xffb703)},
    {Hex(0x540d6e), Hex(0xee4266), Hex(0xffd23f), Hex(0x3bceac), Hex(0x0ead69), Hex(0xfff8f0)},
};

}  // namespace

void PaintMarbling(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const Rgb* inks = kInks[(variant + rng.Int(5)) % 5];
    const float size = std::min(W, H);
    std::vector<Step> steps;
    // First the stone pattern: drops enough to cover the whole bath, some dropped in the same
    // place again for rings.
    float covered = 0.0f;
    while (covered < 1.15f * W * H) {
        float x = rng.Range(-0.05f, 1.05f) * W, y = rng.Range(-0.05f, 1.05f) * H;
        int rings = rng.Chance(0.3f) ? rng.Range(2, 4) : 1;
        for (int k = 0; k < rings; ++k) {
            float r = size * rng.Range(0.05f, 0.13f);
            steps.push_back({Step::Drop, x, y, r, rng.Chance(0.15f) ? 5 : rng.Int(5), 0, 0, 0, 0, 0, 0});
            covered += 3.14159f * r * r;
        }
    }
    // Combing: tines drag the ink along, neighbouring tines in opposite directions.
    const int passes = rng.Range(1, 3);
    const float angle = rng.Range(0.0f, 3.14f);
    for (int p = 0; p < passes; ++p) {
        float a = angle + p * 1.5708f;
        steps.push_back({Step::Comb, 0, 0, 0, 0, std::cos(a), std::sin(a), size * rng.Range(0.05f, 0.1f),
                         size * rng.Range(0.05f, 0.12f), std::log(rng.Range(0.96f, 0.985f)),
                         p == 0 ? 1.0f : 0.0f});
    }
    if (rng.Chance(0.7f))
        steps.push_back({Step::Wave, 0, 0, 0, 0, std::cos(angle + 0.3f), std::sin(angle + 0.3f),
                         size * rng.Range(0.1f, 0.25f), size * rng.Range(0.02f, 0.06f), 0,
                         rng.Range(0.0f, 6.28f)});
    // Small final drops: the "flowers" of the pattern.
    for (int k = rng.Range(0, 12); k > 0; --k)
        steps.push_back({Step::Drop, rng.Range(0.0f, W), rng.Range(0.0f, H), size * rng.Range(0.015f, 0.035f),
                         rng.Int(6), 0, 0, 0, 0, 0, 0});

    const Rgb ground = inks[5];
    Noise paper(rng.Next());
    Noise veins(rng.Next());
    canvas.Apply([&](float x, float y, Rgb) {
        float px = x, py = y;
        int ink = -1;
        float rim = 1e9f;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            const Step& s = *it;
            if (s.kind == Step::Drop) {
                float dx = px - s.x, dy = py - s.y;
                float d2 = dx * dx + dy * dy;
                float r2 = s.r * s.r;
                if (d2 < r2) {
                    ink = s.ink;
                    rim = s.r - std::sqrt(d2);
                    break;
                }
                // The edge line only matters within a few pixels of the drop.
                if (d2 < (s.r + 3.0f) * (s.r + 3.0f)) rim = std::min(rim, std::sqrt(d2) - s.r);
                float k = std::sqrt(1.0f - r2 / d2);
                px = s.x + dx * k;
                py = s.y + dy * k;
            } else if (s.kind == Step::Comb) {
                // Along the tine direction (-ny, nx), by how close the point is to the nearest tine.
                float across = px * s.nx + py * s.ny;
                float t = across / s.spacing;
                float nearest = std::round(t);
                float d = std::fabs(t - nearest) * s.spacing;
                float move = s.shift * std::exp(d * s.falloff);
                // A combing pass with alternate tines going back (phase 1) makes chevrons.
                if (s.phase > 0.5f && static_cast<int>(nearest) % 2 != 0) move = -move;
                px -= -s.ny * move;
                py -= s.nx * move;
            } else {
                float across = px * s.nx + py * s.ny;
                float move = s.shift * std::sin(across / s.spacing * 6.2831853f + s.phase);
                px -= -s.ny * move;
                py -= s.nx * move;
            }
        }
        Rgb c = ink < 0 ? ground : inks[ink];
        // Thin darker lines where inks meet, and a little pigment mottling.
        c = Mix(Shade(c, 0.7f), c, Smoothstep(0.0f, 2.5f, rim));
        c = c * (0.94f + 0.08f * veins.Fbm(px / 12.0f, py / 12.0f, 3));
        return c * (0.97f + 0.04f * paper.Sample(x / 3.0f, y / 3.0f));
    });
}

}  // namespace pictures
