// The classic mode's saved puzzle (the "jigsaw" file in the user folder): the picture's name, the
// board, every piece with its place and its picture, and the see-through picture. A game that reads
// writes back to a file that reads to the same game (pictures pixel for pixel), and writing that
// again gives the same bytes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Texture2D.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/classic/JigsawFile.h"

namespace {

bool SamePicture(const engine::Texture2D* a, const engine::Texture2D* b) {
    if (!a || !b) return a == b;
    const auto pa = a->data(), pb = b->data();
    return a->width() == b->width() && a->height() == b->height() &&
           std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
}

bool SameGame(const SavedJigsaw& a, const SavedJigsaw& b) {
    if (a.pictureName != b.pictureName || a.tilesX != b.tilesX || a.tilesY != b.tilesY ||
        a.pieces.size() != b.pieces.size() || !SamePicture(a.seeThrough.get(), b.seeThrough.get()))
        return false;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        const SavedJigsawPiece &p = a.pieces[i], &q = b.pieces[i];
        if (p.name != q.name || p.x != q.x || p.y != q.y || !(p.position == q.position) ||
            !(p.spriteRect == q.spriteRect) || !SamePicture(p.texture.get(), q.texture.get()))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool installed = (engine::sdl::InstallSdlImageCodec(), true);
    (void)installed;

    std::string error;
    const std::optional<SavedJigsaw> game = JigsawFile::Decode(fuzzing::AsBytes(data, size), error);
    if (!game) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(game->pieces.size() == static_cast<size_t>(game->tilesX) * static_cast<size_t>(game->tilesY));
    const std::vector<std::uint8_t> written = JigsawFile::Encode(*game, error);
    FUZZ_CHECK(!written.empty());
    const std::optional<SavedJigsaw> reread = JigsawFile::Decode(written, error);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(SameGame(*game, *reread));
    FUZZ_CHECK(JigsawFile::Encode(*reread, error) == written);
    return 0;
}
