#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <stack>
#include <utility>
#include <vector>

#include "game/catalog/PieceSizes.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "game/geometry/TilesSorting.h"
#include "game/utility/EnumUtility.h"

namespace engine {
class GameObject;
class LineRenderer;
class Texture2D;
class Transform;
}  // namespace engine

namespace Puzzle {

// One puzzle piece: its cell on the board, and the board-wide geometry every piece shares (the
// size table, the piece-edge template and how it becomes the four edges of a cell).
class Tile {
public:
    // The four edges of a cell.
    enum class Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
    // POS: the knob points into the cell (a blank); NEG: it points out of it (a tab); NONE: straight.
    enum class PosNegType { POS = 0, NEG = 1, NONE = 2 };

    // Piece edge length in picture pixels, per size index.
    static constexpr std::array<int, 6> size = PieceSizes::Column(&PieceSize::tileSize);
    // The picture's edge length; the board is always BGSize x BGSize picture pixels.
    static constexpr int BGSize = PieceSizes::kBoardSize;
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

    // The board's draw order of pieces lifted above the others (cleared when a board loads).
    static inline Puzzle::TilesSorting TilesSorting;

    // Values of the current size index (ResourceManager::curTileSizeIndex).
    static int TileSize();
    static int numTile();
    static float rate();
    // TileSize / size[0]: the tray's scale factor.
    static float rateUI();

    // A piece of the picture `tex`, all four edges straight; the board sets xIndex and yIndex.
    Tile(std::shared_ptr<engine::Texture2D> tex, std::shared_ptr<const std::vector<engine::Vector2>> bezCurve);
    ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // The texture the cutting writes into. It starts as the picture itself; the first cut gives it
    // a texture of its own, so cutting never paints over the shared picture.
    std::shared_ptr<engine::Texture2D> FinalCut;
    std::shared_ptr<engine::Texture2D> mOriginalTex;
    std::array<PosNegType, 4> mPosNeg{PosNegType::NONE, PosNegType::NONE, PosNegType::NONE, PosNegType::NONE};
    // TileSize x TileSize, indexed [x][y]: the flood fill's barrier and visited marks.
    std::vector<std::vector<bool>> mVisited;
    std::stack<std::pair<int, int>> mStack;
    int xIndex = 0;
    int yIndex = 0;
    // The sampled template, already scaled to TileSize, shared by the board's pieces.
    std::shared_ptr<const std::vector<engine::Vector2>> BezCurve;
    std::map<std::pair<Direction, PosNegType>, engine::Ref<engine::LineRenderer>> mLineRenderers;

    // A border piece (corners included).
    bool isCornor() const;
    PosNegType GetPosNegType(Direction dir) const { return mPosNeg[static_cast<std::size_t>(dir)]; }
    void Apply() {}

    // The piece's scene object, from the size's piece pool, named and placed on its cell, showing
    // the current picture, inactive; the board that asked for it sets up its movement and shows it.
    static engine::GameObject* CreatePieceObject(const std::shared_ptr<Tile>& tile, engine::Transform* ParentForTiles);

    // Outline drawing: one line renderer per (direction, type), made on first use and recoloured
    // after, named "LineRenderer_<DIR>_<TYPE>", showing CreateCurve of this piece's size.
    void DrawCurve(Direction dir, PosNegType type, engine::Color color);
    static engine::LineRenderer* CreateLineRenderer(engine::Color color, float lineWidth);

    // Cutting: FinalCut receives the cell's pixels inside its outline (alpha forced to 1).
    // FloodFillInit marks the outline as a barrier (points outside the cell are skipped) and seeds
    // the centre; FloodFill spreads four-connected, depth first.
    void FloodFillInit();
    void FloodFill();
    void Fill(int x, int y);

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
