#include <algorithm>
#include <cmath>
#include <vector>

#include "Field.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

constexpr int kBlock = 30;             // half a piece-sized patch
constexpr float kWantedDetail = 5.5f;  // brightness spread (0..255) every patch should have

// How much texture each block still lacks: for every 60-pixel window (2 × 2 blocks), the spread it
// misses; a block takes the largest shortfall of the windows it belongs to.
std::vector<float> Shortfall(const Canvas& canvas, int columns, int rows) {
    std::vector<double> sum(static_cast<size_t>(columns) * rows), sum2(sum.size());
    std::vector<int> count(sum.size());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            size_t b = static_cast<size_t>(std::min(y / kBlock, rows - 1)) * columns +
                       std::min(x / kBlock, columns - 1);
            double l = canvas.At(x, y).Luma() * 255.0;
            sum[b] += l;
            sum2[b] += l * l;
            ++count[b];
        }
    std::vector<float> need(sum.size(), 0.0f);
    for (int j = 0; j + 1 < std::max(rows, 2); ++j)
        for (int i = 0; i + 1 < std::max(columns, 2); ++i) {
            double s = 0, s2 = 0, n = 0;
            for (int dj = 0; dj < 2; ++dj)
                for (int di = 0; di < 2; ++di) {
                    int bi = std::min(i + di, columns - 1), bj = std::min(j + dj, rows - 1);
                    size_t b = static_cast<size_t>(bj) * columns + bi;
                    s += sum[b];
                    s2 += sum2[b];
                    n += count[b];
                }
            double spread = std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
            float missing =
                static_cast<float>(std::sqrt(std::max(0.0, kWantedDetail * kWantedDetail - spread * spread)));
            for (int dj = 0; dj < 2; ++dj)
                for (int di = 0; di < 2; ++di) {
                    size_t b = static_cast<size_t>(std::min(j + dj, rows - 1)) * columns +
                               std::min(i + di, columns - 1);
                    need[b] = std::max(need[b], missing);
                }
        }
    return need;
}

}  // namespace

void AddSurfaceTexture(Canvas& canvas, Rng& rng, float strength) {
    Noise noise(rng.Next());
    Noise grain(rng.Next());
    Noise fine(rng.Next());
    const int columns = std::max(1, canvas.width() / kBlock), rows = std::max(1, canvas.height() / kBlock);
    std::vector<float> need = Shortfall(canvas, columns, rows);
    // Blocks' needs spread smoothly between their centres.
    // Grid point (i, j) of the field holds block (i, j), whose centre is half a block further on.
    Field needAt(canvas.width(), canvas.height(), kBlock, [&](float x, float y) {
        int i = std::clamp(static_cast<int>(x) / kBlock, 0, columns - 1);
        int j = std::clamp(static_cast<int>(y) / kBlock, 0, rows - 1);
        return need[static_cast<size_t>(j) * columns + i];
    });
    // A soft mottling a few pieces wide: paint on canvas. Where the picture is calm, a grain of
    // brush marks strong enough to match a piece by.
    const float scale = 1.0f / 22.0f;
    Field mottle(canvas.width(), canvas.height(), 4, [&](float x, float y) {
        return noise.Fbm(x * scale, y * scale, 3) * 0.06f * strength +
               fine.Sample(x / 6.0f, y / 6.0f) * 0.01f;
    });
    Field brush(canvas.width(), canvas.height(), 2,
                [&](float x, float y) { return grain.Fbm(x / 11.0f, y / 6.0f, 3); });
    // How much the marks vary, measured, so the shortfall is made up exactly.
    double sum = 0, sum2 = 0;
    int samples = 0;
    for (float y = 0.5f; y < canvas.height(); y += 7.3f)
        for (float x = 0.5f; x < canvas.width(); x += 7.3f) {
            double v = brush(x, y);
            sum += v;
            sum2 += v * v;
            ++samples;
        }
    const float spread =
        std::max(0.05f, static_cast<float>(std::sqrt(sum2 / samples - (sum / samples) * (sum / samples))));
    canvas.Apply([&](float x, float y, Rgb p) {
        p = p * (1.0f + mottle(x, y));
        float missing = needAt(x - kBlock * 0.5f, y - kBlock * 0.5f);
        if (missing > 0.05f) {
            // Lifted a little so the marks still show on black instead of clipping away.
            float marks = brush(x, y);
            float amount = missing / (spread * 255.0f);
            p = p + Rgb{1, 1, 1} * ((marks + 0.25f) * amount) + p * (marks * amount);
        }
        return p;
    });
}

}  // namespace pictures
