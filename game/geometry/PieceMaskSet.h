#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "game/geometry/PieceEdgeGrid.h"
#include "game/geometry/PieceMaskRasterizer.h"
#include "game/geometry/PieceShading.h"

// The mask and shading sprites of every cell of a board at one size index. Sprites are in board
// units (one pixel per picture pixel) and square: the cell with a margin on every side wide enough
// for the outward tabs and the shadow. The sprite of cell (x, y) covers the board square from
// (x * tileSize - margin, y * tileSize - margin), so its pivot at the cell's lower-left corner
// puts it on the piece object's origin.
class PieceMaskSet {
public:
    explicit PieceMaskSet(int sizeIndex);  // the shipped seed of that size
    PieceMaskSet(int sizeIndex, uint64_t seed);

    int sizeIndex() const { return sizeIndex_; }
    int tileSize() const { return tileSize_; }
    int numTile() const { return edges_.numTile(); }
    uint64_t seed() const { return seed_; }
    const PieceEdgeGrid& edges() const { return edges_; }
    const PieceShadingStyle& style() const { return style_; }

    int margin() const { return margin_; }
    int spriteSize() const { return tileSize_ + 2 * margin_; }
    // The cell's lower-left corner, in 0..1 of the sprite.
    engine::Vector2 pivot() const;
    // Board position of the sprite's lower-left corner.
    engine::Vector2 SpriteOrigin(int x, int y) const;

    // The cell's outline in board coordinates.
    std::vector<engine::Vector2> Outline(int x, int y) const;
    CoverageMap Mask(int x, int y) const;
    // Straight-alpha RGBA, bottom row first, the size of the mask.
    std::vector<engine::Color32> Shading(int x, int y, const CoverageMap& mask) const;

private:
    int sizeIndex_;
    int tileSize_;
    uint64_t seed_;
    PieceEdgeGrid edges_;
    PieceShadingStyle style_;
    std::vector<engine::Vector2> bezCurve_;
    int margin_ = 0;
};
