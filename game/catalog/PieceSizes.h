#pragma once

#include <array>
#include <cstddef>

// The piece counts a picture can be played at: one row per piece-size index, the number the
// records store. Every part of the game reads its column here.
struct PieceSize {
    int tileSize;  // piece edge in picture pixels (board units)
    int perSide;   // pieces along one side of the 1200-unit board
    int pieces;    // pieces in all
    int payout;    // coins a completed picture pays
};

namespace PieceSizes {

inline constexpr int kBoardSize = 1200;
inline constexpr std::array<PieceSize, 6> kTable{{
    {200, 6, 36, 5},
    {150, 8, 64, 10},
    {120, 10, 100, 15},
    {100, 12, 144, 25},
    {80, 15, 225, 40},
    {60, 20, 400, 75},
}};
inline constexpr int kCount = static_cast<int>(kTable.size());

constexpr bool IsIndex(int sizeIndex) { return sizeIndex >= 0 && sizeIndex < kCount; }
constexpr const PieceSize& At(int sizeIndex) { return kTable[static_cast<std::size_t>(sizeIndex)]; }
// The size index of a piece count, or -1.
constexpr int IndexOfPieces(int pieces) {
    for (int i = 0; i < kCount; ++i)
        if (kTable[static_cast<std::size_t>(i)].pieces == pieces) return i;
    return -1;
}
// One column of the table, as the game's lists spell it.
template <class Field>
constexpr std::array<int, kTable.size()> Column(Field field) {
    std::array<int, kTable.size()> out{};
    for (std::size_t i = 0; i < kTable.size(); ++i) out[i] = kTable[i].*field;
    return out;
}

static_assert([] {
    for (const PieceSize& s : kTable)
        if (s.tileSize * s.perSide != kBoardSize || s.perSide * s.perSide != s.pieces) return false;
    return true;
}(), "every row of the piece-size table must tile the board");

}  // namespace PieceSizes
