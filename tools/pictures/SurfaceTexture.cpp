#include "Field.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

void AddSurfaceTexture(Canvas& canvas, Rng& rng, float strength) {
    Noise noise(rng.Next());
    const float scale = 1.0f / 22.0f;
    // A soft mottling a few pieces wide and a finer weave: together they read as paint on canvas.
    Field mottle(canvas.width(), canvas.height(), 4,
                 [&](float x, float y) { return noise.Fbm(x * scale, y * scale, 3); });
    Noise fine(rng.Next());
    canvas.Apply([&](float x, float y, Rgb p) {
        float m = mottle(x, y) * 0.06f + fine.Sample(x * 0.35f, y * 0.35f) * 0.025f;
        return p * (1.0f + m * strength);
    });
}

}  // namespace pictures
