#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace Puzzle {

// Renderers lifted above the loose pieces, back to front; each gets an order ten apart.
class TilesSorting {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> mSortIndices;

    void Clear();
    // Appends and gives it order count * 10.
    void Add(engine::SpriteRenderer* ren);
    // Removes it and renumbers the rest 10, 20, 30, ... in list order.
    void Remove(engine::SpriteRenderer* ren);
    void BringToTop(engine::SpriteRenderer* ren);
    // The renderer's order, its z at -order / 10, and the same order on a child named "white".
    static void SetRenderOrder(engine::SpriteRenderer* ren, int order);
};

}  // namespace Puzzle
