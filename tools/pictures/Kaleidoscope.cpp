/*
 * Fills the canvas with one mirrored wedge repeated around the centre: each pixel's angle is
 * folded into the wedge, and shards, colour noise and rings are then worked out from the folded
 * point. The pass ignores what the canvas held before, so the centre glow has to be added after
 * it.
 */
#include <cmath>

#include "Cells.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

void PaintKaleidoscope(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const float cx = W * 0.5f, cy = H * 0.5f;
    const int folds = 5 + (variant + rng.Int(4)) % 6;  // mirrored wedges: 10..20 segments
    const float wedge = 3.14159265f / folds;
    const CosinePalette palettes[] = {
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.33f, 0.67f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.3f, 0.2f, 0.2f}},
        {{0.6f, 0.4f, 0.5f}, {0.4f, 0.4f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.1f, 0.55f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.7f, 0.4f}, {0.0f, 0.15f, 0.2f}},
    };
    const CosinePalette& palette = palettes[rng.Int(4)];
    const float phase = rng.Uniform();
    Noise flow(rng.Next()), petals(rng.Next());
    Cells shards(rng.Next(), std::min(W, H) * rng.Range(0.025f, 0.045f), 0.9f);
    const float size = std::min(W, H);
    const float spin = rng.Range(0.0f, 6.283f);
    canvas.Apply([&](float x, float y, Rgb) {
        float dx = x - cx, dy = y - cy;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dy, dx) + spin;
        // Fold the angle into one mirrored wedge.
        a = std::fmod(std::fabs(a), 2.0f * wedge);
        if (a > wedge) a = 2.0f * wedge - a;
        float u = r * std::cos(a), v = r * std::sin(a);
        // The picture inside the mirrors: coloured shards tumbling over swirling colour.
        CellHit hit = shards.At(u + size, v + size);
        float n = flow.Fbm(u / (size * 0.18f), v / (size * 0.18f), 3);
        float t = phase + r / size * 1.4f + 0.35f * n + ((hit.id & 255) / 255.0f) * 0.35f;
        Rgb c = palette(t);
        float rings = 0.5f + 0.5f * std::cos(r / size * 60.0f + 6.0f * petals.Sample(u / 90.0f, v / 90.0f));
        c = c * (0.7f + 0.4f * rings);
        float edge = Smoothstep(0.6f, 2.2f, hit.edge);
        c = Mix(Shade(c, 0.25f), c, edge);
        // A glint along each shard's upper edge, like light through cut glass.
        c = c + Rgb{1, 1, 1} * (0.25f * Smoothstep(3.5f, 2.2f, hit.edge) * edge);
        float vignette = 1.0f - 0.35f * Smoothstep(0.45f, 0.75f, r / size);
        return c * vignette;
    });
    canvas.Glow(cx, cy, size * 0.18f, Hex(0xfff4e0), 0.4f);
}

}  // namespace pictures
