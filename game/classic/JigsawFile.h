#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"

namespace engine {
class Texture2D;
}  // namespace engine

// One piece as the saved-puzzle file holds it.
struct SavedJigsawPiece {
    std::string name;  // "Tile_<column>_<row>"
    int x = 0, y = 0;  // the piece's column and row
    engine::Vector3 position;
    // The piece sprite's rectangle in its texture.
    engine::Rect spriteRect{0, 0, 140, 140};
    // The cut piece, 140 x 140.
    std::shared_ptr<engine::Texture2D> texture;
};

// The unfinished classic-cut game: the picture's name, its pieces column by column, and the
// see-through picture they are laid on.
struct SavedJigsaw {
    std::string pictureName;
    int tilesX = 0, tilesY = 0;
    std::vector<SavedJigsawPiece> pieces;  // index x * tilesY + y
    std::shared_ptr<engine::Texture2D> seeThrough;
};

// The saved-puzzle file "jigsaw" in the player's data folder. Little-endian 32-bit integers and
// reals, strings with a 7-bit length; in order: the picture's name, the columns and rows, one
// record per piece (name, column and row, position x y z, sprite rectangle x y w h, the length
// of the piece's PNG and the PNG), the see-through picture's width and height, the length of its
// PNG and the PNG.
//
// The file is outside input: Decode checks every count and length against the bytes left and the
// limits below before it allocates anything, checks each PNG's header against the size it must
// have before decoding it, and refuses a file with bytes after its end. Write replaces the file
// in one step (a temporary file renamed over it), so a failed write keeps the last good one.
class JigsawFile {
public:
    static constexpr const char* kFileName = "jigsaw";
    static constexpr int kTileSize = 100;
    static constexpr int kMargin = 20;
    static constexpr int kTileTexture = kTileSize + 2 * kMargin;  // 140
    // A picture of at most 4000 pixels a side and 600 pieces: far beyond the packaged ones, and a
    // bound on what a file can make the game decode.
    static constexpr int kMaxTilesPerSide = 40;
    static constexpr int kMaxPieces = 600;
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxFileBytes = size_t{96} << 20;
    static constexpr size_t kMaxPiecePngBytes = size_t{256} << 10;
    // Positions far off the table are not a game this mode wrote.
    static constexpr float kMaxCoordinate = 1e6f;

    // The file's path in the player's data folder (empty when the folder is not set).
    static std::string Path();

    // The bytes of the file; empty (with `error`) when a picture cannot be encoded.
    static std::vector<uint8_t> Encode(const SavedJigsaw& game, std::string& error);
    // The game of the bytes, or nullopt with the reason in `error`.
    static std::optional<SavedJigsaw> Decode(std::span<const uint8_t> bytes, std::string& error);

    // Writes the game to Path(); false with the reason in `error`.
    static bool Write(const SavedJigsaw& game, std::string& error);
    // Reads Path(): nullopt with `absent` set when there is no file, or with the reason in
    // `error` when the file is refused.
    static std::optional<SavedJigsaw> Read(bool& absent, std::string& error);
    // The picture the saved game is of (its first field only), or empty when there is no file or
    // it does not start with a picture's name.
    static std::string SavedPictureName();
};
