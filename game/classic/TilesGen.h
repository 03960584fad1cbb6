#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace Puzzle {
class Tile;
}  // namespace Puzzle

// A development view of the board's piece edges: it shows a packaged picture and, on
// TestTileCurves, draws the twelve edge variants of one piece (blanks red, tabs green, straight
// edges white) with the board's own edge template.
class TilesGen : public engine::Behaviour {
public:
    // A packaged picture's resource path, set by the scene.
    std::string ImageFilename;
    // The board's edge template at the current piece size, sampled when the view is made.
    std::vector<engine::Vector2> BezCurve;
    std::shared_ptr<Puzzle::Tile> mTile;

    TilesGen();
    void Start() override;
    void TestTileCurves();
};
