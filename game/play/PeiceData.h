#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

// The per-cell sprites of one piece count: entry x * numTile + y is the piece in column x, row y.
struct PeiceData {
    std::vector<std::shared_ptr<engine::Sprite>> lstSpr;  // masks: the piece's shape
    std::vector<std::shared_ptr<engine::Sprite>> depth;   // shading: bevel and shadow
};
