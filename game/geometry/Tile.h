#pragma once

#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "game/shell/EnumUtility.h"

namespace Puzzle {

// One puzzle piece. This holds the board-wide geometry every piece shares: the size table and the
// piece-edge template, and how the template becomes the four edges of a cell.
class Tile {
public:
    // The four edges of a cell.
    enum class Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
    // POS: the knob points into the cell (a blank); NEG: it points out of it (a tab); NONE: straight.
    enum class PosNegType { POS = 0, NEG = 1, NONE = 2 };

    // Piece edge length in picture pixels, per size index.
    static constexpr std::array<int, 6> size{200, 150, 120, 100, 80, 60};
    // The picture's edge length; the board is always BGSize x BGSize picture pixels.
    static constexpr int BGSize = 1200;
    static constexpr int Padding = 0;
    static constexpr engine::Color TransparentColor{0, 0, 0, 0};
    // The edge template sampled for the board, in steps of this parameter.
    static constexpr float CurveInterval = 0.001f;

    // The edge template, drawn for an edge from (0, 0) to (100, 0): one Bézier curve of order 15
    // whose knob lies on the negative-y side and whose shoulders lie on the positive side.
    static const std::vector<engine::Vector2> ControlPoints;

    // Size-table lookups for an explicit size index; throw std::out_of_range outside 0..5.
    static int TileSizeAt(int sizeIndex);
    static int NumTileAt(int sizeIndex);  // BGSize / TileSize
    static float RateAt(int sizeIndex);   // TileSize / 100, the template's scale

    // The template sampled at CurveInterval and scaled by `rate`: the BezCurve a board shares.
    static std::vector<engine::Vector2> SampleControlPoints(float rate);

    // The edge `dir` of a cell of edge length `tileSize`, in cell coordinates (origin at the cell's
    // lower-left corner), built from the sampled template `bezCurve` by mirroring, swapping and
    // shifting: a POS edge bulges into the cell, a NEG edge out of it, and a NONE edge is the
    // `tileSize` integer points along the cell side. UP and DOWN edges run left to right, LEFT and
    // RIGHT bottom to top. An unknown direction or type gives the template unchanged. `bezCurve`
    // itself is never modified.
    static std::vector<engine::Vector2> CreateCurve(Direction dir, PosNegType type,
                                                    const std::vector<engine::Vector2>& bezCurve,
                                                    int tileSize);

    // The closed outline of a cell with edges `posNeg` (indexed by Direction), in cell coordinates,
    // counter-clockwise from the lower-left corner: DOWN, RIGHT, then UP and LEFT walked backwards,
    // each edge preceded by the exact corner it starts from. Curve points beyond the ends of the
    // edge (0 <= x <= tileSize along the template) are left out.
    static std::vector<engine::Vector2> CreateOutline(const std::array<PosNegType, 4>& posNeg,
                                                      const std::vector<engine::Vector2>& bezCurve,
                                                      int tileSize);

    // In-place point-list transforms.
    static void TranslatePoints(std::vector<engine::Vector2>& iList, engine::Vector2 offset);
    static void InvertY(std::vector<engine::Vector2>& iList);
    static void SwapXY(std::vector<engine::Vector2>& iList);
};

}  // namespace Puzzle

VANTOR_ENUM_TABLE(Puzzle::Tile::Direction, VANTOR_ENUM_ENTRY(Puzzle::Tile::Direction, UP),
                  VANTOR_ENUM_ENTRY(Puzzle::Tile::Direction, RIGHT),
                  VANTOR_ENUM_ENTRY(Puzzle::Tile::Direction, DOWN),
                  VANTOR_ENUM_ENTRY(Puzzle::Tile::Direction, LEFT));
VANTOR_ENUM_TABLE(Puzzle::Tile::PosNegType, VANTOR_ENUM_ENTRY(Puzzle::Tile::PosNegType, POS),
                  VANTOR_ENUM_ENTRY(Puzzle::Tile::PosNegType, NEG),
                  VANTOR_ENUM_ENTRY(Puzzle::Tile::PosNegType, NONE));
