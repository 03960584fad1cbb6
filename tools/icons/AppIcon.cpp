#include "AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "game/geometry/PieceMaskRasterizer.h"
#include "game/geometry/PieceShading.h"
#include "game/geometry/Tile.h"
#include "game/scenes/skin/Palette.h"

namespace AppIcon {

namespace {

using engine::Color;
using engine::Vector2;
using Puzzle::Tile;

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Straight-alpha "over" in floats.
Color Over(Color top, Color under) {
    const float a = top.a + under.a * (1.f - top.a);
    if (a <= 0.f) return {0, 0, 0, 0};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.f - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// Coverage of a rounded square (pixel centres, y up), from its signed distance.
float RoundedSquare(float x, float y, float inset, float size, float radius) {
    const float half = (size - 2 * inset) / 2, centre = size / 2;
    const float qx = std::abs(x - centre) - (half - radius), qy = std::abs(y - centre) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    const float d = outside + std::min(std::max(qx, qy), 0.f) - radius;
    return std::clamp(0.5f - d, 0.f, 1.f);
}

}  // namespace

std::vector<uint8_t> Render(int size) {
    const float n = static_cast<float>(size);
    // Small icons use the whole square: a margin would only blur them.
    const float inset = size <= 24 ? 0.f : std::round(n * 0.04f);
    const float radius = n * 0.2f;

    // A tab on the top and on the right, blanks below and on the left: the shape reads as a piece
    // even at 16 pixels. The cell sits low and left so the tabs stay inside the tile.
    const int cell = std::max(6, static_cast<int>(std::lround(n * 0.5f)));
    const std::vector<Vector2> curve = Tile::SampleControlPoints(static_cast<float>(cell) / 100.f);
    const std::array<Tile::PosNegType, 4> edges = {Tile::PosNegType::NEG, Tile::PosNegType::NEG,
                                                   Tile::PosNegType::POS, Tile::PosNegType::POS};
    std::vector<Vector2> outline = Tile::CreateOutline(edges, curve, cell);
    const Vector2 offset{std::round((n - cell) / 2 - cell * 0.1f), std::round((n - cell) / 2 - cell * 0.1f)};
    const CoverageMap piece = PieceMaskRasterizer::Rasterize(outline, -offset, size, size);
    for (Vector2& p : outline) p = p + offset;
    const std::vector<engine::Color32> shading =
        PieceShading::Render(piece, outline, PieceShadingStyle::For(cell));

    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;  // y up, as the coverage maps count
            Color tile = Mix(Palette::backgroundTop, Palette::primaryDark, 1.f - py / n);
            tile.a = RoundedSquare(px, py, inset, n, radius);
            // The piece: warm, lighter towards the light at the top left.
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            const float along = (px - offset.x + (cell - (py - offset.y))) / (2.f * cell);
            Color body = Mix(Palette::coin, Palette::accent, along);
            body.a = piece.values[i];
            Color c = Over(body, tile);
            c = Over(shading[i].ToColor(), c);
            // Nothing may spill past the tile's own corners.
            c.a = std::min(c.a, tile.a);
            const engine::Color32 out = engine::Color32::From(c);
            const size_t o =
                (static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            rgba[o] = out.r;
            rgba[o + 1] = out.g;
            rgba[o + 2] = out.b;
            rgba[o + 3] = out.a;
        }
    }
    return rgba;
}

}  // namespace AppIcon
