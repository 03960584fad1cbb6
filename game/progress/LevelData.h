#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/catalog/ImageData.h"

// The progress of one picture at one piece count.
class LevelData {
public:
    std::string url;
    // Piece-size index 0-5.
    std::int32_t size = 0;
    // Pieces a side of the board (6 to 20).
    std::int32_t totalPiece = 0;
    // Names of the pieces already in place, "TileGameObj_" + column + "_" + row, each at most once.
    std::vector<std::string> tiledInPlace;
    // Empty when the picture was not in the catalog.
    ImageData imgData;

    // Pieces in place over all pieces: 0 untouched, 1 complete.
    float getPercent() const;

    // Whether the entry can be the progress of a board: a known piece-size index, the pieces a
    // side of that size, and every placed name a piece of that board, once. A stored entry that
    // does not is damaged (a board would drop its pieces or count it finished), with the reason in
    // `why`.
    bool MatchesItsBoard(std::string* why = nullptr) const;

    // Pieces a side at a piece-size index: the 1200-unit board over the piece edge (200, 150, 120,
    // 100, 80, 60 units give 6, 8, 10, 12, 15, 20). An index outside 0-5 is clamped, with an error.
    static std::int32_t PiecesPerSide(std::int32_t sizeIndex);

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

// JSON form {"url","size","totalPiece","tiledInPlace","imgData"}. Defined for the game's JSON type in
// LevelData.cpp. ReadJson is false when a present value had to be ignored.
template <class Json>
void WriteJson(Json& out, const LevelData& value);
template <class Json>
bool ReadJson(const Json& in, LevelData& value);
