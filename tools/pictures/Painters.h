#pragma once

#include <cstdint>
#include <string_view>

#include "Canvas.h"
#include "Rng.h"

namespace pictures {

// The kinds of picture the catalog is painted from. Each painter takes a variant number (the
// picture's place in its type) so the pictures of one type differ in composition, not only in seed.
enum class Theme {
    Landscape,
    Mountains,
    Desert,
    Island,
    Aurora,
    Balloons,
    City,
    Harbour,
    Lanterns,
    Mosaic,
    StainedGlass,
    Quilt,
    Flowers,
    Forest,
    Planets,
    Nebula,
    Fractal,
    Geometric,
    Kaleidoscope,
    Marbling,
    Underwater,
};

inline constexpr int kThemeCount = 21;

std::string_view ThemeName(Theme theme);

// Paints one picture. The same arguments give the same pixels on every run and on every thread.
Canvas PaintPicture(Theme theme, uint64_t seed, int variant, int width, int height);

using Painter = void (*)(Canvas& canvas, Rng& rng, int variant);

void PaintLandscape(Canvas& canvas, Rng& rng, int variant);
void PaintMountains(Canvas& canvas, Rng& rng, int variant);
void PaintDesert(Canvas& canvas, Rng& rng, int variant);
void PaintIsland(Canvas& canvas, Rng& rng, int variant);
void PaintAurora(Canvas& canvas, Rng& rng, int variant);
void PaintBalloons(Canvas& canvas, Rng& rng, int variant);
void PaintCity(Canvas& canvas, Rng& rng, int variant);
void PaintHarbour(Canvas& canvas, Rng& rng, int variant);
void PaintLanterns(Canvas& canvas, Rng& rng, int variant);
void PaintMosaic(Canvas& canvas, Rng& rng, int variant);
void PaintStainedGlass(Canvas& canvas, Rng& rng, int variant);
void PaintQuilt(Canvas& canvas, Rng& rng, int variant);
void PaintFlowers(Canvas& canvas, Rng& rng, int variant);
void PaintForest(Canvas& canvas, Rng& rng, int variant);
void PaintPlanets(Canvas& canvas, Rng& rng, int variant);
void PaintNebula(Canvas& canvas, Rng& rng, int variant);
void PaintFractal(Canvas& canvas, Rng& rng, int variant);
void PaintGeometric(Canvas& canvas, Rng& rng, int variant);
void PaintKaleidoscope(Canvas& canvas, Rng& rng, int variant);
void PaintMarbling(Canvas& canvas, Rng& rng, int variant);
void PaintUnderwater(Canvas& canvas, Rng& rng, int variant);

// A light canvas-like texture over the whole picture, so even its calmest parts have something
// to match a piece by.
void AddSurfaceTexture(Canvas& canvas, Rng& rng, float strength);

}  // namespace pictures
