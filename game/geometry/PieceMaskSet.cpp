#include "game/geometry/PieceMaskSet.h"

#include <algorithm>
#include <cmath>

#include "game/geometry/Tile.h"

using engine::Vector2;
using Puzzle::Tile;

namespace {

// The template is sampled a thousand times per edge, far finer than a pixel at any piece size.
// Dropping points closer than a quarter pixel to the last one kept moves the curve by a thousandth
// of a pixel; doing it on the template, before it is mirrored into edges, keeps the two sides of
// every shared edge identical.
std::vector<Vector2> Thin(const std::vector<Vector2>& curve) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < curve.size(); ++i)
        if (out.empty() || i + 1 == curve.size() || Vector2::Distance(out.back(), curve[i]) >= 0.25f)
            out.push_back(curve[i]);
    return out;
}

}  // namespace

PieceMaskSet::PieceMaskSet(int sizeIndex) : PieceMaskSet(sizeIndex, PieceEdgeGrid::SeedFor(sizeIndex)) {}

PieceMaskSet::PieceMaskSet(int sizeIndex, uint64_t seed)
    : sizeIndex_(sizeIndex),
      tileSize_(Tile::TileSizeAt(sizeIndex)),
      seed_(seed),
      edges_(Tile::NumTileAt(sizeIndex), seed),
      style_(PieceShadingStyle::For(tileSize_)),
      bezCurve_(Thin(Tile::SampleControlPoints(Tile::RateAt(sizeIndex)))) {
    // The template's furthest excursion from the edge line, on either side, is how far a tab (or
    // the shoulders beside a blank) leaves the cell.
    float reach = 0;
    for (const Vector2& p : bezCurve_) reach = std::max(reach, std::fabs(p.y));
    margin_ = static_cast<int>(std::ceil(reach)) + style_.ShadowReach() + 1;
}

Vector2 PieceMaskSet::pivot() const {
    const float s = static_cast<float>(spriteSize());
    return {static_cast<float>(margin_) / s, static_cast<float>(margin_) / s};
}

Vector2 PieceMaskSet::SpriteOrigin(int x, int y) const {
    return {static_cast<float>(x * tileSize_ - margin_), static_cast<float>(y * tileSize_ - margin_)};
}

std::vector<Vector2> PieceMaskSet::Outline(int x, int y) const {
    std::vector<Vector2> outline = Tile::CreateOutline(edges_.EdgesOf(x, y), bezCurve_, tileSize_);
    Tile::TranslatePoints(outline, {static_cast<float>(x * tileSize_), static_cast<float>(y * tileSize_)});
    return outline;
}

CoverageMap PieceMaskSet::Mask(int x, int y) const {
    return PieceMaskRasterizer::Rasterize(Outline(x, y), SpriteOrigin(x, y), spriteSize(), spriteSize());
}

std::vector<engine::Color32> PieceMaskSet::Shading(int x, int y, const CoverageMap& mask) const {
    std::vector<Vector2> local = Outline(x, y);
    Tile::TranslatePoints(local, -SpriteOrigin(x, y));
    return PieceShading::Render(mask, local, style_);
}
