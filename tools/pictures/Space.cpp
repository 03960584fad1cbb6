/*
 * Paints two kinds of space picture straight onto a canvas, working from back to front: a dark
 * fill and coloured gas first, then stars and nearer things. One painter builds a planet scene
 * from Body records, which carry a globe's place, light and kind through the shading and ring
 * code. The other paints either a glowing gas cloud or a spiral galaxy. The random choices come
 * from one Rng passed down by reference, so adding, removing or reordering a draw changes what is
 * chosen after it.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

// Coloured gas between the stars: a warped fractal density in two hues, with dark lanes of dust.
void NebulaClouds(Canvas& canvas, Rng& rng, Rgb a, Rgb b, float strength, float scale) {
    Noise warp(rng.Next()), density(rng.Next()), dust(rng.Next()), hue(rng.Next());
    const float s = 1.0f / scale;
    struct Sample3 {
        float d, h, k;
    };
    // The costly noise, 21 octaves a sample, is worked out at every third pixel each way and
    // blended in between, so it runs for about a ninth of the pixels.
    const int step = 3;
    // The two extra columns and rows keep the right and lower neighbours inside the grid. At width
    // 301 the last pixel, 300, reads columns 100 and 101, and cols is 102.
    const int cols = canvas.width() / step + 2, rows = canvas.height() / step + 2;
    std::vector<Sample3> grid(static_cast<size_t>(cols) * rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            float x = i * step * s, y = j * step * s;
            // The offsets read another part of the same noise, so the sideways and vertical warps
            // differ without a second seed.
            float wx = warp.Fbm(x, y, 4), wy = warp.Fbm(x + 5.2f, y + 1.3f, 4);
            float d = density.Fbm(x + 1.8f * wx, y + 1.8f * wy, 6);
            float h = hue.Fbm(x * 0.7f + wy, y * 0.7f, 3);
            float k = dust.Ridged(x * 1.5f + wx, y * 1.5f + wy, 4);
            grid[static_cast<size_t>(j) * cols + i] = {d, h, k};
        }
    Noise fine(rng.Next());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            float gx = static_cast<float>(x) / step, gy = static_cast<float>(y) / step;
            int i = static_cast<int>(gx), j = static_cast<int>(gy);
            float tx = gx - i, ty = gy - j;
            auto at = [&](int di, int dj) { return grid[static_cast<size_t>(j + dj) * cols + i + di]; };
            Sample3 s00 = at(0, 0), s10 = at(1, 0), s01 = at(0, 1), s11 = at(1, 1);
            auto lerp2 = [&](float v00, float v10, float v01, float v11) {
                return Lerp(Lerp(v00, v10, tx), Lerp(v01, v11, tx), ty);
            };
            float d = lerp2(s00.d, s10.d, s01.d, s11.d);
            float h = lerp2(s00.h, s10.h, s01.h, s11.h);
            float k = lerp2(s00.k, s10.k, s01.k, s11.k);
            // Added for each pixel, because detail this fine would be lost between the grid
            // samples.
            d += 0.08f * fine.Fbm(x / 6.0f, y / 6.0f, 2);
            // A density of 0.15 lies halfway and gives 0.5, which squaring drops to 0.25. Thin gas
            // sinks towards black and the dense knots stand out.
            float glow = Smoothstep(-0.25f, 0.55f, d);
            glow *= glow;
            Rgb c = Mix(a, b, Smoothstep(-0.4f, 0.4f, h)) * (glow * strength);
            // The thickest dust still lets 30 percent of the colour through.
            c = c * (1.0f - 0.7f * Smoothstep(0.55f, 0.9f, k));
            // Adds to what is already there, so calls can be layered, but the caller has to fill
            // the canvas first.
            canvas.At(x, y) += c;
        }
}

// A globe to be drawn by PaintBody. The light need not have unit length, since PaintBody scales
// it, and y grows downwards, so a negative light.y puts the sun above.
struct Body {
    float cx, cy, r;
    Vec2 light;  // direction to the sun in the picture plane
    int kind;    // 0 gas giant, 1 ocean world, 2 ice, 3 lava, 4 rock
    // Gas giants use all four colours and rock the first two. SurfaceAt has fixed colours for the
    // other kinds, so they may leave this empty.
    Rgb bands[4];
    float tilt;
};

// Unlit colour of the ground at a longitude and latitude in radians. PaintBody asks only for the
// near side, so both run from about -1.57 to 1.57.
Rgb SurfaceAt(const Body& b, const Noise& noise, float lon, float lat) {
    switch (b.kind) {
        case 0: {
            // Latitude dominates, so the stripes run round the globe, and the noise only makes
            // their edges waver. Two sines of unequal pace then mix the four colours, which keeps
            // the stripes from repeating evenly.
            float t = lat * 6.0f + 0.35f * noise.Fbm(lon * 1.5f, lat * 12.0f, 5);
            float k = 0.5f + 0.5f * std::sin(t * 3.0f);
            float m = 0.5f + 0.5f * std::sin(t * 1.3f + 1.0f);
            Rgb c = Mix(Mix(b.bands[0], b.bands[1], k), Mix(b.bands[2], b.bands[3], k), m);
            // A great storm.
            float sx = (lon - 0.4f) / 0.35f, sy = (lat + 0.35f) / 0.12f;
            // Below 1 inside an ellipse centred at longitude 0.4, latitude -0.35. The blend is 0.8
            // at its centre and falls to nothing at its rim, so no outline shows.
            float storm = sx * sx + sy * sy;
            if (storm < 1.0f) c = Mix(c, Mix(b.bands[3], Hex(0xc0503a), 0.6f), (1.0f - storm) * 0.8f);
            return c;
        }
        case 1: {
            float h = noise.Fbm(lon * 2.2f, lat * 2.2f, 6);
            float cloud = noise.Fbm(lon * 3.0f + 9.0f, lat * 5.0f, 5);
            Rgb c = h > 0.05f ? Mix(Hex(0x4a8a3a), Hex(0xb09a6a), Smoothstep(0.05f, 0.4f, h))
                              : Mix(Hex(0x0a2a6a), Hex(0x2a7ab8), Smoothstep(-0.4f, 0.05f, h));
            // The ice starts near 1.15 radians, about 66 degrees, and a little nearer the equator
            // on high ground. Clouds are mixed in afterwards so that they also cover the ice.
            if (std::fabs(lat) > 1.15f - 0.1f * h) c = Hex(0xf4f8ff);
            return Mix(c, Hex(0xffffff), Smoothstep(0.1f, 0.5f, cloud) * 0.85f);
        }
        case 2: {
            float h = noise.Ridged(lon * 3.0f, lat * 3.0f, 5);
            return Mix(Hex(0xe0f0ff), Hex(0x6aa0d0), Smoothstep(0.4f, 0.9f, h));
        }
        case 3: {
            // PaintBody samples this same noise with the same arguments for the glow of the
            // cracks, so change both together.
            float h = noise.Ridged(lon * 3.0f, lat * 3.0f, 5);
            return Mix(Hex(0x2a1a1a), Hex(0xff6a1a), Smoothstep(0.7f, 0.95f, h)) +
                   Hex(0xffd040) * (0.6f * Smoothstep(0.9f, 1.0f, h));
        }
        default: {
            float h = noise.Fbm(lon * 3.0f, lat * 3.0f, 5);
            float craters = noise.Ridged(lon * 6.0f + 3.0f, lat * 6.0f, 3);
            return Mix(b.bands[0], b.bands[1], 0.5f + 0.5f * h) * (0.8f + 0.3f * craters);
        }
    }
}

// Draws a globe by turning each pixel of its disc into a point on a sphere, colouring it through
// SurfaceAt and then lighting it. With an atmosphere it also adds a halo outside the disc; without
// one, air is not used.
void PaintBody(Canvas& canvas, const Body& b, const Noise& noise, bool atmosphere, Rgb air) {
    // 1.12 is also where the halo below fades to nothing. A wider halo needs a wider reach, or the
    // box would cut it off square.
    const float reach = b.r * (atmosphere ? 1.12f : 1.02f);
    int x0 = std::max(0, static_cast<int>(b.cx - reach)),
        x1 = std::min(canvas.width() - 1, static_cast<int>(b.cx + reach));
    int y0 = std::max(0, static_cast<int>(b.cy - reach)),
        y1 = std::min(canvas.height() - 1, static_cast<int>(b.cy + reach));
    const float ct = std::cos(b.tilt), st = std::sin(b.tilt);
    // Tips the light towards the viewer, so part of the visible face is lit wherever the sun
    // stands. It also keeps ln at 0.35 or more, so a zero light vector cannot cause a division by
    // zero.
    const float lz = 0.35f;
    const float ln = std::sqrt(b.light.x * b.light.x + b.light.y * b.light.y + lz * lz);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float u = (x + 0.5f - b.cx) / b.r, v = (y + 0.5f - b.cy) / b.r;
            float rr = u * u + v * v;
            float dist = std::sqrt(rr);
            if (dist > 1.0f) {
                if (!atmosphere) continue;
                float halo = Smoothstep(1.12f, 1.0f, dist);
                // The halo follows the sun: full on the near side, 0.4 at right angles to the
                // light and gone on the far side for a light of (1, 0).
                float side = std::clamp((u * b.light.x + v * b.light.y) / ln / dist + 0.4f, 0.0f, 1.0f);
                canvas.At(x, y) += air * (halo * halo * 0.6f * side);
                continue;
            }
            float z = std::sqrt(1.0f - rr);
            // Only the surface is turned by the tilt. The lighting below keeps using u and v, so
            // the shadow stays true to the sun.
            float ru = u * ct - v * st, rv = u * st + v * ct;
            // The clamp guards asin against rounding just past 1.
            float lat = std::asin(std::clamp(rv, -1.0f, 1.0f));
            float lon = std::atan2(ru, z);
            Rgb c = SurfaceAt(b, noise, lon, lat);
            float lambert = (u * b.light.x + v * b.light.y + z * lz) / ln;
            // Starting below zero softens the line between day and night, and the 0.04 keeps the
            // night side from going fully black.
            float lit = Smoothstep(-0.12f, 0.45f, lambert) * 1.05f + 0.04f;
            c = c * lit;
            // The air thickens towards the rim: nothing at the centre, where z is 1, 0.064 of its
            // strength at 0.8 of the radius, where z is 0.6, and full at the edge.
            if (atmosphere)
                c = c + air * (std::pow(1.0f - z, 3.0f) * 0.8f * Smoothstep(-0.3f, 0.3f, lambert));
            // Added after the lighting, so the cracks glow on the night side too.
            if (b.kind == 3)
                c = c + Hex(0xff4a10) *
                            (0.25f * Smoothstep(0.8f, 0.97f, noise.Ridged(lon * 3.0f, lat * 3.0f, 5)));
            // The distance to the rim in pixels, capped at 1, so only the outermost pixel is
            // blended with the background.
            float edge = std::clamp((1.0f - dist) * b.r, 0.0f, 1.0f);
            canvas.Put(x, y, c, edge);
        }
}

// Draws one half of a flat ring, seen as an ellipse. Call it with front false before PaintBody and
// front true after it, with the same noise and shape, so that the ring passes behind and before
// the globe. The value open is the short axis over the long one and must not be zero.
void PaintRing(Canvas& canvas, const Body& b, const Noise& noise, bool front, float inner, float outer,
               float angle, float open, Rgb tint) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float reach = b.r * outer;
    int x0 = std::max(0, static_cast<int>(b.cx - reach)),
        x1 = std::min(canvas.width() - 1, static_cast<int>(b.cx + reach));
    int y0 = std::max(0, static_cast<int>(b.cy - reach)),
        y1 = std::min(canvas.height() - 1, static_cast<int>(b.cy + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = x + 0.5f - b.cx, dy = y + 0.5f - b.cy;
            // Turns the pixel into the ring's own axes and stretches the short one back, so r is a
            // true radius in planet radii. With open at 0.25, a point 0.4 radii down the short
            // axis has r 1.6.
            float u = dx * ca + dy * sa, v = (-dx * sa + dy * ca) / open;
            float r = std::sqrt(u * u + v * v) / b.r;
            if (r < inner || r > outer) continue;
            bool inFront = v > 0;
            bool overPlanet = dx * dx + dy * dy < b.r * b.r;
            // The far half also skips the planet's disc.
            if (front != inFront || (!front && overPlanet)) continue;
            float k = (r - inner) / (outer - inner);
            // The noise depends on the radius alone, so the bands stay concentric and the two
            // halves match where they meet.
            float bands = 0.5f + 0.5f * std::sin(k * 60.0f + 4.0f * noise.Sample(k * 12.0f, 0.5f));
            // A dark gap at 0.62 of the ring's width, or about 1.86 planet radii for a ring from
            // 1.3 to 2.2.
            float gap = Smoothstep(0.02f, 0.0f, std::fabs(k - 0.62f));
            float alpha = (0.35f + 0.55f * bands) * (1.0f - gap) * Smoothstep(0.0f, 0.04f, k) *
                          Smoothstep(1.0f, 0.94f, k);
            Rgb c = tint * (0.75f + 0.45f * bands);
            canvas.Put(x, y, c, alpha * 0.9f);
        }
}

}  // namespace

// Paints one large planet with its sun, perhaps rings, some moons, and then either a small second
// globe or a scatter of rocks.
void PaintPlanets(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    canvas.Fill(Hex(0x02030a));
    const Rgb gasA[] = {Hex(0x6a2a8a), Hex(0x1a4a8a), Hex(0x8a2a3a), Hex(0x1a6a6a)};
    const Rgb gasB[] = {Hex(0x2a6aff), Hex(0xff4a8a), Hex(0xffa040), Hex(0x40e0a0)};
    int pick = rng.Int(4);
    NebulaClouds(canvas, rng, gasA[pick], gasB[(pick + 1) % 4], 0.55f, std::min(W, H) * 0.35f);
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 250), 0, H, 1.0f);

    // Variant 3 gives lava or rock, for example. The variant must not be negative, because kind
    // also indexes airs.
    const int kind = (variant + rng.Int(2)) % 5;
    const float size = std::min(W, H);
    // Braces fix the order of these draws from left to right, which the arguments of a plain
    // function call would not.
    Body planet{W * rng.Range(0.3f, 0.7f),
                H * rng.Range(0.35f, 0.65f),
                size * rng.Range(0.22f, 0.34f),
                {rng.Range(-1.0f, 1.0f), rng.Range(-0.8f, 0.2f)},
                kind,
                {},
                rng.Range(-0.5f, 0.5f)};
    const Rgb giants[][4] = {
        {Hex(0xe8c89a), Hex(0xb07a4a), Hex(0xf4e8d0), Hex(0x8a5a3a)},
        {Hex(0x9ad0e8), Hex(0x3a7ab0), Hex(0xe0f4ff), Hex(0x2a4a8a)},
        {Hex(0xf0b0c0), Hex(0x8a4a8a), Hex(0xffe0d0), Hex(0x5a2a6a)},
        {Hex(0xd0e890), Hex(0x6a8a3a), Hex(0xf8f0c0), Hex(0x3a6a4a)},
    };
    const Rgb* g = giants[rng.Int(4)];
    // Copied for each kind, because the ring tint comes from bands[0] even where the surface
    // ignores the palette.
    std::copy(g, g + 4, planet.bands);
    if (kind == 4) {
        planet.bands[0] = Hex(0x8a7a6a);
        planet.bands[1] = Hex(0xd0b890);
    }
    Noise surface(rng.Next());
    // For a gas giant with a variant divisible by ten, Chance is not called at all, so the later
    // draws shift.
    const bool rings = kind == 0 ? (variant % 10 == 0 || rng.Chance(0.8f)) : rng.Chance(0.25f);
    const float ringAngle = planet.tilt * 0.6f + rng.Range(-0.2f, 0.2f), ringOpen = rng.Range(0.18f, 0.35f);
    const Rgb ringTint = Mix(planet.bands[0], Hex(0xfff0d8), 0.4f);
    // Its sun, far off.
    float sunX = planet.cx + planet.light.x * size * 0.9f, sunY = planet.cy + planet.light.y * size * 0.9f;
    // The sun lies along the light vector, so its place agrees with the shading, though it may
    // fall outside the frame.
    canvas.Glow(sunX, sunY, size * 0.5f, Hex(0xfff0d0), 0.35f);
    canvas.Glow(sunX, sunY, size * 0.08f, Hex(0xffffff), 0.8f);
    if (rings) PaintRing(canvas, planet, surface, false, 1.3f, 2.2f, ringAngle, ringOpen, ringTint);
    const Rgb airs[] = {Hex(0x80b0ff), Hex(0x60c0ff), Hex(0xa0e0ff), Hex(0xff8040), Hex(0xc0a080)};
    PaintBody(canvas, planet, surface, kind != 4, airs[kind]);
    if (rings) PaintRing(canvas, planet, surface, true, 1.3f, 2.2f, ringAngle, ringOpen, ringTint);

    // Moons.
    for (int m = rng.Range(1, 3); m > 0; --m) {
        // The squashed orbit leaves a moon at least 1.6 * 0.8 = 1.28 planet radii out. That gap,
        // 0.28 of a radius of at least 0.22, is about 0.062 of size, just over the largest moon's
        // 0.06, so a moon never overlaps the planet.
        float angle = rng.Range(0.0f, 6.283f), dist = planet.r * rng.Range(1.6f, 2.6f);
        Body moon{planet.cx + std::cos(angle) * dist,
                  planet.cy + std::sin(angle) * dist * 0.8f,
                  size * rng.Range(0.025f, 0.06f),
                  planet.light,
                  4,
                  {Hex(0x6a6a70), Hex(0xd0d0d0)},
                  0};
        Noise moonSurface(rng.Next());
        PaintBody(canvas, moon, moonSurface, false, {});
    }
    // A scatter of asteroids or a distant second planet.
    if (rng.Chance(0.5f)) {
        // Only ice or lava, the kinds that need no bands.
        Body far{rng.Range(0.1f, 0.9f) * W,
                 rng.Range(0.1f, 0.9f) * H,
                 size * rng.Range(0.05f, 0.09f),
                 planet.light,
                 rng.Chance(0.5f) ? 2 : 3,
                 {},
                 0};
        Noise farSurface(rng.Next());
        PaintBody(canvas, far, farSurface, true, far.kind == 2 ? Hex(0xa0e0ff) : Hex(0xff8040));
    } else {
        for (int a = 0; a < 60; ++a) {
            float x = rng.Range(0.0f, W), y = rng.Range(0.0f, H), r = rng.Range(1.0f, 5.0f);
            canvas.FillEllipse(x, y, r * 1.3f, r, rng.Range(0.0f, 3.0f), Hex(0x5a5048));
            // A smaller, paler ellipse shifted up and left gives each rock a lit side.
            canvas.FillEllipse(x - r * 0.3f, y - r * 0.3f, r * 0.6f, r * 0.4f, 0, Hex(0x9a8a7a), 0.7f);
        }
    }
}

// Paints a spiral galaxy when the variant leaves 2 on division by three, and a gas cloud
// otherwise.
void PaintNebula(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    canvas.Fill(Hex(0x010208));
    const Rgb pairs[][2] = {{Hex(0xff3a8a), Hex(0x3a8aff)},
                            {Hex(0xff8a2a), Hex(0x8a2aff)},
                            {Hex(0x2affc0), Hex(0x2a5aff)},
                            {Hex(0xff4a4a), Hex(0xffd04a)},
                            {Hex(0xc04aff), Hex(0x4affea)}};
    const auto& pair = pairs[(variant + rng.Int(5)) % 5];
    const bool galaxy = variant % 3 == 2;
    if (!galaxy) {
        NebulaClouds(canvas, rng, pair[0], pair[1], 1.5f, std::min(W, H) * rng.Range(0.28f, 0.4f));
        // A finer, fainter layer with the two hues swapped breaks up the broad one.
        NebulaClouds(canvas, rng, Mix(pair[1], Rgb{1, 1, 1}, 0.3f), pair[0], 0.5f, std::min(W, H) * 0.15f);
        // The glowing heart of the cloud, lit by young stars inside it.
        float hx = W * rng.Range(0.3f, 0.7f), hy = H * rng.Range(0.3f, 0.7f);
        canvas.Apply([&](float x, float y, Rgb p) {
            float d2 = ((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (W * H * 0.12f);
            // Brightens the heart by 1.65 and dims the far corners towards 0.75.
            return p * (0.75f + 0.9f * std::exp(-d2)) +
                   Mix(pair[0], Rgb{1, 1, 1}, 0.5f) * (0.12f * std::exp(-d2 * 3.0f));
        });
    } else {
        // A spiral galaxy: logarithmic arms of stars and gas round a bright core.
        NebulaClouds(canvas, rng, pair[1], pair[0], 0.25f, std::min(W, H) * 0.3f);
        const float cx = W * rng.Range(0.4f, 0.6f), cy = H * rng.Range(0.4f, 0.6f);
        const float R = std::min(W, H) * 0.45f, tilt = rng.Range(0.45f, 0.8f), spin = rng.Range(0.0f, 6.283f);
        const int arms = rng.Range(2, 3);
        Noise clumps(rng.Next());
        canvas.Apply([&](float x, float y, Rgb p) {
            // Undoes the flattening, so r and theta are measured in the galaxy's own plane.
            float dx = x - cx, dy = (y - cy) / tilt;
            float r = std::sqrt(dx * dx + dy * dy) / R;
            float theta = std::atan2(dy, dx);
            // Peaks at 1 along each arm. The 0.05 keeps the logarithm finite at the centre, and a
            // whole number of arms hides the jump in atan2.
            float arm = std::cos(arms * (theta - spin - 3.2f * std::log(r + 0.05f)));
            float density = Smoothstep(0.35f, 1.0f, arm) * std::exp(-r * 1.8f) + 0.3f * std::exp(-r * 3.0f);
            float n = 0.5f + 0.5f * clumps.Fbm(x / 18.0f, y / 18.0f, 4);
            Rgb c =
                Mix(pair[0], Hex(0xa0c0ff), Smoothstep(0.1f, 0.6f, r)) * (density * (0.5f + 1.0f * n) * 1.4f);
            c = c + Hex(0xfff0d0) * (std::exp(-r * 9.0f) * 1.5f);
            float lane = Smoothstep(0.3f, 0.7f, clumps.Ridged(x / 30.0f, y / 30.0f, 3)) * density;
            return p + c * (1.0f - 0.6f * lane);
        });
        // Clusters of young stars strung along the arms.
        for (int i = 0; i < 5000; ++i) {
            // A power of 0.5 would spread the stars evenly over the disc; 0.7 crowds them towards
            // the core.
            float r = std::pow(rng.Uniform(), 0.7f) * 1.1f;
            // Solves the arm formula above for theta, so 3.2, 0.05 and spin must match it. The
            // jitter stays within 0.35 of a crest, where the cosine is still about 0.94.
            float theta = spin + 3.2f * std::log(r + 0.05f) +
                          (rng.Int(arms) * 6.2831853f + rng.Range(-0.35f, 0.35f)) / arms;
            float x = cx + std::cos(theta) * r * R, y = cy + std::sin(theta) * r * R * tilt;
            canvas.FillCircle(x, y, rng.Range(0.4f, 1.3f), Mix(Hex(0xc8dcff), pair[0], rng.Uniform() * 0.5f),
                              rng.Range(0.4f, 1.0f), Blend::Add);
        }
    }
    scenery::Stars(canvas, rng, static_cast<int>(W * H / 200), 0, H, 1.0f);
    // A few bright stars, their light spiking across the frame.
    for (int i = rng.Range(3, 8); i > 0; --i) {
        float x = rng.Range(0.0f, W), y = rng.Range(0.0f, H), s = rng.Range(2.0f, 4.0f);
        Rgb c = Mix(Hex(0xffffff), pair[rng.Int(2)], 0.3f);
        canvas.Glow(x, y, s * 14.0f, c, 0.5f);
        canvas.FillCircle(x, y, s, Hex(0xffffff));
        // The spikes reach 30 to 120 pixels from the centre, longer on larger stars.
        float l = s * rng.Range(15.0f, 30.0f);
        canvas.StrokeLine({x - l, y}, {x + l, y}, 1.2f, c, 0.6f, Blend::Add);
        canvas.StrokeLine({x, y - l}, {x, y + l}, 1.2f, c, 0.6f, Blend::Add);
    }
}

}  // namespace pictures
