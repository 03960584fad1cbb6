#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "game/geometry/PieceEdgeGrid.h"
#include "game/geometry/PieceMaskRasterizer.h"
#include "game/geometry/PieceMaskSet.h"
#include "game/geometry/Tile.h"
#include "game/utility/EnumUtility.h"

namespace {

using engine::Vector2;
using Puzzle::Tile;
using Dir = Tile::Direction;
using Kind = Tile::PosNegType;

size_t At(Dir dir) {
    return static_cast<size_t>(dir);
}

// ---- Edge assignment ----------------------------------------------------------------------------

class PieceEdgeGridBySize : public testing::TestWithParam<int> {};

TEST_P(PieceEdgeGridBySize, NeighboursFitAndTheBorderIsStraight) {
    const int n = Tile::NumTileAt(GetParam());
    const PieceEdgeGrid grid(n, PieceEdgeGrid::SeedFor(GetParam()));
    ASSERT_EQ(grid.numTile(), n);
    int tabs = 0, shared = 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const auto& e = grid.EdgesOf(x, y);
            EXPECT_EQ(e[At(Dir::LEFT)] == Kind::NONE, x == 0);
            EXPECT_EQ(e[At(Dir::RIGHT)] == Kind::NONE, x == n - 1);
            EXPECT_EQ(e[At(Dir::DOWN)] == Kind::NONE, y == 0);
            EXPECT_EQ(e[At(Dir::UP)] == Kind::NONE, y == n - 1);
            if (x + 1 < n) {
                EXPECT_EQ(grid.EdgesOf(x + 1, y)[At(Dir::LEFT)], PieceEdgeGrid::Opposite(e[At(Dir::RIGHT)]));
                tabs += e[At(Dir::RIGHT)] == Kind::NEG;
                ++shared;
            }
            if (y + 1 < n) {
                EXPECT_EQ(grid.EdgesOf(x, y + 1)[At(Dir::DOWN)], PieceEdgeGrid::Opposite(e[At(Dir::UP)]));
                tabs += e[At(Dir::UP)] == Kind::NEG;
                ++shared;
            }
            EXPECT_EQ(grid.IndexOf(x, y), x * n + y);
        }
    }
    // Both kinds turn up in fair numbers: the seed draws, it does not repeat one choice.
    EXPECT_GT(tabs, shared / 4);
    EXPECT_LT(tabs, shared * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(AllSizes, PieceEdgeGridBySize, testing::Range(0, 6));

TEST(PieceEdgeGrid, TheSeedFixesTheBoard) {
    const PieceEdgeGrid a(10, 42), b(10, 42), c(10, 43);
    bool differs = false;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(a.EdgesOf(x, y), b.EdgesOf(x, y));
            differs = differs || a.EdgesOf(x, y) != c.EdgesOf(x, y);
        }
    EXPECT_TRUE(differs);
    EXPECT_NE(PieceEdgeGrid::SeedFor(0), PieceEdgeGrid::SeedFor(1));
    EXPECT_THROW(a.EdgesOf(10, 0), std::out_of_range);
    EXPECT_THROW(a.EdgesOf(0, -1), std::out_of_range);
}

// ---- Rasterizer ---------------------------------------------------------------------------------

TEST(PieceMaskRasterizer, CoversPixelsByTheirArea) {
    // A 2 x 1.5 rectangle whose sides fall inside pixels.
    const std::vector<Vector2> rect{{0.5f, 0.25f}, {2.5f, 0.25f}, {2.5f, 1.75f}, {0.5f, 1.75f}};
    const CoverageMap map = PieceMaskRasterizer::Rasterize(rect, {0, 0}, 3, 2);
    const float expected[2][3] = {{0.375f, 0.75f, 0.375f}, {0.375f, 0.75f, 0.375f}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(map.At(x, y), expected[y][x], 1e-6f) << x << "," << y;

    // The origin shifts the grid; the winding direction does not matter.
    const std::vector<Vector2> clockwise{{10.5f, 20.25f}, {10.5f, 21.75f}, {12.5f, 21.75f}, {12.5f, 20.25f}};
    const CoverageMap shifted = PieceMaskRasterizer::Rasterize(clockwise, {10, 20}, 3, 2);
    EXPECT_EQ(shifted.values, map.values);
}

TEST(PieceMaskRasterizer, PolygonsSharingAnEdgeAddUpToOne) {
    // A square cut along a slanted wavy line into two polygons.
    std::vector<Vector2> cut;
    for (int i = 0; i <= 40; ++i) {
        const float y = i * 0.25f;
        cut.push_back({5.f + 2.f * std::sin(y * 0.9f) + 0.3f * y, y});
    }
    std::vector<Vector2> left{{0, 10}, {0, 0}}, right{{10, 0}, {10, 10}};
    left.insert(left.end(), cut.begin(), cut.end());
    right.insert(right.end(), cut.rbegin(), cut.rend());
    const CoverageMap a = PieceMaskRasterizer::Rasterize(left, {0, 0}, 10, 10);
    const CoverageMap b = PieceMaskRasterizer::Rasterize(right, {0, 0}, 10, 10);
    double area = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_NEAR(a.At(x, y) + b.At(x, y), 1.f, 1e-5f) << x << "," << y;
            area += a.At(x, y);
        }
    EXPECT_GT(area, 40);
    EXPECT_LT(area, 80);
}

TEST(PieceMaskRasterizer, DegenerateInputGivesAnEmptyMap) {
    EXPECT_EQ(PieceMaskRasterizer::Rasterize(std::vector<Vector2>{{0, 0}, {5, 5}}, {0, 0}, 4, 4).values,
              std::vector<float>(16, 0.f));
    EXPECT_TRUE(PieceMaskRasterizer::Rasterize(std::vector<Vector2>{{0, 0}, {5, 0}, {5, 5}}, {0, 0}, 0, 4)
                    .values.empty());
}

// ---- The masks of a board -----------------------------------------------------------------------

// Every mask of a size, computed once per suite: they are shared by the board-wide checks.
class PieceMasksBySize : public testing::TestWithParam<int> {
protected:
    struct Board {
        std::unique_ptr<PieceMaskSet> set;
        std::vector<CoverageMap> masks;  // by x * numTile + y
    };
    static const Board& BoardOf(int sizeIndex) {
        static Board boards[6];
        Board& board = boards[sizeIndex];
        if (!board.set) {
            board.set = std::make_unique<PieceMaskSet>(sizeIndex);
            const int n = board.set->numTile();
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) board.masks.push_back(board.set->Mask(x, y));
        }
        return board;
    }
    const PieceMaskSet& set() const { return *BoardOf(GetParam()).set; }
    const CoverageMap& mask(int x, int y) const {
        return BoardOf(GetParam()).masks[static_cast<size_t>(set().edges().IndexOf(x, y))];
    }
    // Coverage of cell (x, y)'s mask at board pixel (bx, by); zero outside its sprite.
    float CoverageAt(int x, int y, int bx, int by) const {
        const Vector2 origin = set().SpriteOrigin(x, y);
        const int px = bx - static_cast<int>(origin.x), py = by - static_cast<int>(origin.y);
        const CoverageMap& m = mask(x, y);
        if (px < 0 || py < 0 || px >= m.width || py >= m.height) return 0;
        return m.At(px, py);
    }
};

TEST_P(PieceMasksBySize, SpritesAreSquareWithTheCellAtAWholePixel) {
    const PieceMaskSet& s = set();
    EXPECT_EQ(s.tileSize(), Tile::TileSizeAt(GetParam()));
    EXPECT_EQ(s.spriteSize(), s.tileSize() + 2 * s.margin());
    // The tabs reach about 18.4 % of the edge out of the cell, and the shadow needs room too.
    EXPECT_GT(s.margin(), 0.184f * s.tileSize() + s.style().ShadowReach());
    EXPECT_FLOAT_EQ(s.pivot().x * s.spriteSize(), static_cast<float>(s.margin()));
    EXPECT_EQ(s.SpriteOrigin(2, 3),
              Vector2(2.f * s.tileSize() - s.margin(), 3.f * s.tileSize() - s.margin()));
    const CoverageMap& m = mask(1, 1);
    EXPECT_EQ(m.width, s.spriteSize());
    EXPECT_EQ(m.height, s.spriteSize());
}

// The masks tile the board: at every board pixel the coverages of all pieces add up to one, and
// nothing covers the outside. This is the fit of every shared edge and the straightness of the
// border at once.
TEST_P(PieceMasksBySize, AllMasksTogetherCoverTheBoardExactlyOnce) {
    const PieceMaskSet& s = set();
    const int n = s.numTile(), m = s.margin();
    const int span = Tile::BGSize + 2 * m;
    std::vector<float> sum(static_cast<size_t>(span) * static_cast<size_t>(span), 0.f);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const CoverageMap& cm = mask(x, y);
            const Vector2 o = s.SpriteOrigin(x, y);
            for (int py = 0; py < cm.height; ++py)
                for (int px = 0; px < cm.width; ++px) {
                    const int bx = static_cast<int>(o.x) + px + m, by = static_cast<int>(o.y) + py + m;
                    sum[static_cast<size_t>(by) * static_cast<size_t>(span) + static_cast<size_t>(bx)] +=
                        cm.At(px, py);
                }
        }
    int bad = 0;
    for (int by = 0; by < span; ++by)
        for (int bx = 0; bx < span; ++bx) {
            const bool inside = bx >= m && bx < m + Tile::BGSize && by >= m && by < m + Tile::BGSize;
            const float v =
                sum[static_cast<size_t>(by) * static_cast<size_t>(span) + static_cast<size_t>(bx)];
            if (std::fabs(v - (inside ? 1.f : 0.f)) > 1e-3f && ++bad <= 5)
                ADD_FAILURE() << "board pixel (" << bx - m << ", " << by - m << ") sums to " << v;
        }
    EXPECT_EQ(bad, 0);
}

TEST_P(PieceMasksBySize, NeighboursAlongASharedEdgeSumToOne) {
    const PieceMaskSet& s = set();
    const int t = s.tileSize(), n = s.numTile();
    // A band around the shared side, clear of the corners where a third piece comes in.
    const int reach = static_cast<int>(0.2f * t) + 2;
    for (int k = 0; k + 1 < n; k += std::max(1, n / 4)) {
        const int row = k, col = k;
        // (k, row) and (k + 1, row) meet on the vertical line x = (k + 1) t.
        for (int by = row * t + t / 8; by < (row + 1) * t - t / 8; ++by)
            for (int bx = (k + 1) * t - reach; bx < (k + 1) * t + reach; ++bx)
                ASSERT_NEAR(CoverageAt(k, row, bx, by) + CoverageAt(k + 1, row, bx, by), 1.f, 1e-3f)
                    << "cells " << k << "," << row << " | " << k + 1 << "," << row << " at " << bx << ","
                    << by;
        // (col, k) and (col, k + 1) meet on the horizontal line y = (k + 1) t.
        for (int bx = col * t + t / 8; bx < (col + 1) * t - t / 8; ++bx)
            for (int by = (k + 1) * t - reach; by < (k + 1) * t + reach; ++by)
                ASSERT_NEAR(CoverageAt(col, k, bx, by) + CoverageAt(col, k + 1, bx, by), 1.f, 1e-3f)
                    << "cells " << col << "," << k << " / " << col << "," << k + 1 << " at " << bx << ","
                    << by;
    }
}

TEST_P(PieceMasksBySize, BorderEdgesRunExactlyAlongTheCellSide) {
    const PieceMaskSet& s = set();
    const int t = s.tileSize(), n = s.numTile(), m = s.margin();
    for (int i = 0; i < n; ++i) {
        // (cell, first pixel inside, step outwards, step along) for the four sides of the board.
        struct Side {
            int cx, cy, inX, inY, outX, outY, alongX, alongY;
        };
        const Side sides[] = {
            {0, i, 0, i * t, -1, 0, 0, 1},                    // left
            {n - 1, i, Tile::BGSize - 1, i * t, 1, 0, 0, 1},  // right
            {i, 0, i * t, 0, 0, -1, 1, 0},                    // bottom
            {i, n - 1, i * t, Tile::BGSize - 1, 0, 1, 1, 0},  // top
        };
        for (const Side& side : sides) {
            // Two pixels in from each corner, where the neighbouring side's curve starts.
            for (int a = 2; a < t - 2; ++a) {
                const int bx = side.inX + a * side.alongX, by = side.inY + a * side.alongY;
                ASSERT_FLOAT_EQ(CoverageAt(side.cx, side.cy, bx, by), 1.f) << bx << "," << by;
                for (int out = 1; out <= m; ++out)
                    ASSERT_EQ(CoverageAt(side.cx, side.cy, bx + out * side.outX, by + out * side.outY), 0.f)
                        << bx + out * side.outX << "," << by + out * side.outY;
            }
        }
    }
}

TEST_P(PieceMasksBySize, EachMaskCoversItsCellAndItsTabsOnly) {
    const PieceMaskSet& s = set();
    const int t = s.tileSize(), n = s.numTile();
    for (int x = 0; x < n; x += std::max(1, n / 5)) {
        for (int y = 0; y < n; y += std::max(1, n / 5)) {
            // Solid well inside: blanks reach about 18.4 % in from a side.
            for (int by = y * t + t / 5; by < (y + 1) * t - t / 5; ++by)
                for (int bx = x * t + t / 5; bx < (x + 1) * t - t / 5; ++bx)
                    ASSERT_FLOAT_EQ(CoverageAt(x, y, bx, by), 1.f)
                        << x << "," << y << " at " << bx << "," << by;

            // Outside the cell: a tab reaches out about 18 % of the edge, the shoulders beside a
            // blank about 9 %, a straight side not at all.
            const auto& e = s.edges().EdgesOf(x, y);
            auto depthOutside = [&](Dir dir) {
                int depth = 0;
                for (int a = 0; a < t; ++a)
                    for (int out = 1; out < s.margin(); ++out) {
                        const int bx = dir == Dir::LEFT    ? x * t - out
                                       : dir == Dir::RIGHT ? (x + 1) * t - 1 + out
                                                           : x * t + a;
                        const int by = dir == Dir::DOWN ? y * t - out
                                       : dir == Dir::UP ? (y + 1) * t - 1 + out
                                                        : y * t + a;
                        if (CoverageAt(x, y, bx, by) > 0) depth = std::max(depth, out);
                    }
                return depth;
            };
            for (Dir dir : {Dir::UP, Dir::RIGHT, Dir::DOWN, Dir::LEFT}) {
                const int depth = depthOutside(dir);
                switch (e[At(dir)]) {
                    case Kind::NEG:
                        EXPECT_GE(depth, static_cast<int>(0.17f * t));
                        EXPECT_LE(depth, static_cast<int>(0.19f * t) + 1);
                        break;
                    case Kind::POS:
                        EXPECT_GE(depth, static_cast<int>(0.08f * t));
                        EXPECT_LE(depth, static_cast<int>(0.10f * t) + 1);
                        break;
                    case Kind::NONE:
                        EXPECT_EQ(depth, 0);
                        break;
                }
            }
        }
    }
}

TEST_P(PieceMasksBySize, TheSameSeedDrawsTheSameMasks) {
    const PieceMaskSet again(GetParam());
    const int n = again.numTile();
    for (int x : {0, n / 2, n - 1}) {
        const CoverageMap fresh = again.Mask(x, n - 1 - x);
        EXPECT_EQ(fresh.values, mask(x, n - 1 - x).values);
        EXPECT_EQ(again.Shading(x, n - 1 - x, fresh), set().Shading(x, n - 1 - x, mask(x, n - 1 - x)));
    }
}

INSTANTIATE_TEST_SUITE_P(AllSizes, PieceMasksBySize, testing::Range(0, 6));

// ---- Shading ------------------------------------------------------------------------------------

TEST(PieceShading, LitFromTheTopLeftWithAShadowDownRight) {
    const PieceMaskSet s(0);
    const int n = s.numTile(), t = s.tileSize(), m = s.margin();
    // The top-left corner piece has straight top and left sides; the bottom-right one straight
    // bottom and right sides. Sprite pixel = margin + position in the cell.
    auto shadingOf = [&](int x, int y) { return s.Shading(x, y, s.Mask(x, y)); };
    const auto topLeft = shadingOf(0, n - 1);
    const auto bottomRight = shadingOf(n - 1, 0);
    const int size = s.spriteSize();
    auto px = [size](const std::vector<engine::Color32>& image, int x, int y) {
        return image[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
    };
    const int mid = m + t / 8;  // along the side, away from corners and knobs
    const int in = m + 2, inTop = m + t - 3;

    const engine::Color32 lit = px(topLeft, mid, inTop);  // just under the top side
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.a, 30);
    EXPECT_GT(px(topLeft, in, mid).r, 200);  // just right of the left side

    const engine::Color32 dark = px(bottomRight, mid, in);  // just above the bottom side
    EXPECT_LT(dark.r, 60);
    EXPECT_GT(dark.a, 30);
    EXPECT_LT(px(bottomRight, m + t - 3, mid).r, 60);  // just left of the right side

    // The middle of a piece is left as the picture is.
    EXPECT_EQ(px(topLeft, m + t / 2, m + t / 2).a, 0);

    // The shadow falls below and right of the bottom-right piece, hardly above the top-left one.
    const engine::Color32 below = px(bottomRight, mid, m - 3);
    const engine::Color32 above = px(topLeft, mid, m + t + 2);
    EXPECT_EQ(below.r, 0);
    EXPECT_GT(below.a, 40);
    EXPECT_LT(above.a, below.a / 2);
    // The sprite's outer ring stays clear, so nothing is cut off at its edge.
    for (int i = 0; i < size; ++i) {
        EXPECT_EQ(px(bottomRight, i, 0).a, 0);
        EXPECT_EQ(px(bottomRight, size - 1, i).a, 0);
    }
}

// ---- The packaged atlases -----------------------------------------------------------------------

class PackagedMasks : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }

    static std::string PathOf(const std::string& name) {
        return engine::FileSystem::Combine(engine::FileSystem::Combine(JIGSAW_ASSET_DIR, "Masks"), name);
    }
    // As the game loads them: the masks one byte a pixel, the shading in colour.
    static std::shared_ptr<engine::Texture2D> Load(
        const std::string& name, engine::TextureFormat format = engine::TextureFormat::RGBA32) {
        auto bytes = engine::FileSystem::ReadBytes(PathOf(name));
        if (!bytes) return nullptr;
        auto texture = engine::Texture2D::DecodeInBackground(std::move(*bytes), name, format);
        if (!texture || !texture->WaitForPixels()) return nullptr;
        return texture;
    }
};

TEST_P(PackagedMasks, LayoutIndexesEveryPieceAsXTimesNumTilePlusY) {
    const int k = GetParam();
    const auto text = engine::FileSystem::ReadText(PathOf("layout_" + std::to_string(k) + ".json"));
    ASSERT_TRUE(text.has_value());
    const nlohmann::json layout = nlohmann::json::parse(*text);
    const PieceMaskSet s(k);
    const int n = s.numTile(), size = s.spriteSize();
    EXPECT_EQ(layout["sizeIndex"], k);
    EXPECT_EQ(layout["tileSize"], s.tileSize());
    EXPECT_EQ(layout["numTile"], n);
    EXPECT_EQ(layout["spriteSize"], size);
    EXPECT_EQ(layout["pixelsPerUnit"], 1);
    EXPECT_EQ(layout["mask"], "Masks/mask_" + std::to_string(k));
    EXPECT_EQ(layout["shading"], "Masks/shade_" + std::to_string(k));
    EXPECT_LE(layout["atlasWidth"].get<int>(), 4096);
    EXPECT_LE(layout["atlasHeight"].get<int>(), 4096);
    const auto& pieces = layout["pieces"];
    ASSERT_EQ(pieces.size(), static_cast<size_t>(n * n));
    for (int i = 0; i < n * n; ++i) {
        const auto& piece = pieces[static_cast<size_t>(i)];
        const int x = piece["x"], y = piece["y"];
        EXPECT_EQ(piece["index"], i);
        EXPECT_EQ(i, x * n + y);
        const std::vector<int> rect = piece["rect"];
        EXPECT_EQ(rect, (std::vector<int>{x * size, y * size, size, size}));
        EXPECT_LE(rect[0] + rect[2], layout["atlasWidth"].get<int>());
        EXPECT_LE(rect[1] + rect[3], layout["atlasHeight"].get<int>());
        EXPECT_EQ(piece["cellOffset"], (std::vector<int>{s.margin(), s.margin()}));
        EXPECT_NEAR(piece["pivot"][0].get<double>() * size, s.margin(), 1e-9);
        for (Dir dir : {Dir::UP, Dir::RIGHT, Dir::DOWN, Dir::LEFT})
            EXPECT_EQ(piece["edges"][std::string(vantor::EnumUtility::GetName(dir))],
                      std::string(vantor::EnumUtility::GetName(s.edges().EdgesOf(x, y)[At(dir)])));
    }
}

TEST_P(PackagedMasks, AtlasesHoldExactlyWhatTheGeneratorDraws) {
    const int k = GetParam();
    const auto maskAtlas = Load("mask_" + std::to_string(k) + ".png", engine::TextureFormat::Alpha8);
    const auto shadeAtlas = Load("shade_" + std::to_string(k) + ".png");
    ASSERT_TRUE(maskAtlas && shadeAtlas);
    const PieceMaskSet s(k);
    const int n = s.numTile(), size = s.spriteSize();
    EXPECT_EQ(maskAtlas->width(), n * size);
    EXPECT_EQ(maskAtlas->height(), n * size);
    EXPECT_EQ(shadeAtlas->width(), n * size);

    // Atlas pixel (x, y) from the lower left; the buffer is stored top row first.
    const int width = maskAtlas->width(), height = maskAtlas->height();
    const uint8_t* maskBytes = maskAtlas->data().data();
    const uint8_t* shadeBytes = shadeAtlas->data().data();
    auto pixel = [&](int x, int y) {
        return static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    };
    auto at = [&](int x, int y) { return pixel(x, y) * 4; };

    // A few pieces, compared pixel for pixel with a fresh drawing.
    for (int x : {0, n / 2, n - 1}) {
        const int y = (x * 7 + 3) % n;
        const CoverageMap mask = s.Mask(x, y);
        const std::vector<engine::Color32> shade = s.Shading(x, y, mask);
        int wrong = 0;
        for (int py = 0; py < size; ++py)
            for (int px = 0; px < size; ++px) {
                const size_t k = at(x * size + px, y * size + py);
                const engine::Color32 want =
                    shade[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)];
                wrong += maskBytes[pixel(x * size + px, y * size + py)] !=
                         static_cast<uint8_t>(std::lround(mask.At(px, py) * 255.f));
                wrong += engine::Color32(shadeBytes[k], shadeBytes[k + 1], shadeBytes[k + 2],
                                         shadeBytes[k + 3]) != want;
            }
        EXPECT_EQ(wrong, 0) << "piece " << x << "," << y;
    }

    // And the whole atlas tiles the board in 8-bit alpha too.
    const int m = s.margin(), t = s.tileSize();
    const int span = Tile::BGSize + 2 * m;
    std::vector<int> sum(static_cast<size_t>(span) * static_cast<size_t>(span), 0);
    int* total = sum.data();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int py = 0; py < size; ++py)
                for (int px = 0; px < size; ++px)
                    total[(y * t + py) * span + x * t + px] += maskBytes[pixel(x * size + px, y * size + py)];
    int bad = 0;
    for (int by = 0; by < span; ++by)
        for (int bx = 0; bx < span; ++bx) {
            const bool inside = bx >= m && bx < m + Tile::BGSize && by >= m && by < m + Tile::BGSize;
            bad += std::abs(total[by * span + bx] - (inside ? 255 : 0)) > 2;
        }
    EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(AllSizes, PackagedMasks, testing::Range(0, 6));

}  // namespace
