#include <cmath>
#include <complex>

#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

struct View {
    double cx, cy, width;
    bool julia;
    double jx, jy;
    int iterations;
};

// Views chosen for detail across the whole frame (little flat outside and no large solid inside).
const View kViews[] = {
    {-0.743643887, 0.131825904, 0.0045, false, 0, 0, 500},   // seahorse valley
    {-0.7453, 0.1127, 0.0065, false, 0, 0, 400},
    {0.2850, 0.0100, 0.022, false, 0, 0, 400},               // elephant valley
    {-1.25066, 0.02012, 0.0009, false, 0, 0, 500},
    {-0.16070135, 1.0375665, 0.012, false, 0, 0, 400},
    {-0.761574, -0.0847596, 0.0065, false, 0, 0, 500},      // spiral
    {0.0, 0.0, 1.9, true, -0.8, 0.156, 300},
    {0.0, 0.0, 2.1, true, 0.285, 0.01, 300},
    {0.0, 0.0, 1.8, true, -0.70176, -0.3842, 300},
    {0.0, 0.0, 2.0, true, -0.835, -0.2321, 300},
    {0.0, 0.0, 1.4, true, -0.4, 0.6, 300},
    {0.1, 0.0, 1.9, true, 0.355, 0.355, 300},
};

}  // namespace

void PaintFractal(Canvas& canvas, Rng& rng, int variant) {
    const int W = canvas.width(), H = canvas.height();
    const View& view = kViews[(variant * 5 + rng.Int(3)) % std::size(kViews)];
    const double angle = rng.Range(0.0f, 6.283f);
    const double zoom = view.width * rng.Range(0.85f, 1.15f);
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double scale = zoom / std::max(W, H);
    const CosinePalette palettes[] = {
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.10f, 0.20f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.5f}, {0.8f, 0.90f, 0.30f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.7f, 0.4f}, {0.0f, 0.15f, 0.20f}},
        {{0.8f, 0.5f, 0.4f}, {0.2f, 0.4f, 0.2f}, {2.0f, 1.0f, 1.0f}, {0.0f, 0.25f, 0.25f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {2.0f, 1.0f, 0.0f}, {0.5f, 0.20f, 0.25f}},
    };
    const CosinePalette& palette = palettes[rng.Int(std::size(palettes))];
    const float cycle = rng.Range(0.025f, 0.06f), phase = rng.Uniform();
    const bool fourFold = rng.Chance(0.5f);
    canvas.Apply([&](float px, float py, Rgb) {
        double u = (px - W * 0.5) * scale, v = (py - H * 0.5) * scale;
        double x = view.cx + u * ca - v * sa, y = view.cy + u * sa + v * ca;
        double zr = view.julia ? x : 0.0, zi = view.julia ? y : 0.0;
        double cr = view.julia ? view.jx : x, ci = view.julia ? view.jy : y;
        int n = 0;
        double r2 = zr * zr + zi * zi;
        float stripe = 0.0f, trap = 1e9f;
        for (; n < view.iterations && r2 < 1e4; ++n) {
            double t = zr * zr - zi * zi + cr;
            zi = 2.0 * zr * zi + ci;
            zr = t;
            r2 = zr * zr + zi * zi;
            // Running averages that texture the outside and the inside alike.
            double inv = 1.0 / std::max(r2, 1e-300);
            double s2 = 2.0 * zr * zi * inv, c2 = (zr * zr - zi * zi) * inv;
            stripe += 0.5f + 0.5f * static_cast<float>(fourFold ? 2.0 * s2 * c2 : s2);
            trap = std::min(trap, static_cast<float>(std::fabs(zr * zi)));
        }
        if (n >= view.iterations) {
            float k = std::sqrt(trap);
            return palette(0.6f + k * 3.0f + phase) * (0.25f + 0.5f * k);
        }
        float smooth = n + 1.0f - static_cast<float>(std::log2(std::log(r2) * 0.5));
        float avg = stripe / std::max(n, 1);
        Rgb c = palette(smooth * cycle + phase + 0.1f * avg);
        return c * (0.65f + 0.45f * avg);
    });
}

}  // namespace pictures
