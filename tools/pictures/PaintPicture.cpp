#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace pictures {

namespace {

struct ThemeEntry {
    std::string_view name;
    Painter painter;
    float texture;  // how much surface texture suits the theme
};

constexpr ThemeEntry kThemes[kThemeCount] = {
    {"landscape", PaintLandscape, 1.0f},
    {"mountains", PaintMountains, 1.0f},
    {"desert", PaintDesert, 1.0f},
    {"island", PaintIsland, 1.0f},
    {"aurora", PaintAurora, 0.8f},
    {"balloons", PaintBalloons, 1.0f},
    {"city", PaintCity, 0.8f},
    {"harbour", PaintHarbour, 1.0f},
    {"lanterns", PaintLanterns, 0.8f},
    {"mosaic", PaintMosaic, 0.6f},
    {"stained glass", PaintStainedGlass, 0.6f},
    {"quilt", PaintQuilt, 0.5f},
    {"flowers", PaintFlowers, 0.8f},
    {"forest", PaintForest, 0.8f},
    {"planets", PaintPlanets, 0.6f},
    {"nebula", PaintNebula, 0.5f},
    {"fractal", PaintFractal, 0.4f},
    {"geometric", PaintGeometric, 1.0f},
    {"kaleidoscope", PaintKaleidoscope, 0.5f},
    {"marbling", PaintMarbling, 0.8f},
    {"underwater", PaintUnderwater, 0.8f},
};

// Lights brighter than white roll off instead of clipping, so a sun's glow keeps its gradient, and
// stop a little short of white so the texture laid over them still shows.
float RollOff(float v) {
    constexpr float kKnee = 0.8f, kTop = 0.96f;
    if (v <= kKnee) return std::max(v, 0.0f);
    return kKnee + (kTop - kKnee) * (1.0f - std::exp(-(v - kKnee) / (kTop - kKnee)));
}

}  // namespace

std::string_view ThemeName(Theme theme) {
    return kThemes[static_cast<int>(theme)].name;
}

Canvas PaintPicture(Theme theme, uint64_t seed, int variant, int width, int height) {
    const ThemeEntry& entry = kThemes[static_cast<int>(theme)];
    Canvas canvas(width, height);
    Rng rng(seed);
    Rng textureRng = rng.Fork();
    entry.painter(canvas, rng, variant);
    canvas.Apply([](float, float, Rgb p) { return Rgb{RollOff(p.r), RollOff(p.g), RollOff(p.b)}; });
    AddSurfaceTexture(canvas, textureRng, entry.texture);
    return canvas;
}

}  // namespace pictures
