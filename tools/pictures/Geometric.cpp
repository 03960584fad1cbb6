/*
 * Fills the canvas with one of five patterns: cubes, a shape grid, bent bands, ringed squares or
 * ribbon tiles. Each is a function run per pixel that works out its colour from the position
 * alone. In the tiled patterns a pixel finds its cell and hashes the cell's indices with a salt,
 * so pixels of one cell agree on colours and shape without anything being stored. A last pass
 * multiplies paper grain into whichever pattern was drawn.
 */
#include <cmath>

#include "Cells.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

// Palettes are indexed modulo 5 throughout, so each row must hold five colours. The ribbon tiles
// keep the first as their ground.
const Rgb kBold[][5] = {
    {Hex(0xe63946), Hex(0xf1c453), Hex(0x1d3557), Hex(0x457b9d), Hex(0xf1faee)},
    {Hex(0x264653), Hex(0x2a9d8f), Hex(0xe9c46a), Hex(0xf4a261), Hex(0xe76f51)},
    {Hex(0x22223b), Hex(0x9a8c98), Hex(0xc9ada7), Hex(0xf72585), Hex(0x4cc9f0)},
    {Hex(0x003f88), Hex(0xfdc500), Hex(0xd00000), Hex(0xf8f4e3), Hex(0x111111)},
    {Hex(0x7400b8), Hex(0x5390d9), Hex(0x48bfe3), Hex(0x72efdd), Hex(0xff5d8f)},
};

// Using floor keeps the result at or above zero for negative input: -0.25 gives 0.75, where fmod
// would give -0.25.
float Fract(float v) {
    return v - std::floor(v);
}

}  // namespace

void PaintGeometric(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const Rgb* pal = kBold[rng.Int(std::size(kBold))];
    const int kind = (variant + rng.Int(2)) % 5;
    // One salt per picture lets the same cell indices yield different tiles in another picture.
    const uint32_t salt = static_cast<uint32_t>(rng.Next());
    Noise paper(rng.Next());
    // Halftone dots and hatching give large shapes a texture of their own.
    auto halftone = [&](Rgb c, float x, float y, float amount) {
        float s = 7.0f;
        float fx = Fract(x / s) - 0.5f, fy = Fract(y / s) - 0.5f;
        float dot = std::sqrt(fx * fx + fy * fy) < 0.28f ? 1.0f : 0.0f;
        return c * (1.0f - amount * 0.18f * dot);
    };
    if (kind == 0) {
        // Tumbling blocks: hexagons read as cubes in three shades.
        const float R = std::min(W, H) / rng.Range(16.0f, 24.0f);  // corner radius of a hexagon
        canvas.Apply([&](float x, float y, Rgb) {
            // Pointy-top hexagons in axial coordinates, rounded to the nearest centre.
            float q = (0.57735f * x - y / 3.0f) / R, r = (2.0f / 3.0f * y) / R;
            // The three hexagon coordinates must sum to zero, which rounding them one by one can
            // break. The one that moved furthest is rebuilt from the other two. For q = 0.45, r =
            // 0.4 the rounded values are 0, 0, -1; q moved most, so cq becomes 1 and the cell is
            // (1, 0). If cs moved furthest nothing is done, as it isn't used again.
            float cq = std::round(q), cr = std::round(r), cs = std::round(-q - r);
            float dq = std::fabs(cq - q), dr = std::fabs(cr - r), ds = std::fabs(cs + q + r);
            if (dq > dr && dq > ds)
                cq = -cr - cs;
            else if (dr > ds)
                cr = -cq - cs;
            // Position relative to the hexagon's centre: columns lie 1.732 R apart, rows 1.5 R,
            // and each row is shifted by half a column from the last.
            float lx = x - R * 1.7320508f * (cq + cr * 0.5f), ly = y - R * 1.5f * cr;
            uint32_t id = Cells::Id(static_cast<int>(cq), static_cast<int>(cr), salt);
            Rgb base = pal[id % 5];
            float a = std::atan2(ly, lx);
            // Y points down, so angles between -150 and -30 degrees are the top face. The rest
            // splits into right and left at the vertical.
            int face = a < -0.5236f && a > -2.618f ? 0 : (lx > 0 ? 1 : 2);
            float k = face == 0 ? 1.15f : (face == 1 ? 0.8f : 0.55f);
            Rgb c = Shade(base, k);
            // Thin edges between faces.
            float len = std::sqrt(lx * lx + ly * ly);
            // Distance in pixels from the point to a ray leaving the centre at angle phi. Behind
            // the ray's start the nearest point is the centre itself, hence len. The three rays at
            // -30, 90 and 210 degrees are the seams between the faces.
            auto toRay = [&](float phi) {
                return std::cos(a - phi) > 0 ? std::fabs(std::sin(a - phi)) * len : len;
            };
            float edge = std::min({toRay(-0.5236f), toRay(1.5708f), toRay(3.665f)});
            c = Mix(Shade(base, 0.35f), c, Smoothstep(0.5f, 1.8f, edge));
            return halftone(c, x, y, face == 2 ? 1.0f : 0.0f);
        });
    } else if (kind == 1) {
        // Bauhaus grid: each square a circle, a quarter or a half in flat colours.
        const float s = std::min(W, H) / rng.Range(5.0f, 8.0f);
        canvas.Apply([&](float x, float y, Rgb) {
            int i = static_cast<int>(x / s), j = static_cast<int>(y / s);
            float u = x / s - i, v = y / s - j;
            uint32_t id = Cells::Id(i, j, salt);
            Rgb bg = pal[id % 5], fg = pal[(id / 5 + 1 + id % 5) % 5];
            Rgb accent = pal[(id / 31) % 5];
            int shape = (id >> 8) % 6;
            int corner = (id >> 12) % 4;
            // Mirroring the coordinates lets each shape be written once, for the top left corner.
            // With corner 3, a point at u = 0.9, v = 0.8 is tested as 0.1, 0.2.
            float cu = (corner & 1) ? 1.0f - u : u, cv = (corner & 2) ? 1.0f - v : v;
            float d;
            bool in = false;
            // d is set only by the round shapes, so nothing after the switch may read it; the
            // result leaves through in. The dot in case 1 returns at once because it has a third
            // colour.
            switch (shape) {
                case 0:
                    d = std::sqrt(cu * cu + cv * cv);
                    in = d < 1.0f;
                    break;
                case 1:
                    d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
                    if (d < 0.18f) return halftone(accent, x, y, 1.0f);
                    in = d < 0.4f;
                    break;
                case 2:
                    in = cv < 0.5f && std::sqrt((cu - 0.5f) * (cu - 0.5f) + cv * cv) < 0.5f;
                    break;
                case 3:
                    in = cu + cv < 1.0f;
                    break;
                case 4:
                    in = std::fmod(cu * 6.0f, 1.0f) < 0.5f;
                    break;
                default:
                    d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
                    in = std::fmod(d * 8.0f, 1.0f) < 0.5f;
                    break;
            }
            Rgb c = in ? fg : bg;
            return halftone(c, x, y, in ? 0.0f : 1.0f);
        });
    } else if (kind == 2) {
        // Op art: bands bent by hidden spheres.
        struct Bulge {
            float x, y, r, k;
        };
        Bulge bulges[4];
        for (Bulge& b : bulges)
            b = {rng.Range(0.1f, 0.9f) * W, rng.Range(0.1f, 0.9f) * H,
                 std::min(W, H) * rng.Range(0.15f, 0.35f), rng.Range(-1.0f, 1.0f)};
        const float bands = std::min(W, H) / rng.Range(40.0f, 60.0f);
        const float angle = rng.Range(0.0f, 3.14f);
        const float ca = std::cos(angle), sa = std::sin(angle);
        canvas.Apply([&](float x, float y, Rgb) {
            float px = x, py = y;
            float shade = 1.0f;
            // Distances are measured from the unbent x and y, so overlapping bulges simply add up
            // and their order in the array doesn't matter.
            for (const Bulge& b : bulges) {
                float dx = x - b.x, dy = y - b.y;
                float d = std::sqrt(dx * dx + dy * dy) / b.r;
                if (d < 1.0f) {
                    // The push falls to zero at the rim, so bands join the flat part without a
                    // break. Positive k samples from further out, negative k from nearer the
                    // centre. The 1e-3 below prevents a division by zero at the centre.
                    float push = b.k * (1.0f - d * d) * b.r * 0.4f;
                    px += dx / (d * b.r + 1e-3f) * push;
                    py += dy / (d * b.r + 1e-3f) * push;
                    shade *= 1.0f + 0.25f * b.k * (1.0f - d) * (dx + dy) / b.r;
                }
            }
            float t = (px * ca + py * sa) / bands;
            int band = static_cast<int>(std::floor(t));
            // The remainder of a negative band is negative, so 5 is added before the second
            // modulo: band -1 picks colour 4.
            Rgb c = pal[((band % 5) + 5) % 5];
            float edge = std::min(Fract(t), 1.0f - Fract(t)) * bands;
            c = Mix(Shade(c, 0.6f), c, Smoothstep(0.0f, 1.5f, edge));
            return Shade(c, std::clamp(shade, 0.6f, 1.3f));
        });
    } else if (kind == 3) {
        // Squares of concentric rings, each its own set of colours, a little off centre.
        const float s = std::min(W, H) / rng.Range(4.0f, 6.0f);
        Noise wobble(rng.Next());
        canvas.Apply([&](float x, float y, Rgb) {
            int i = static_cast<int>(std::floor(x / s)), j = static_cast<int>(std::floor(y / s));
            uint32_t id = Cells::Id(i, j, salt);
            // Bits of the hash shift the rings' centre by up to a tenth of the square either way.
            float ox = ((id >> 4) % 64 / 64.0f - 0.5f) * 0.2f, oy = ((id >> 10) % 64 / 64.0f - 0.5f) * 0.2f;
            float u = x / s - i - 0.5f - ox, v = y / s - j - 0.5f - oy;
            float r = std::sqrt(u * u + v * v) * (1.0f + 0.04f * wobble.Sample(x / 30.0f, y / 30.0f));
            int rings = 4 + (id % 4);
            // Rings fill a radius of 0.46 of the square. With 5 rings, r = 0.23 gives t = 2.5,
            // which is ring 2; from ring 5 on the point belongs to the ground.
            float t = r / 0.46f * rings;
            int ring = static_cast<int>(t);
            Rgb c;
            if (ring >= rings) {
                c = pal[(id >> 16) % 5];
                c = halftone(c, x, y, 1.0f);
            } else {
                // Steps of 3 through five colours give neighbouring rings different ones.
                c = pal[(ring * 3 + id) % 5];
                if (((id >> 20) + ring) % 5 == 0) c = Mix(c, Rgb{1, 1, 1}, 0.35f);
                // Brush-soft edges between rings, as if painted.
                float edge = std::min(t - ring, ring + 1.0f - t) * 0.46f / rings * s;
                c = Mix(Shade(c, 0.75f), c, Smoothstep(0.0f, 2.0f, edge));
            }
            float border =
                std::min(std::min(x / s - i, i + 1.0f - x / s), std::min(y / s - j, j + 1.0f - y / s)) * s;
            return Mix(Shade(pal[0], 0.4f), c, Smoothstep(1.0f, 2.5f, border));
        });
    } else {
        // Truchet tiles: quarter arcs joined into endless ribbons.
        const float s = std::min(W, H) / rng.Range(10.0f, 16.0f);
        canvas.Apply([&](float x, float y, Rgb) {
            int i = static_cast<int>(std::floor(x / s)), j = static_cast<int>(std::floor(y / s));
            float u = x / s - i, v = y / s - j;
            uint32_t id = Cells::Id(i, j, salt);
            // Odd tiles are mirrored. Both arcs have radius 0.5 about opposite corners and so
            // cross the sides at their midpoints in either position, which is why ribbons meet
            // across tiles.
            if (id & 1) u = 1.0f - u;
            float d1 = std::fabs(std::sqrt(u * u + v * v) - 0.5f);
            float d2 = std::fabs(std::sqrt((1 - u) * (1 - u) + (1 - v) * (1 - v)) - 0.5f);
            float d = std::min(d1, d2);
            bool first = d1 < d2;
            // Gives an index from 1 to 4, leaving colour 0 to the ground. This relies on i + j not
            // being negative, since the remainder keeps the sign.
            Rgb band = pal[(first ? (i + j) : (i + j + 1)) % 4 + 1];
            Rgb bg = pal[0];
            float w = 0.16f;
            Rgb c = d < w ? Mix(band, Shade(band, 0.7f), Smoothstep(0.0f, w, d)) : halftone(bg, x, y, 1.0f);
            c = Mix(Shade(bg, 0.6f), c, Smoothstep(0.0f, 0.03f, std::fabs(d - w)));
            return c;
        });
    }
    // Paper grain under everything.
    canvas.Apply(
        [&](float x, float y, Rgb p) { return p * (0.96f + 0.06f * paper.Fbm(x / 5.0f, y / 5.0f, 2)); });
}

}  // namespace pictures
