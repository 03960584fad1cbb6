/*
 * Cuts a piece out of the picture by a flood fill from the middle of its cell. FloodFillInit has
 * to run first: it draws the edges into mVisited and seeds mStack, which FloodFill then empties,
 * copying pixels through Fill. Barrier and visited marks share one grid, so the fill stops at an
 * edge just as it does at a pixel already taken.
 */
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"
#include "game/geometry/Tile.h"

namespace Puzzle {

void Tile::FloodFillInit() {
    const int T = TileSize();
    mVisited.assign(static_cast<std::size_t>(T), std::vector<bool>(static_cast<std::size_t>(T), false));
    mStack = {};
    // A texture left from an earlier cut is written into again; only a missing one or the shared
    // picture is replaced.
    if (!FinalCut || FinalCut == mOriginalTex) FinalCut = std::make_shared<engine::Texture2D>(T, T);

    for (Direction dir : {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT}) {
        for (const engine::Vector2& p : CreateCurve(dir, GetPosNegType(dir), *BezCurve, T)) {
            // Truncation, not flooring: a point a fraction of a pixel outside the cell still walls
            // off the cell's border row or column.
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            // Tabs and the template's overshoot reach beyond the cell.
            if (x < 0 || x >= T || y < 0 || y >= T) continue;
            mVisited[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }

    const int centre = T / 2;
    mVisited[static_cast<std::size_t>(centre)][static_cast<std::size_t>(centre)] = true;
    mStack.push({centre, centre});
}

void Tile::FloodFill() {
    const int T = TileSize();
    auto visit = [this](int x, int y) {
        std::vector<bool>::reference seen =
            mVisited[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        if (seen) return;
        // Marking on push, not on pop, keeps a pixel from entering the stack twice.
        seen = true;
        mStack.push({x, y});
    };
    while (!mStack.empty()) {
        const auto [x, y] = mStack.top();
        mStack.pop();
        Fill(x, y);
        if (x + 1 < T) visit(x + 1, y);
        if (x - 1 >= 0) visit(x - 1, y);
        if (y + 1 < T) visit(x, y + 1);
        if (y - 1 >= 0) visit(x, y - 1);
    }
    // Applied once, after the last pixel is written.
    FinalCut->Apply();
}

void Tile::Fill(int x, int y) {
    const int T = TileSize();
    // At size 100 the piece in column 2, row 1 reads its pixel (5, 7) from picture pixel (205,
    // 107).
    engine::Color32 c = mOriginalTex->GetPixel32(x + xIndex * T, y + yIndex * T);
    c.a = 255;
    FinalCut->SetPixel32(x, y, c);
}

}  // namespace Puzzle
