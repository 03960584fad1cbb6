#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileSystem.h"
#include "game/geometry/Tile.h"
#include "game/scenes/PieceMaskLayout.h"

namespace {

std::string MaskFile(const std::string& name) {
    return engine::FileSystem::Combine(engine::FileSystem::Combine(JIGSAW_ASSET_DIR, "Masks"), name);
}

// The atlas's size from its PNG header, as the game knows it before the pixels are decoded.
bool AtlasSize(int k, int& width, int& height) {
    const auto bytes = engine::FileSystem::ReadBytes(MaskFile("mask_" + std::to_string(k) + ".png"));
    if (!bytes || bytes->size() < 24) return false;
    auto be32 = [&](size_t at) {
        return static_cast<int>(uint32_t{(*bytes)[at]} << 24 | uint32_t{(*bytes)[at + 1]} << 16 |
                                uint32_t{(*bytes)[at + 2]} << 8 | uint32_t{(*bytes)[at + 3]});
    };
    width = be32(16);
    height = be32(20);
    return true;
}

class PackagedMaskLayout : public testing::TestWithParam<int> {};

// Every packaged layout reads whole: one usable entry a cell, none skipped.
TEST_P(PackagedMaskLayout, EveryCellHasAnEntryInsideTheAtlas) {
    const int k = GetParam();
    const auto text = engine::FileSystem::ReadText(MaskFile("layout_" + std::to_string(k) + ".json"));
    ASSERT_TRUE(text.has_value());
    int width = 0, height = 0;
    ASSERT_TRUE(AtlasSize(k, width, height));
    const int numTile = Puzzle::Tile::NumTileAt(k);
    const size_t cells = static_cast<size_t>(numTile * numTile);
    std::string error;
    size_t skipped = 0;
    const auto pieces = PieceMaskLayout::Parse(*text, cells, width, height, error, skipped);
    ASSERT_TRUE(pieces.has_value()) << error;
    EXPECT_EQ(skipped, 0u);
    std::vector<bool> seen(cells, false);
    for (const PieceMaskLayout::Piece& p : *pieces) seen[static_cast<size_t>(p.index)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(cells));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackagedMaskLayout, testing::Range(0, 6));

// An entry that would cut a mask outside the atlas, or whose numbers are not numbers a cell can
// have, is skipped; the good entries beside it stay.
TEST(PieceMaskLayout, UnusableEntriesAreSkippedAndTheRestKept) {
    const std::string good = R"({"index":1,"rect":[0,0,50,50],"pivot":[0.5,0.5]})";
    const char* const bad[] = {
        R"({"index":0,"rect":[60,0,50,50],"pivot":[0.5,0.5]})",     // pokes out on the right
        R"({"index":0,"rect":[0,-1,50,50],"pivot":[0.5,0.5]})",     // below the atlas
        R"({"index":0,"rect":[0,0,0,50],"pivot":[0.5,0.5]})",       // empty
        R"({"index":0,"rect":[0,0,1e39,50],"pivot":[0.5,0.5]})",    // beyond a float
        R"({"index":0,"rect":[0,0,50,50],"pivot":[1e39,0.5]})",     // pivot beyond a float
        R"({"index":0,"rect":[0,0,50],"pivot":[0.5,0.5]})",         // three numbers
        R"({"index":4,"rect":[0,0,50,50],"pivot":[0.5,0.5]})",      // no such cell
        R"({"index":-1,"rect":[0,0,50,50],"pivot":[0.5,0.5]})",     // negative
        R"({"index":1e300,"rect":[0,0,50,50],"pivot":[0.5,0.5]})",  // not an int at all
        R"({"index":0.5,"rect":[0,0,50,50],"pivot":[0.5,0.5]})",    // fractional
        R"({"index":"0","rect":[0,0,50,50],"pivot":[0.5,0.5]})",    // a text
        R"([0,[0,0,50,50]])",                                       // not an entry
    };
    for (const char* entry : bad) {
        SCOPED_TRACE(entry);
        std::string error;
        size_t skipped = 0;
        const auto pieces = PieceMaskLayout::Parse(R"({"pieces":[)" + std::string(entry) + "," + good + "]}",
                                                   4, 100, 100, error, skipped);
        ASSERT_TRUE(pieces.has_value()) << error;
        EXPECT_EQ(skipped, 1u);
        ASSERT_EQ(pieces->size(), 1u);
        EXPECT_EQ(pieces->front().index, 1);
    }
    for (const char* text : {"", "[]", R"({"pieces":{}})", R"({"pieces":[)"}) {
        std::string error;
        size_t skipped = 0;
        EXPECT_FALSE(PieceMaskLayout::Parse(text, 4, 100, 100, error, skipped).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
