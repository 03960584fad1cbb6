/*
 * Turns a jigsaw in progress into one flat run of bytes and back, and keeps that run in a single
 * file. Encode and Decode walk the same fields in the same order with no tags between them, so a
 * field added to one must be added to the other at the same place. Write stores what Encode
 * returns; Read checks the file's kind and size and then hands its bytes to Decode. Failures
 * travel up as text in `error`, and a result is handed over only when it is whole.
 */
#include "game/classic/JigsawFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "game/classic/BinaryReader.h"
#include "game/classic/BinaryWriter.h"
#include "game/classic/ClassicPictures.h"

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// PNG stores its integers high byte first, unlike the little-endian record around it: 00 00 00 8C
// gives 140. Each byte is widened before the shift, so a high byte of 0x80 or more does not run
// into the sign bit of an int.
uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The size a PNG's header claims, read before anything is decoded: a picture of another size is
// not the one the record describes, whatever it would decode to.
bool PngOfSize(std::span<const uint8_t> png, int width, int height, std::string& error) {
    // 33 bytes are the signature (8) plus the whole first chunk: length (4), type (4), 13 bytes of
    // header and a checksum (4). The size test must stay first, because the reads after it go as
    // far as byte 23.
    if (png.size() < 33 || std::memcmp(png.data(), kPngSignature, sizeof kPngSignature) != 0 ||
        Be32(&png[8]) != 13 || std::memcmp(&png[12], "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return false;
    }
    const uint32_t w = Be32(&png[16]), h = Be32(&png[20]);
    // Compared as unsigned numbers, so a header claiming more than an int can hold is a plain
    // mismatch and not a negative size.
    if (w != static_cast<uint32_t>(width) || h != static_cast<uint32_t>(height)) {
        error = "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels where " +
                std::to_string(width) + " x " + std::to_string(height) + " belong";
        return false;
    }
    return true;
}

// Returns null with the reason in `error`. The size is checked twice: on the header before any
// decoding work, and on the decoded texture afterwards.
std::shared_ptr<engine::Texture2D> DecodePng(std::span<const uint8_t> png, int width, int height,
                                             std::string& error) {
    if (!PngOfSize(png, width, height, error)) return nullptr;
    // The 1 x 1 size is a placeholder; the size that counts is the one found after LoadImage.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    std::string why;
    if (!texture->LoadImage(png, &why)) {
        error = "the PNG does not decode: " + why;
        return nullptr;
    }
    // Decode measures sprite rectangles against the expected size, so the real texture has to have
    // it too, not just the header.
    if (texture->width() != width || texture->height() != height) {
        error = "the PNG decodes to another size";
        return nullptr;
    }
    return texture;
}

// Accepts -limit to limit, both ends included. NaN and the infinities fail, so later comparisons
// and sums work on ordinary numbers.
bool Finite(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

}  // namespace

// Each caller tests for the empty path itself: Write reports an error, Read calls the file absent
// and SavedPictureName returns no name.
std::string JigsawFile::Path() {
    const std::string folder = engine::Paths::persistentDataPath();
    return folder.empty() ? std::string() : engine::FileSystem::Combine(folder, kFileName);
}

// No piece count is written: Decode derives it from columns times rows. The caller must therefore
// supply exactly tilesX * tilesY pieces, column by column; for 2 x 2 that is Tile_0_0, Tile_0_1,
// Tile_1_0, Tile_1_1. On failure the part already written is dropped.
std::vector<uint8_t> JigsawFile::Encode(const SavedJigsaw& game, std::string& error) {
    BinaryWriter out;
    out.WriteString(game.pictureName);
    out.WriteInt32(game.tilesX);
    out.WriteInt32(game.tilesY);
    for (const SavedJigsawPiece& piece : game.pieces) {
        out.WriteString(piece.name);
        out.WriteInt32(piece.x);
        out.WriteInt32(piece.y);
        out.WriteFloat(piece.position.x);
        out.WriteFloat(piece.position.y);
        out.WriteFloat(piece.position.z);
        out.WriteFloat(piece.spriteRect.x);
        out.WriteFloat(piece.spriteRect.y);
        out.WriteFloat(piece.spriteRect.width);
        out.WriteFloat(piece.spriteRect.height);
        // A missing texture and a failed encoding both end as an empty vector, so one test covers
        // them.
        const std::vector<uint8_t> png =
            piece.texture ? piece.texture->EncodeToPNG() : std::vector<uint8_t>{};
        if (png.empty()) {
            error = "cannot encode the picture of " + piece.name;
            return {};
        }
        out.WriteInt32(static_cast<int32_t>(png.size()));
        out.WriteBytes(png);
    }
    const std::vector<uint8_t> png =
        game.seeThrough ? game.seeThrough->EncodeToPNG() : std::vector<uint8_t>{};
    if (png.empty()) {
        error = "cannot encode the see-through picture";
        return {};
    }
    // The pointer is known to be set here, since a null picture gave an empty PNG above.
    out.WriteInt32(game.seeThrough->width());
    out.WriteInt32(game.seeThrough->height());
    out.WriteInt32(static_cast<int32_t>(png.size()));
    out.WriteBytes(png);
    return out.Take();
}

// Fills a local game and returns it only after the last check, so a caller never sees a half-read
// board.
std::optional<SavedJigsaw> JigsawFile::Decode(std::span<const uint8_t> bytes, std::string& error) {
    BinaryReader in(bytes);
    SavedJigsaw game;
    // For values that were read but are not acceptable. The reason goes through the reader and
    // comes back as its error, so both kinds of failure reach the caller by one route.
    auto refuse = [&](const std::string& why) -> std::optional<SavedJigsaw> {
        in.Fail(why);
        error = in.error();
        return std::nullopt;
    };
    // For a read that itself returned false and has left its reason in the reader.
    auto failed = [&]() -> std::optional<SavedJigsaw> {
        error = in.error();
        return std::nullopt;
    };

    if (!in.ReadString(game.pictureName, kMaxNameBytes, "picture name")) return failed();
    if (!ClassicPictures::IsSafeName(game.pictureName))
        return refuse("the picture name is not a picture's name");
    int32_t tilesX = 0, tilesY = 0;
    if (!in.ReadInt32(tilesX, "columns") || !in.ReadInt32(tilesY, "rows")) return failed();
    // The sides are bounded before they are multiplied, so the product is at most 40 * 40 = 1600
    // and cannot overflow. 40 x 15 = 600 passes; 40 x 16 = 640 is refused.
    if (tilesX < 1 || tilesY < 1 || tilesX > kMaxTilesPerSide || tilesY > kMaxTilesPerSide ||
        tilesX * tilesY > kMaxPieces)
        return refuse(std::to_string(tilesX) + " x " + std::to_string(tilesY) +
                      " pieces is not a board of this mode");
    game.tilesX = tilesX;
    game.tilesY = tilesY;
    const size_t count = static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY);
    // Each record takes at least its fixed fields and a PNG header: a count the bytes cannot hold
    // is refused before room is made for it.
    constexpr size_t kSmallestRecord = 1 + 8 + 12 + 16 + 4 + 33;
    // The smallest record adds up to 74 bytes, so 740 bytes left admit at most 10 pieces.
    if (count > in.remaining() / kSmallestRecord) return refuse("more pieces than the file can hold");
    game.pieces.reserve(count);

    // Columns are the outer loop, which puts piece (x, y) at index x * tilesY + y: on a 4 x 3
    // board Tile_2_1 is number 7. Name, column and row must all match the loop, which rules out
    // gaps and duplicates and lets LoadGame use x and y directly as grid indices.
    for (int i = 0; i < tilesX; ++i) {
        for (int j = 0; j < tilesY; ++j) {
            SavedJigsawPiece piece;
            const std::string expected = "Tile_" + std::to_string(i) + "_" + std::to_string(j);
            if (!in.ReadString(piece.name, kMaxNameBytes, "piece name")) return failed();
            if (piece.name != expected) return refuse("the piece " + expected + " is missing");
            int32_t x = 0, y = 0;
            if (!in.ReadInt32(x, "piece column") || !in.ReadInt32(y, "piece row")) return failed();
            if (x != i || y != j) return refuse(expected + " says it is another piece");
            piece.x = x;
            piece.y = y;
            // Position x, y, z and then rectangle x, y, width, height, in the order Encode writes
            // them.
            float v[7] = {};
            for (float& f : v)
                if (!in.ReadFloat(f, "piece position and rectangle")) return failed();
            for (int k = 0; k < 3; ++k)
                if (!Finite(v[k], kMaxCoordinate)) return refuse(expected + " lies off the table");
            piece.position = {v[0], v[1], v[2]};
            const float rx = v[3], ry = v[4], rw = v[5], rh = v[6];
            const float side = static_cast<float>(kTileTexture);
            // Width and height must be at least 1 because LoadGame cuts the fraction off: 0.9
            // would become an empty sprite. The sums hold the far edges inside as well: 20 + 120 =
            // 140 fits, 21 + 120 does not.
            if (!Finite(rx, side) || !Finite(ry, side) || !Finite(rw, side) || !Finite(rh, side) || rx < 0 ||
                ry < 0 || rw < 1 || rh < 1 || rx + rw > side || ry + rh > side)
                return refuse(expected + " has a sprite outside its picture");
            piece.spriteRect = {rx, ry, rw, rh};
            int32_t length = 0;
            if (!in.ReadInt32(length, "piece PNG length")) return failed();
            if (length <= 0 || static_cast<size_t>(length) > kMaxPiecePngBytes)
                return refuse(expected + " claims a PNG of " + std::to_string(length) + " bytes");
            std::span<const uint8_t> png;
            if (!in.ReadSpan(png, static_cast<size_t>(length), "piece PNG")) return failed();
            std::string why;
            piece.texture = DecodePng(png, kTileTexture, kTileTexture, why);
            if (!piece.texture) return refuse(expected + ": " + why);
            game.pieces.push_back(std::move(piece));
        }
    }

    int32_t width = 0, height = 0;
    if (!in.ReadInt32(width, "see-through width") || !in.ReadInt32(height, "see-through height"))
        return failed();
    // The see-through picture is the picture with a margin on every side, cut into these pieces.
    auto fits = [](int32_t side, int tiles) {
        // Worked in 64 bits so that a hugely negative side cannot overflow when the margins come
        // off. A remainder under one tile is allowed, as CreateJigsawTiles leaves one: 4 tiles
        // accept a picture of 400 to 499 pixels, a side of 440 to 539.
        const int64_t picture = int64_t{side} - 2 * kMargin;
        return picture >= int64_t{tiles} * kTileSize && picture < int64_t{tiles + 1} * kTileSize;
    };
    if (!fits(width, tilesX) || !fits(height, tilesY))
        return refuse("a see-through picture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " does not belong to " + std::to_string(tilesX) + " x " + std::to_string(tilesY) +
                      " pieces");
    int32_t length = 0;
    if (!in.ReadInt32(length, "see-through PNG length")) return failed();
    // The size of the undecoded RGBA pixels plus 1 MiB, since a PNG of incompressible pixels can
    // come out a little larger than they are. 440 x 340 gives 598400 + 1048576 = 1646976 bytes.
    // The fit test above has already bounded both sides, so the product stays small.
    const size_t raw = static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + (size_t{1} << 20);
    if (length <= 0 || static_cast<size_t>(length) > raw)
        return refuse("the see-through picture claims a PNG of " + std::to_string(length) + " bytes");
    std::span<const uint8_t> png;
    if (!in.ReadSpan(png, static_cast<size_t>(length), "see-through PNG")) return failed();
    std::string why;
    game.seeThrough = DecodePng(png, width, height, why);
    if (!game.seeThrough) return refuse("the see-through picture: " + why);
    if (in.remaining() != 0)
        return refuse(std::to_string(in.remaining()) + " bytes after the end of the game");
    return game;
}

// Encoding finishes before the disk is touched, so a picture that cannot be encoded leaves the
// existing file alone. An empty result is Encode's sign of failure, with `error` already filled.
bool JigsawFile::Write(const SavedJigsaw& game, std::string& error) {
    const std::string path = Path();
    if (path.empty()) {
        error = "no data folder";
        return false;
    }
    const std::vector<uint8_t> bytes = Encode(game, error);
    if (bytes.empty()) return false;
    if (!engine::FileSystem::WriteAtomic(path, bytes)) {
        error = engine::FileSystem::LastError();
        return false;
    }
    return true;
}

// LoadGame relies on the difference between the two empty results: with `absent` set it does
// nothing more, without it the file is renamed aside. A missing data folder counts as absent.
std::optional<SavedJigsaw> JigsawFile::Read(bool& absent, std::string& error) {
    absent = false;
    const std::string path = Path();
    if (path.empty() || !engine::FileSystem::Exists(path)) {
        absent = true;
        return std::nullopt;
    }
    if (!engine::FileSystem::IsFile(path)) {
        error = "it is not a file";
        return std::nullopt;
    }
    // A file far larger than any game is not read into memory at all.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // `ec` is tested first because the size means nothing when the query failed; it also picks the
    // message.
    if (ec || size > kMaxFileBytes) {
        error = ec ? "its size cannot be read"
                   : "it is " + std::to_string(size) + " bytes, more than a game takes";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = engine::FileSystem::ReadBytes(path);
    if (!bytes) {
        error = "it cannot be read: " + engine::FileSystem::LastError();
        return std::nullopt;
    }
    return Decode(*bytes, error);
}

// Reads the whole file but parses only its first field, so a name returned here does not promise
// that Read will accept the rest. Every failure gives the same empty string.
std::string JigsawFile::SavedPictureName() {
    const std::string path = Path();
    if (path.empty() || !engine::FileSystem::IsFile(path)) return {};
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return {};
    std::optional<std::vector<uint8_t>> bytes = engine::FileSystem::ReadBytes(path);
    if (!bytes) return {};
    BinaryReader in(*bytes);
    std::string name;
    if (!in.ReadString(name, kMaxNameBytes, "picture name") || !ClassicPictures::IsSafeName(name)) return {};
    return name;
}
