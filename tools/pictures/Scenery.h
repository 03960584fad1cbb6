#pragma once

#include <span>
#include <vector>

#include "Canvas.h"
#include "Noise.h"
#include "Rng.h"

// Pieces of outdoor scenes shared by the landscape-like painters.
namespace pictures::scenery {

struct Stop {
    float at;  // 0..1 down the range
    Rgb colour;
};

// Vertical gradient from y0 to y1 (clamped beyond them) over the whole canvas.
void SkyGradient(Canvas& canvas, std::span<const Stop> stops, float y0, float y1);
Rgb GradientAt(std::span<const Stop> stops, float t);

// Soft fractal clouds between y0 and y1: lit on top, shaded below. cover 0..1.
void Clouds(Canvas& canvas, Rng& rng, float y0, float y1, Rgb light, Rgb shade, float cover, float scale);
// Thin horizontal streaks (sunset skies, haze).
void Streaks(Canvas& canvas, Rng& rng, float y0, float y1, Rgb colour, float strength);
void Stars(Canvas& canvas, Rng& rng, int count, float y0, float y1, float brightness);
void Sun(Canvas& canvas, float x, float y, float r, Rgb core, Rgb halo, float glow);

// Closed outline of ground from a noisy ridge line down to the bottom of the canvas.
std::vector<Vec2> Ridge(const Canvas& canvas, const Noise& noise, float baseY, float amplitude,
                        float frequency, int octaves, bool sharp, float offset = 0);
// The ridge line's height at x for the same arguments (to stand trees and houses on it).
float RidgeY(const Noise& noise, float x, float baseY, float amplitude, float frequency, int octaves,
             bool sharp, float offset = 0);

// Mirrors everything above waterY into the water below, with ripples and a tint.
void Reflect(Canvas& canvas, Rng& rng, float waterY, Rgb tint, float tintAmount);

void Pine(Canvas& canvas, float x, float baseY, float height, Rgb colour, Rgb light);
void RoundTree(Canvas& canvas, Rng& rng, float x, float baseY, float height, Rgb leaves, Rgb trunk);
// Grass blades over a band, longer towards the bottom (nearer the viewer).
void Grass(Canvas& canvas, Rng& rng, float y0, float y1, int count, Rgb dark, Rgb light, float length);
void Birds(Canvas& canvas, Rng& rng, int count, float x0, float y0, float x1, float y1, Rgb colour,
           float size);

}  // namespace pictures::scenery
