/*
 * Covers the canvas with irregular tiles that together show one of five designs. For each pixel,
 * the cell lookup finds its tile, and Design is asked for a colour index at the tile's site
 * instead of at the pixel, which gives the whole tile one base colour. The index is then wrapped
 * to the palette's five entries. Tint, bevel and grout come last, from the tile's id and the
 * pixel's place within the tile.
 */
#include <cmath>

#include "Cells.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

struct Palette5 {
    Rgb c[5];
};

const Palette5 kPalettes[] = {
    {{Hex(0xb5452a), Hex(0xe0a040), Hex(0xf2e6c8), Hex(0x2a2a2a), Hex(0x4a6a8a)}},  // Roman
    {{Hex(0x0b3d6e), Hex(0x1a8aa8), Hex(0x7ad0e0), Hex(0xf4f8f8), Hex(0xe8c890)}},  // sea
    {{Hex(0xa4133c), Hex(0x1e3a8a), Hex(0x0f7a4a), Hex(0xe8b020), Hex(0xf4ecd8)}},  // jewels
    {{Hex(0xd62828), Hex(0xf77f00), Hex(0xfcbf49), Hex(0x6a2c70), Hex(0xf2e8cf)}},  // sunset
    {{Hex(0x2d6a4f), Hex(0x95d5b2), Hex(0xff8fab), Hex(0xffd166), Hex(0x3a0ca3)}},  // garden
    {{Hex(0x003049), Hex(0xd62828), Hex(0xf77f00), Hex(0xfcbf49), Hex(0xeae2b7)}},  // tiles
};

// The picture laid out by the tiles: a colour index (any integer) and a shade at each point.
int Design(int kind, float x, float y, float W, float H, float a, float b, int n) {
    const float cx = W * 0.5f, cy = H * 0.5f;
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy) / std::min(W, H);
    const float theta = std::atan2(dy, dx);
    switch (kind) {
        case 0: {  // mandala: rings of petals
            int ring = static_cast<int>(r * 14.0f);
            // n + ring * 2 is a whole number, so the petals join without a seam where theta jumps
            // from pi to minus pi. The threshold below rises from -0.8 to 0.8 across the ring,
            // which narrows each petal outwards.
            float petals = std::cos(theta * (n + ring * 2) + ring * a);
            float wave = r * 14.0f - ring;
            return ring + (petals > (wave - 0.5f) * 1.6f ? 1 : 3);
        }
        case 1: {  // waves under a sun
            float sunR = std::sqrt((x - W * a) * (x - W * a) + (y - H * 0.2f) * (y - H * 0.2f)) / H;
            if (sunR < 0.09f) return 2;
            if (sunR < 0.12f) return 4;
            float band = (y / H) * 9.0f + 0.6f * std::sin(x / W * 6.283f * (1.5f + b) + (y / H) * 8.0f);
            int k = static_cast<int>(std::floor(band));
            float crest = band - k;
            // Sky bands alternate between 4 and 7, and the caller wraps 7 to colour 2.
            if (y < H * 0.4f) return crest < 0.15f ? 3 : 4 + (k & 1) * 3;
            return crest < 0.12f ? 3 : (k % 3);
        }
        case 2: {  // sunburst
            // n * 2 is even, so the two ray colours still alternate where the circle closes.
            int ray = static_cast<int>(std::floor((theta / 6.283f + 0.5f) * (n * 2)));
            int ring = static_cast<int>(std::floor(r * (8.0f + 4.0f * b)));
            if (r < 0.08f) return 3;
            return (ray & 1) + ring * 2;
        }
        case 3: {  // a great flower on a patterned ground
            // The absolute value gives n petals and closes the curve for an odd n as well. The
            // radius runs from 0.165 in the notches to 0.3 at the tips.
            float rose = 0.3f * (0.55f + 0.45f * std::fabs(std::cos(theta * n * 0.5f + a)));
            if (r < 0.07f) return 3;
            if (r < rose) return r < rose * 0.6f ? 1 : 0;
            float lx = std::fmod(std::fabs(x / W * 6.0f + 100.0f), 1.0f) - 0.5f;
            float ly = std::fmod(std::fabs(y / H * 6.0f + 100.0f), 1.0f) - 0.5f;
            return lx * lx + ly * ly < 0.08f
                       ? 2
                       : 4 + ((static_cast<int>(x / W * 6.0f) + static_cast<int>(y / H * 6.0f)) & 1);
        }
        default: {  // interlaced circles and a border
            float edge = std::min(std::min(x, W - x), std::min(y, H - y)) / std::min(W, H);
            if (edge < 0.06f) return edge < 0.02f ? 3 : (static_cast<int>((x + y) / (W * 0.04f)) & 1) ? 0 : 2;
            float s = W / (4.0f + n % 3);
            float gx = std::fmod(x + s * 10.0f, s) - s * 0.5f, gy = std::fmod(y + s * 10.0f, s) - s * 0.5f;
            float d = std::sqrt(gx * gx + gy * gy) / s;
            // Taking gx and gy from half a cell measures the distance to the nearest cell corner,
            // so a second set of circles sits between the first and crosses it.
            float d2 = std::sqrt((std::fabs(gx) - s * 0.5f) * (std::fabs(gx) - s * 0.5f) +
                                 (std::fabs(gy) - s * 0.5f) * (std::fabs(gy) - s * 0.5f)) /
                       s;
            if (std::fabs(d - 0.42f) < 0.05f || std::fabs(d2 - 0.42f) < 0.05f) return 1;
            return d < 0.2f ? 4 : (d < 0.37f ? 2 : 0);
        }
    }
}

}  // namespace

void PaintMosaic(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const int kind = (variant + rng.Int(2)) % 5;
    const Palette5& pal = kPalettes[rng.Int(std::size(kPalettes))];
    const float tile = std::min(W, H) * rng.Range(0.016f, 0.024f);
    Cells cells(rng.Next(), tile, rng.Range(0.5f, 0.85f));
    const float a = rng.Range(0.0f, 1.0f), b = rng.Range(0.0f, 1.0f);
    const int n = rng.Range(5, 12);
    const Rgb grout = Mix(Hex(0xd8d0c0), pal.c[3], 0.15f);
    const uint32_t salt = static_cast<uint32_t>(rng.Next());
    Noise stone(rng.Next());
    canvas.Apply([&](float x, float y, Rgb) {
        CellHit hit = cells.At(x, y);
        int index = Design(kind, hit.site.x, hit.site.y, W, H, a, b, n);
        // % keeps the sign of a negative number, hence the added 5: -1 becomes 4 and 7 becomes 2.
        index = ((index % 5) + 5) % 5;
        uint32_t h = hit.id ^ salt;
        // Each tile its own slightly different shade and glaze, lit from the top left.
        float tone = 0.86f + 0.2f * ((h & 255) / 255.0f);
        Rgb c = pal.c[index] * tone;
        c = Mix(c, pal.c[(index + 1) % 5], ((h >> 8) & 255) / 255.0f * 0.12f);
        // Negative towards the tile's top left and positive towards its bottom right, so the first
        // side is brightened and the other darkened.
        float bevel = ((x - hit.site.x) + (y - hit.site.y)) / tile;
        c = c * (1.0f - 0.12f * bevel) * (0.96f + 0.06f * stone.Sample(x / 6.0f, y / 6.0f));
        float mortar = Smoothstep(1.6f, 0.6f, hit.edge);
        Rgb g = grout * (0.88f + 0.08f * stone.Sample(x / 4.0f, y / 4.0f));
        return Mix(c, g, mortar);
    });
}

}  // namespace pictures
