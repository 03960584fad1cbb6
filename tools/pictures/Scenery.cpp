/*
 * Provides the outdoor elements that landscape painters layer onto a canvas: skies, clouds, stars,
 * ridges, water, trees, grass and birds. Each function paints straight over what is there, so the
 * caller's order decides what covers what, and Reflect needs the scene above the water finished
 * first. Functions that take an Rng advance the caller's generator, while ridges and pines depend
 * only on their arguments. Coordinates are pixels with y growing downwards, so subtracting moves
 * up.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>

#include "Field.h"

namespace pictures::scenery {

// Needs at least one stop, in ascending order. Positions outside the stops take the nearest end
// colour. Smoothstep flattens the ramp at each stop, so no band shows where two segments meet.
Rgb GradientAt(std::span<const Stop> stops, float t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            float k = (t - stops[i - 1].at) / std::max(stops[i].at - stops[i - 1].at, 1e-6f);
            return Mix(stops[i - 1].colour, stops[i].colour, Smoothstep(0.0f, 1.0f, k));
        }
    return stops.back().colour;
}

// The colour depends on the row alone, so it is computed once per row. Rows above y0 or below y1
// hold the end colours, and the two must differ.
void SkyGradient(Canvas& canvas, std::span<const Stop> stops, float y0, float y1) {
    std::vector<Rgb> rows(static_cast<size_t>(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y)
        rows[y] = GradientAt(stops, std::clamp((y + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f));
    canvas.Apply([&](float, float y, Rgb) { return rows[static_cast<int>(y)]; });
}

void Clouds(Canvas& canvas, Rng& rng, float y0, float y1, Rgb light, Rgb shade, float cover, float scale) {
    Noise noise(rng.Next());
    Noise detail(rng.Next());
    // Noise runs 2.4 times faster down than across, which makes the clouds wider than they are
    // tall.
    const float fx = 1.0f / scale, fy = 2.4f / scale;
    Field density(canvas.width(), canvas.height(), 4, [&](float x, float y) {
        if (y < y0 - 40 || y > y1 + 40) return 0.0f;
        float band = Smoothstep(y0 - 30, y0 + (y1 - y0) * 0.25f, y) *
                     (1.0f - Smoothstep(y1 - (y1 - y0) * 0.3f, y1 + 30, y));
        float n = 0.5f + 1.1f * noise.Fbm(x * fx, y * fy, 5);
        // Cover sets the threshold: at 0.5, noise below 0.5 is clear sky and noise above 0.78 is
        // full cloud. The band fades both out towards y0 and y1.
        return band * Smoothstep(1.0f - cover, 1.0f - cover + 0.28f, n);
    });
    const float lift = scale * 0.06f;
    // The same 40-pixel margin as in the density function, so no row that could hold cloud is
    // skipped.
    int ya = std::max(0, static_cast<int>(y0 - 40)),
        yb = std::min(canvas.height() - 1, static_cast<int>(y1 + 40));
    for (int y = ya; y <= yb; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = density(px, py);
            if (d <= 0.002f) continue;
            d = std::clamp(d + 0.18f * detail.Fbm(px * 0.03f, py * 0.05f, 2) * d, 0.0f, 1.0f);
            float above = density(px, py - lift);
            // Compares with the density slightly higher up. Thinner cloud above means a top edge
            // and brightens it: 0.5 above 0.8 reaches full light, while 1.0 above 0.8 drops to
            // 0.05.
            float lit = std::clamp(0.55f + (above - d) * -2.5f, 0.0f, 1.0f);
            canvas.Put(x, y, Mix(shade, light, lit), d * 0.92f);
        }
}

void Streaks(Canvas& canvas, Rng& rng, float y0, float y1, Rgb colour, float strength) {
    Noise noise(rng.Next());
    // The very different divisors draw the noise out into long, thin horizontal bands.
    Field streaks(canvas.width(), canvas.height(), 2, [&](float x, float y) {
        return y < y0 - 4 || y > y1 + 4 ? 0.0f : noise.Fbm(x / 520.0f, y / 11.0f, 3);
    });
    int ya = std::max(0, static_cast<int>(y0)), yb = std::min(canvas.height() - 1, static_cast<int>(y1));
    for (int y = ya; y <= yb; ++y) {
        // Zero at the top and bottom of the band and 1 in the middle, so the streaks have no hard
        // border.
        float band = std::sin(3.14159f * (y - y0) / std::max(y1 - y0, 1.0f));
        for (int x = 0; x < canvas.width(); ++x) {
            float n = streaks(x + 0.5f, y + 0.5f);
            float a = Smoothstep(0.05f, 0.45f, n) * band * strength;
            canvas.Put(x, y, colour, a);
        }
    }
}

void Stars(Canvas& canvas, Rng& rng, int count, float y0, float y1, float brightness) {
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(0.0f, static_cast<float>(canvas.width()));
        float y = rng.Range(y0, y1);
        float fade = 1.0f - 0.7f * Smoothstep(y0, y1, y);
        float size = rng.Uniform();
        // Cubing keeps most stars small: a draw of 0.5 gives about 0.51 and a draw of 1 gives
        // 1.65. Only draws above roughly 0.87 pass the 1.2 limit for a glow.
        size = 0.35f + 1.3f * size * size * size;
        Rgb tint = Mix(Rgb{1.0f, 0.92f, 0.8f}, Rgb{0.75f, 0.85f, 1.0f}, rng.Uniform());
        float a = brightness * fade * rng.Range(0.5f, 1.0f);
        canvas.FillCircle(x, y, size, tint, a, Blend::Add);
        if (size > 1.2f) {
            canvas.Glow(x, y, size * 6.0f, tint, 0.25f * a);
            if (rng.Chance(0.15f)) {
                float l = size * rng.Range(5.0f, 9.0f);
                canvas.StrokeLine({x - l, y}, {x + l, y}, 0.8f, tint, 0.5f * a, Blend::Add);
                canvas.StrokeLine({x, y - l}, {x, y + l}, 0.8f, tint, 0.5f * a, Blend::Add);
            }
        }
    }
}

void Sun(Canvas& canvas, float x, float y, float r, Rgb core, Rgb halo, float glow) {
    // The wide glows go under the disc, and the last, small one goes over it to whiten its centre
    // and soften its rim.
    canvas.Glow(x, y, r * 9.0f, halo, 0.3f * glow);
    canvas.Glow(x, y, r * 3.0f, halo, 0.35f * glow);
    canvas.FillCircle(x, y, r, core);
    canvas.Glow(x, y, r * 1.2f, Rgb{1, 1, 1}, 0.25f * glow);
}

// Gives the height of a ridge line at one x. Ridge samples it for its outline, so calling it with
// the same arguments puts trees exactly on that line.
float RidgeY(const Noise& noise, float x, float baseY, float amplitude, float frequency, int octaves,
             bool sharp, float offset) {
    if (sharp) return baseY - amplitude * (noise.Ridged(x * frequency + offset, 3.7f, octaves) - 0.35f);
    return baseY - amplitude * noise.Line(x * frequency + offset, octaves);
}

std::vector<Vec2> Ridge(const Canvas& canvas, const Noise& noise, float baseY, float amplitude,
                        float frequency, int octaves, bool sharp, float offset) {
    std::vector<Vec2> points;
    const float w = static_cast<float>(canvas.width());
    for (float x = -8.0f; x <= w + 8.0f; x += 3.0f)
        points.push_back({x, RidgeY(noise, x, baseY, amplitude, frequency, octaves, sharp, offset)});
    // Closes the shape below the canvas, so a filled ridge covers everything from its line to the
    // bottom edge.
    points.push_back({w + 8.0f, canvas.height() + 8.0f});
    points.push_back({-8.0f, canvas.height() + 8.0f});
    return points;
}

void Reflect(Canvas& canvas, Rng& rng, float waterY, Rgb tint, float tintAmount) {
    Noise ripple(rng.Next());
    Noise glint(rng.Next());
    const int top = std::max(1, static_cast<int>(waterY));
    for (int y = top; y < canvas.height(); ++y) {
        // 0 at the waterline and near 1 at the bottom. Ripples grow with it, so the water seems to
        // come towards the viewer.
        float depth = (y - waterY) / std::max(1.0f, canvas.height() - waterY);
        float waveY = 3.0f + 14.0f * depth;
        for (int x = 0; x < canvas.width(); ++x) {
            float n = ripple.Fbm(x / (60.0f + 200.0f * depth), y / waveY, 2);
            // Mirrors the row about the waterline: with waterY 400, row 450 reads row 350 before
            // ripples. The limit keeps the source above the water, since the loop overwrites the
            // rows below as it goes.
            float sy = std::min(2.0f * waterY - y + n * (6.0f + 30.0f * depth), waterY - 1.0f);
            float sx = x + n * 8.0f;
            Rgb c = canvas.Sample(sx, std::max(sy, 0.5f)) * 0.86f;
            c = Mix(c, tint, tintAmount * (0.6f + 0.4f * depth));
            float g = glint.Sample(x / 30.0f, y / (1.5f + 4.0f * depth));
            c = c + Rgb{1, 1, 1} * (0.12f * Smoothstep(0.45f, 0.8f, g));
            canvas.At(x, y) = c;
        }
    }
}

void Pine(Canvas& canvas, float x, float baseY, float height, Rgb colour, Rgb light) {
    const float w = height * 0.36f;
    canvas.FillRect(x - w * 0.08f, baseY - height * 0.18f, x + w * 0.08f, baseY, Shade(colour, 0.6f));
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        float top = baseY - height + height * 0.2f * t;
        // Tiers go from the tip down and overlap: the first ends at 0.41 of the height, while the
        // second starts at 0.8. Each lower tier is wider and covers the foot of the one above.
        float bottom = baseY - height * 0.12f - height * 0.16f * (tiers - 1 - t) * 0.6f;
        float half = w * (0.45f + 0.55f * (t + 1) / tiers);
        Vec2 tri[3] = {{x, top}, {x + half, bottom}, {x - half, bottom}};
        canvas.FillPolygon(tri, colour);
        Vec2 lit[3] = {{x, top}, {x - half * 0.15f, bottom - 0.02f * height}, {x - half, bottom}};
        canvas.FillPolygon(lit, light, 0.55f);
    }
}

void RoundTree(Canvas& canvas, Rng& rng, float x, float baseY, float height, Rgb leaves, Rgb trunk) {
    canvas.StrokeLine({x, baseY}, {x, baseY - height * 0.55f}, height * 0.07f, trunk);
    const float r = height * 0.3f;
    const float cy = baseY - height * 0.65f;
    for (int i = 0; i < 9; ++i) {
        float a = rng.Range(0.0f, 6.283f), d = rng.Range(0.0f, r * 0.6f);
        float px = x + std::cos(a) * d, py = cy + std::sin(a) * d * 0.8f;
        // Leaf clusters higher up and further left are brighter, from 0.7 to 1.2, matching the
        // left-hand light on the pines.
        float lightness = 0.7f + 0.5f * std::clamp((cy - py) / r + (x - px) / r * 0.5f + 0.5f, 0.0f, 1.0f);
        canvas.FillCircle(px, py, r * rng.Range(0.45f, 0.7f),
                          Shade(leaves, lightness * rng.Range(0.85f, 1.05f)));
    }
}

void Grass(Canvas& canvas, Rng& rng, float y0, float y1, int count, Rgb dark, Rgb light, float length) {
    for (int i = 0; i < count; ++i) {
        float t = rng.Uniform();
        // The square root crowds blades towards y1: only a quarter of them land in the upper half
        // of the strip.
        float y = y0 + (y1 - y0) * std::sqrt(t);
        float x = rng.Range(-10.0f, canvas.width() + 10.0f);
        float near = (y - y0) / std::max(y1 - y0, 1.0f);
        // Blades at y1 are five times as long as those at y0 (1.25 against 0.25), which gives
        // depth.
        float len = length * (0.25f + near) * rng.Range(0.6f, 1.3f);
        float lean = rng.Range(-0.5f, 0.5f) * len;
        Vec2 blade[3] = {{x, y}, {x + lean * 0.3f, y - len * 0.55f}, {x + lean, y - len}};
        Rgb c = Mix(dark, light, rng.Uniform());
        canvas.StrokePolyline(blade, 0.8f + 1.6f * near, c, 0.9f);
    }
}

void Birds(Canvas& canvas, Rng& rng, int count, float x0, float y0, float x1, float y1, Rgb colour,
           float size) {
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(x0, x1), y = rng.Range(y0, y1), s = size * rng.Range(0.6f, 1.3f);
        // A positive flap lifts the wing tips above the body and a negative one drops them below
        // it.
        float flap = rng.Range(-0.3f, 0.5f) * s;
        Vec2 left[3] = {{x - s, y - flap}, {x - s * 0.45f, y - s * 0.35f}, {x, y}};
        Vec2 right[3] = {{x, y}, {x + s * 0.45f, y - s * 0.35f}, {x + s, y - flap}};
        canvas.StrokePolyline(left, std::max(1.0f, s * 0.12f), colour);
        canvas.StrokePolyline(right, std::max(1.0f, s * 0.12f), colour);
    }
}

}  // namespace pictures::scenery
