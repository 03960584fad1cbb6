// The mask atlas layout of a piece size ("Masks/layout_<k>"): every entry it keeps cuts a mask
// that lies inside the atlas, and the kept entries write back to a layout that reads to the same
// entries, with nothing skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "game/scenes/PieceMaskLayout.h"

namespace {

// The atlas of the smallest size: 6 x 6 cells in 1884 x 1884 pixels.
constexpr std::size_t kCells = 36;
constexpr int kAtlasSide = 1884;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string error;
    std::size_t skipped = 0;
    const std::optional<std::vector<PieceMaskLayout::Piece>> pieces =
        PieceMaskLayout::Parse(fuzzing::AsText(data, size), kCells, kAtlasSide, kAtlasSide, error, skipped);
    if (!pieces) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const PieceMaskLayout::Piece& p : *pieces) {
        FUZZ_CHECK(p.index >= 0 && static_cast<std::size_t>(p.index) < kCells);
        FUZZ_CHECK(p.rect.x >= 0 && p.rect.y >= 0 && p.rect.width > 0 && p.rect.height > 0);
        FUZZ_CHECK(p.rect.xMax() <= kAtlasSide && p.rect.yMax() <= kAtlasSide);
    }
    const std::string written = PieceMaskLayout::ToJson(*pieces);
    std::size_t skippedAgain = 0;
    const std::optional<std::vector<PieceMaskLayout::Piece>> reread =
        PieceMaskLayout::Parse(written, kCells, kAtlasSide, kAtlasSide, error, skippedAgain);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(skippedAgain == 0);
    FUZZ_CHECK(*reread == *pieces);
    FUZZ_CHECK(PieceMaskLayout::ToJson(*reread) == written);
    return 0;
}
