#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/geometry/Tile.h"

// The edge types of every cell of a numTile x numTile board, chosen at random from a seed so that
// neighbours fit: the right edge of (x, y) and the left edge of (x + 1, y) are one POS and one
// NEG, and likewise the top of (x, y) and the bottom of (x, y + 1). Border edges are straight.
class PieceEdgeGrid {
public:
    using Edges = std::array<Puzzle::Tile::PosNegType, 4>;  // indexed by Tile::Direction

    PieceEdgeGrid(int numTile, uint64_t seed);

    // The fixed seed of the shipped masks of a size index.
    static uint64_t SeedFor(int sizeIndex);

    int numTile() const { return numTile_; }
    // x = column, y = row from the bottom; throws std::out_of_range outside the board.
    const Edges& EdgesOf(int x, int y) const;
    // Where cell (x, y) sits in per-cell lists: x * numTile + y.
    int IndexOf(int x, int y) const { return x * numTile_ + y; }

    static Puzzle::Tile::PosNegType Opposite(Puzzle::Tile::PosNegType type);

private:
    int numTile_;
    std::vector<Edges> edges_;
};
