/*
 * Colours a patchwork quilt pixel by pixel, with no shapes drawn. Each pixel finds its block, and
 * the block's hash selects one of four layouts. The layout yields a patch number, which selects
 * fabrics and print, and a distance to the nearest seam, which drives shading and stitches.
 * Nothing carries over from one pixel to the next.
 */
#include <cmath>

#include "Cells.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

const Rgb kFabric[][6] = {
    {Hex(0xe63946), Hex(0xf1faee), Hex(0xa8dadc), Hex(0x457b9d), Hex(0x1d3557), Hex(0xf4a261)},
    {Hex(0x606c38), Hex(0x283618), Hex(0xfefae0), Hex(0xdda15e), Hex(0xbc6c25), Hex(0xe9c46a)},
    {Hex(0xff99c8), Hex(0xfcf6bd), Hex(0xd0f4de), Hex(0xa9def9), Hex(0xe4c1f9), Hex(0x7a4a9a)},
    {Hex(0x9b2226), Hex(0xee9b00), Hex(0x005f73), Hex(0x0a9396), Hex(0xe9d8a6), Hex(0x001219)},
};

// A fabric print at a point: colour index pairs chosen per patch.
Rgb Print(int kind, float u, float v, Rgb a, Rgb b, float scale) {
    switch (kind) {
        case 0: {  // polka dots
            // Subtracting the floor gives a repeating cell from -0.5 to 0.5, also for negative
            // input.
            float fu = u / scale - std::floor(u / scale) - 0.5f,
                  fv = v / scale - std::floor(v / scale) - 0.5f;
            return fu * fu + fv * fv < 0.08f ? b : a;
        }
        case 1:  // stripes
            return std::fmod(std::fabs(u + v) / scale, 1.0f) < 0.5f ? a : b;
        case 2: {  // gingham
            bool x = std::fmod(std::fabs(u) / scale, 1.0f) < 0.5f,
                 y = std::fmod(std::fabs(v) / scale, 1.0f) < 0.5f;
            return x && y ? b : (x || y ? Mix(a, b, 0.5f) : a);
        }
        case 3: {  // little flowers
            float fu = u / (scale * 1.6f) - std::floor(u / (scale * 1.6f)) - 0.5f;
            float fv = v / (scale * 1.6f) - std::floor(v / (scale * 1.6f)) - 0.5f;
            float r = std::sqrt(fu * fu + fv * fv), t = std::atan2(fv, fu);
            if (r < 0.08f) return Hex(0xffd84a);
            // The cosine swings the radius between 0.12 and 0.32 of a cell five times per turn,
            // making five petals.
            return r < 0.22f + 0.1f * std::cos(5.0f * t) ? b : a;
        }
        default:
            return a;
    }
}

}  // namespace

void PaintQuilt(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const Rgb* fabric = kFabric[(variant + rng.Int(4)) % 4];
    const float block = std::min(W, H) / rng.Range(6.0f, 9.0f);
    const uint32_t salt = static_cast<uint32_t>(rng.Next());
    const float printScale = block * rng.Range(0.08f, 0.12f);
    Noise weave(rng.Next());
    Noise wrinkle(rng.Next());
    canvas.Apply([&](float x, float y, Rgb) {
        int bx = static_cast<int>(std::floor(x / block)), by = static_cast<int>(std::floor(y / block));
        float u = x / block - bx, v = y / block - by;  // 0..1 within the block
        // The pixels of one block pass identical arguments here, so they agree on layout and
        // fabrics.
        uint32_t h = Cells::Id(bx, by, salt);
        int layout = h % 4;
        int patch;  // which piece of the block
        float seam;
        if (layout == 0) {  // half-square triangles
            int qx = u < 0.5f, qy = v < 0.5f;
            // Rescales each quarter of the block to 0..1. The diagonal flips between neighbouring
            // quarters, so all four meet at the block's centre.
            float su = std::fmod(u * 2.0f, 1.0f), sv = std::fmod(v * 2.0f, 1.0f);
            bool upper = ((qx ^ qy) ? su + sv : su - sv + 1.0f) < 1.0f;
            patch = upper ? 0 : 1;
            float diag = (qx ^ qy) ? std::fabs(su + sv - 1.0f) : std::fabs(su - sv);
            // Halving for the quarter's size and dividing by √2 for the slant gives about 0.35,
            // which turns diag into a distance in block units.
            seam = std::min(std::min(std::fabs(u - 0.5f), std::fabs(v - 0.5f)), diag * 0.35f);
        } else if (layout == 1) {  // nine patch
            int i = static_cast<int>(u * 3.0f), j = static_cast<int>(v * 3.0f);
            patch = (i + j) % 2;
            seam = std::min(std::fabs(u * 3.0f - std::round(u * 3.0f)),
                            std::fabs(v * 3.0f - std::round(v * 3.0f))) /
                   3.0f;
        } else if (layout == 2) {  // log cabin rings
            float d = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
            // The distance is largest along x or y, so rings are square. It reaches 0.5 at the
            // block's edge, giving rings 0 to 3, and ring 3 reuses patch 0.
            int ring = static_cast<int>(d * 8.0f);
            patch = ring % 3;
            seam = std::fabs(d * 8.0f - std::round(d * 8.0f)) / 8.0f;
        } else {  // a star of eight points
            float du = u - 0.5f, dv = v - 0.5f;
            float star = std::max(std::fabs(du) + std::fabs(dv) * 0.4f, std::fabs(dv) + std::fabs(du) * 0.4f);
            float diamond = std::fabs(du) + std::fabs(dv);
            patch = star < 0.32f ? 0 : (diamond < 0.5f ? 2 : 1);
            seam = std::min(std::fabs(star - 0.32f), std::fabs(diamond - 0.5f)) * 0.7f;
        }
        // The block's own border counts as a seam in every layout.
        seam = std::min(seam, std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v)));
        // Skips the bits that chose the layout and starts each patch 5 bits further on: patches 0,
        // 1 and 2 shift by 4, 9 and 14.
        uint32_t ph = h >> (4 + patch * 5);
        Rgb a = fabric[ph % 6], b = fabric[(ph / 6 + 1 + ph % 6) % 6];
        // The print uses canvas coordinates rather than block ones, so its scale stays the same in
        // every patch.
        Rgb c = Print(static_cast<int>((ph >> 3) % 5), x, y, a, b, printScale);
        // Woven threads, soft puffs between the quilting lines, and the stitches along each seam.
        c = c * (0.97f + 0.03f * std::sin(x * 1.1f) * std::sin(y * 1.1f));
        c = c * (0.93f + 0.1f * wrinkle.Fbm(x / 40.0f, y / 40.0f, 3));
        // From block fractions to pixels, so shading and stitches keep their width whatever the
        // block size.
        float sp = seam * block;
        c = c * (0.75f + 0.25f * Smoothstep(0.0f, 4.0f, sp));
        float stitch = (std::fmod(x + y, 10.0f) < 5.0f) ? 1.0f : 0.0f;
        // Stitches lie just outside the 4-pixel shadow, broken into dashes by the 10-pixel cycle
        // of x + y.
        if (sp > 4.0f && sp < 5.5f) c = Mix(c, Hex(0xfaf6ea), 0.7f * stitch);
        return c * (0.97f + 0.04f * weave.Sample(x / 8.0f, y / 8.0f));
    });
}

}  // namespace pictures
