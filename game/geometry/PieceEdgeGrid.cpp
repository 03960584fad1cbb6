/*
 * Builds a square board's edge types once, in the constructor, and serves them read-only
 * afterwards. All cells start straight; one pass then draws a type for each right and top edge
 * that has a neighbour and writes the opposite into that neighbour. A cell's left and bottom edges
 * are therefore filled in by cells visited earlier.
 */
#include "game/geometry/PieceEdgeGrid.h"

#include <cstddef>
#include <random>
#include <stdexcept>

using Puzzle::Tile;

namespace {

constexpr std::size_t At(Tile::Direction dir) {
    return static_cast<std::size_t>(dir);
}

}  // namespace

PieceEdgeGrid::PieceEdgeGrid(int numTile, uint64_t seed) : numTile_(numTile) {
    // Checked before the casts below, which would turn a negative size into a huge one.
    if (numTile < 0) throw std::out_of_range("PieceEdgeGrid: negative board size");
    Edges straight;
    straight.fill(Tile::PosNegType::NONE);
    edges_.assign(static_cast<std::size_t>(numTile) * static_cast<std::size_t>(numTile), straight);

    // mt19937_64's output sequence is fixed by the standard (the distributions are not), so a
    // seed gives the same board everywhere; one bit of it per shared edge.
    std::mt19937_64 rng(seed);
    // Takes the top bit of the draw.
    auto draw = [&rng] { return (rng() >> 63) != 0 ? Tile::PosNegType::NEG : Tile::PosNegType::POS; };
    // The visiting order, column by column with right before up, is part of what a seed means:
    // changing it gives a different board for the same seed.
    for (int x = 0; x < numTile; ++x) {
        for (int y = 0; y < numTile; ++y) {
            Edges& cell = edges_[static_cast<std::size_t>(IndexOf(x, y))];
            if (x + 1 < numTile) {
                cell[At(Tile::Direction::RIGHT)] = draw();
                edges_[static_cast<std::size_t>(IndexOf(x + 1, y))][At(Tile::Direction::LEFT)] =
                    Opposite(cell[At(Tile::Direction::RIGHT)]);
            }
            if (y + 1 < numTile) {
                cell[At(Tile::Direction::UP)] = draw();
                edges_[static_cast<std::size_t>(IndexOf(x, y + 1))][At(Tile::Direction::DOWN)] =
                    Opposite(cell[At(Tile::Direction::UP)]);
            }
        }
    }
}

uint64_t PieceEdgeGrid::SeedFor(int sizeIndex) {
    return 0x6A16'5A00ull + static_cast<uint64_t>(Tile::TileSizeAt(sizeIndex));
}

const PieceEdgeGrid::Edges& PieceEdgeGrid::EdgesOf(int x, int y) const {
    // Both coordinates need their own check: on a board of 4, (0, 4) would give index 4, which is
    // cell (1, 0).
    if (x < 0 || y < 0 || x >= numTile_ || y >= numTile_)
        throw std::out_of_range("PieceEdgeGrid: cell outside the board");
    return edges_[static_cast<std::size_t>(IndexOf(x, y))];
}

Tile::PosNegType PieceEdgeGrid::Opposite(Tile::PosNegType type) {
    switch (type) {
        case Tile::PosNegType::POS:
            return Tile::PosNegType::NEG;
        case Tile::PosNegType::NEG:
            return Tile::PosNegType::POS;
        default:
            // NONE has no counterpart and comes back unchanged.
            return type;
    }
}
