/*
 * Renders a Mandelbrot or Julia view in three passes. The first iterates each pixel and keeps a
 * small record of its orbit, the second builds a histogram of the escape counts, and the third
 * turns records into colours. They can't be merged: a pixel's colour depends on its rank among all
 * escaped pixels, and its contour shading reads the records to the right and below.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

// cx and cy are the centre of the view and width is the span of the picture's longer side before
// the random zoom. jx and jy are read only when julia is true.
struct View {
    double cx, cy, width;
    bool julia;
    double jx, jy;
    int iterations;
};

// Views chosen for detail across the whole frame (little flat outside and no large solid inside).
const View kViews[] = {
    {-0.743643887, 0.131825904, 0.0045, false, 0, 0, 500},  // seahorse valley
    {-1.25066, 0.02012, 0.0009, false, 0, 0, 500},
    {-0.74529, 0.113075, 0.0006, false, 0, 0, 600},
    {-0.10109636, 0.95628651, 0.004, false, 0, 0, 500},
    {-0.7746806, -0.1374168, 0.0015, false, 0, 0, 600},
    {-0.7435669, 0.1314023, 0.0022, false, 0, 0, 600},
    {0.0, 0.0, 1.1, true, 0.285, 0.01, 300},
    {0.0, 0.0, 1.0, true, -0.70176, -0.3842, 300},
    {0.0, 0.0, 1.1, true, -0.835, -0.2321, 300},
    {0.0, 0.0, 1.0, true, -0.4, 0.6, 300},
    {0.1, 0.0, 1.2, true, 0.355, 0.355, 300},
    {0.0, 0.0, 1.1, true, 0.37, -0.1, 300},
    {0.0, 0.0, 1.1, true, -0.54, 0.54, 300},
};

}  // namespace

void PaintFractal(Canvas& canvas, Rng& rng, int variant) {
    const int W = canvas.width(), H = canvas.height();
    // Because 5 shares no factor with the 13 views, successive variants step through the whole
    // table. Variant 3 with a draw of 1 gives 16 % 13 = 3.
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
    const float cycles = rng.Range(2.0f, 4.0f), phase = rng.Uniform();
    const bool fourFold = rng.Chance(0.5f);

    // First the escape counts (smoothed) and texture averages of every pixel ...
    struct Orbit {
        float smooth;  // negative inside the set
        float stripe;
        float trap;
        float turn;
    };
    std::vector<Orbit> orbits(static_cast<size_t>(W) * H);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            // Offsets are taken from pixel centres and the middle of the canvas, so the rotation
            // below turns the view about its own centre.
            double u = (px + 0.5 - W * 0.5) * scale, v = (py + 0.5 - H * 0.5) * scale;
            double x = view.cx + u * ca - v * sa, y = view.cy + u * sa + v * ca;
            // A Julia orbit starts at the pixel and adds a fixed constant; a Mandelbrot orbit
            // starts at zero and adds the pixel.
            double zr = view.julia ? x : 0.0, zi = view.julia ? y : 0.0;
            double cr = view.julia ? view.jx : x, ci = view.julia ? view.jy : y;
            int n = 0;
            double r2 = zr * zr + zi * zi;
            float stripe = 0.0f, trap = 1e9f;
            // An orbit that comes back to where it was is caught in a cycle: inside, stop early.
            double savedR = zr, savedI = zi;
            // The saved point is renewed at steps 8, 16, 32 and so on. The doubling gaps let
            // longer and longer cycles be noticed with just one point stored.
            int period = 8;
            bool cycled = false;
            for (; n < view.iterations && r2 < 1e4; ++n) {
                // The new real part waits in t because the imaginary part still needs the old one.
                double t = zr * zr - zi * zi + cr;
                zi = 2.0 * zr * zi + ci;
                zr = t;
                r2 = zr * zr + zi * zi;
                // Running averages that texture the outside and the inside alike.
                float inv = 1.0f / std::max(static_cast<float>(r2), 1e-30f);
                // s2 and c2 are the sine and cosine of twice the orbit's angle, found without
                // trigonometric calls. 2 * s2 * c2 is then the sine of four times the angle.
                float s2 = 2.0f * static_cast<float>(zr * zi) * inv;
                float c2 = static_cast<float>(zr * zr - zi * zi) * inv;
                stripe += 0.5f + 0.5f * (fourFold ? 2.0f * s2 * c2 : s2);
                trap = std::min(trap, static_cast<float>(std::fabs(zr * zi)));
                if (std::fabs(zr - savedR) + std::fabs(zi - savedI) < 1e-13) {
                    cycled = true;
                    break;
                }
                if (n == period) {
                    savedR = zr;
                    savedI = zi;
                    period *= 2;
                }
            }
            // A caught orbit stops early, so n is raised to the limit to have it classed as inside
            // below.
            if (cycled) n = view.iterations;
            Orbit& o = orbits[static_cast<size_t>(py) * W + px];
            o.stripe = stripe / std::max(n, 1);
            o.trap = std::sqrt(trap);
            o.turn = static_cast<float>(std::atan2(zi, zr)) / 6.2831853f;
            // Subtracting the double logarithm removes the jumps between whole counts. Escape
            // after 20 steps with r2 = 1e4 gives 21 - log2(4.605) = 18.80; had r2 been 1e8, the
            // result would be one lower, just where the previous count leaves off.
            o.smooth =
                n >= view.iterations ? -1.0f : n + 1.0f - static_cast<float>(std::log2(std::log(r2) * 0.5));
        }
    // ... then colours spread evenly over the counts that occur (a histogram), so calm outer
    // regions get as many colours as the busy edge.
    float lo = 1e9f, hi = -1e9f;
    for (const Orbit& o : orbits)
        if (o.smooth >= 0) {
            lo = std::min(lo, o.smooth);
            hi = std::max(hi, o.smooth);
        }
    constexpr int kBins = 2048;
    std::vector<float> cdf(kBins + 1, 0.0f);
    // The scale is zero when no pixel escaped or all counts are equal, which avoids a division by
    // zero and puts everything in the first bin.
    const float binScale = hi > lo ? kBins / (hi - lo) : 0.0f;
    size_t outside = 0;
    for (const Orbit& o : orbits)
        if (o.smooth >= 0) {
            // The highest count scales to 2048, one past the last bin, hence the min. Storing one
            // slot up leaves cdf[0] at zero, so after the running sum cdf[i] is the share of
            // pixels below bin i.
            cdf[std::min(kBins - 1, static_cast<int>((o.smooth - lo) * binScale)) + 1] += 1.0f;
            ++outside;
        }
    for (int i = 1; i <= kBins; ++i) cdf[i] += cdf[i - 1];
    for (float& c : cdf) c /= std::max<size_t>(outside, 1);
    // Gives the share of escaped pixels with a lower count, interpolated inside the bin so that
    // colours don't step. The highest count has i = 2047 and b - i = 1, which reads the final
    // entry, 1.
    auto rank = [&](float smooth) {
        float b = (smooth - lo) * binScale;
        int i = std::clamp(static_cast<int>(b), 0, kBins - 1);
        return Lerp(cdf[i], cdf[i + 1], b - i);
    };
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            const Orbit& o = orbits[static_cast<size_t>(py) * W + px];
            Rgb c;
            if (o.smooth < 0) {
                // Inside: the angle the orbit settles at, which turns smoothly across each bulb.
                c = palette(0.5f + o.turn + o.trap * 2.0f + phase) * (0.35f + 0.4f * o.trap);
            } else {
                c = palette(rank(o.smooth) * cycles + phase + 0.08f * o.stripe) * (0.7f + 0.4f * o.stripe);
                // Contour lines of the count where it changes slowly.
                const Orbit& right = orbits[static_cast<size_t>(py) * W + std::min(px + 1, W - 1)];
                const Orbit& down = orbits[static_cast<size_t>(std::min(py + 1, H - 1)) * W + px];
                float grad = std::fabs(right.smooth - o.smooth) + std::fabs(down.smooth - o.smooth);
                float contour = 0.5f + 0.5f * std::cos(o.smooth * 3.14159f);
                // The edges are given in reverse, so contours are full where grad is below 0.15
                // and gone above 0.6. Crowded counts near the set would otherwise turn the lines
                // into noise.
                c = c * (1.0f - 0.18f * contour * Smoothstep(0.6f, 0.15f, grad));
            }
            canvas.At(px, py) = c;
        }
}

}  // namespace pictures
