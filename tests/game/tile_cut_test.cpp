/*
 * Checks how a Tile cuts its piece out of a picture and how it draws its edges as lines. The
 * cutting tests use a picture whose colours encode coordinates, so each pixel of a cut tells which
 * source pixel it came from, and they compare the result with a straight cell or with the outline
 * from Tile::CreateOutline. The line tests call DrawCurve and look into the tile's map of line
 * renderers to see when a line is made, reused or made again. Both groups share one sampled curve
 * and a static tile size index, which the fixture sets for each test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/geometry/Tile.h"
#include "game/resources/ResourceManager.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color32;
using engine::Texture2D;
using engine::Vector2;
using Puzzle::Tile;
using Dir = Tile::Direction;
using Kind = Tile::PosNegType;
using Edges = std::array<Kind, 4>;  // indexed by Direction

constexpr int kSizeIndex = 5;  // 60-pixel pieces keep the pictures small
// Side of a cell in pixels at kSizeIndex. The two must change together, as the expected sizes and
// offsets are computed from T.
constexpr int T = 60;
// Anything but 255 will do: the cuts are expected to come out with alpha 255, which a plain copy
// of this value would fail.
constexpr uint8_t kPictureAlpha = 100;

// A picture whose pixels name their own coordinates: red = x, green = y.
std::shared_ptr<Texture2D> CoordinatePicture(int width, int height) {
    // Each coordinate has to fit in one byte to stay unique. The widest picture here is 3 * T =
    // 180 pixels, well below 256.
    auto picture = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77, kPictureAlpha});
    return picture;
}

// Projects p onto the line through a and b, then clamps to the ends. For p (0, 5), a (3, 0) and b
// (9, 0), t is -18 / 36 = -0.5, clamped to 0, so the distance is the one to a, about 5.83. A
// segment of zero length is treated as the point a.
double DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Counts the edges crossed by a ray running from p towards larger x: an odd count means inside.
// Comparing with > on both ends counts a corner at the ray's height once, and skips level edges,
// which would otherwise divide by zero. In a square from (0, 0) to (4, 4), the point (1, 1)
// crosses only the edge at x = 4.
bool InsidePolygon(Vector2 p, const std::vector<Vector2>& polygon) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // covered too.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

class TileCutTest : public testing_support::WorldTest {
protected:
    // The index is static and outlives the test, so TearDown sets it back to 0 for whichever test
    // runs next.
    void SetUp() override { ResourceManager::curTileSizeIndex = kSizeIndex; }
    void TearDown() override { ResourceManager::curTileSizeIndex = 0; }

    // Built with the fixture, before SetUp has set the shared index, which is why kSizeIndex is
    // passed explicitly.
    std::shared_ptr<const std::vector<Vector2>> curve =
        std::make_shared<const std::vector<Vector2>>(Tile::SampleControlPoints(Tile::RateAt(kSizeIndex)));

    // Runs the whole cut in the order it needs: the edges and the cell's place in the grid are set
    // first, then FloodFillInit prepares the fill and FloodFill paints FinalCut. xIndex and yIndex
    // count cells, not pixels.
    std::unique_ptr<Tile> Cut(const std::shared_ptr<Texture2D>& picture, Edges edges, int xIndex,
                              int yIndex) {
        auto tile = std::make_unique<Tile>(picture, curve);
        tile->mPosNeg = edges;
        tile->xIndex = xIndex;
        tile->yIndex = yIndex;
        tile->FloodFillInit();
        tile->FloodFill();
        return tile;
    }
};

TEST_F(TileCutTest, StraightCellCopiesItsPixelsOpaqueOntoATextureOfItsOwn) {
    auto picture = CoordinatePicture(3 * T, 2 * T);
    // A real copy of the bytes, taken before the cut, so that painting into the source picture by
    // mistake would show up below.
    const std::vector<uint8_t> before(picture->data().begin(), picture->data().end());

    // Cell (2, 1) is the last one of the 3 by 2 picture. Its pixels start at (120, 60), so a cut
    // that mixed up or ignored the indices would carry the wrong colours.
    auto tile = Cut(picture, {Kind::NONE, Kind::NONE, Kind::NONE, Kind::NONE}, 2, 1);

    ASSERT_NE(tile->FinalCut, picture);
    EXPECT_EQ(tile->mOriginalTex, picture);
    ASSERT_EQ(tile->FinalCut->width(), T);
    ASSERT_EQ(tile->FinalCut->height(), T);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), picture->data().begin(), picture->data().end()));
    // An empty stack means that the fill ran to its end.
    EXPECT_TRUE(tile->mStack.empty());

    int wrong = 0;
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // The straight bottom and left edges run along row 0 and column 0: the wall itself is
            // not painted. The top and right edges lie just beyond the cell.
            const bool wall = x == 0 || y == 0;
            // The source offset shows in the colour: pixel (5, 7) of the cut must have red 5 + 120
            // = 125 and green 7 + 60 = 67.
            const Color32 expected =
                wall ? Color32{0, 0, 0, 0}
                     : Color32{static_cast<uint8_t>(x + 2 * T), static_cast<uint8_t>(y + T), 77, 255};
            // Every mismatch is counted but only the first five are printed, so a badly wrong cut
            // doesn't flood the log with up to 3600 messages.
            if (!(tile->FinalCut->GetPixel32(x, y) == expected) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TileCutTest, ASecondCutPaintsTheSameOwnTextureAndUploadsIt) {
    auto picture = CoordinatePicture(T, T);
    auto tile = Cut(picture, {Kind::NONE, Kind::NONE, Kind::NONE, Kind::NONE}, 0, 0);
    const auto own = tile->FinalCut;
    // Read before the second cut, so that a higher number afterwards shows the texture was marked
    // as changed again.
    const uint64_t version = own->version();

    tile->mPosNeg = {Kind::POS, Kind::POS, Kind::POS, Kind::POS};
    tile->FloodFillInit();
    tile->FloodFill();

    EXPECT_EQ(tile->FinalCut, own);
    EXPECT_GT(own->version(), version);
    // The visited grid must be set up afresh by the second init: appending to the old one would
    // leave 2 * T columns.
    EXPECT_EQ(tile->mVisited.size(), static_cast<size_t>(T));
    EXPECT_EQ(tile->mVisited[0].size(), static_cast<size_t>(T));
}

// Every pixel clearly inside the piece's outline carries the picture, opaque; every pixel clearly
// outside it (a blank's bite, the corners around it) stays transparent. A tab lies beyond the cell
// and simply does not appear, but its root inside the cell is painted.
TEST_F(TileCutTest, CutFollowsThePieceOutline) {
    struct Case {
        const char* name;
        Edges edges;
    };
    // The kinds in each row stand in the order UP, RIGHT, DOWN, LEFT. POS bites a blank into the
    // cell, NEG pushes a tab out of it and NONE leaves the edge straight.
    const Case cases[] = {
        {"UP blank", {Kind::POS, Kind::NONE, Kind::NONE, Kind::NONE}},
        {"UP tab", {Kind::NEG, Kind::NONE, Kind::NONE, Kind::NONE}},
        {"RIGHT blank", {Kind::NONE, Kind::POS, Kind::NONE, Kind::NONE}},
        {"RIGHT tab", {Kind::NONE, Kind::NEG, Kind::NONE, Kind::NONE}},
        {"DOWN blank", {Kind::NONE, Kind::NONE, Kind::POS, Kind::NONE}},
        {"DOWN tab", {Kind::NONE, Kind::NONE, Kind::NEG, Kind::NONE}},
        {"LEFT blank", {Kind::NONE, Kind::NONE, Kind::NONE, Kind::POS}},
        {"LEFT tab", {Kind::NONE, Kind::NONE, Kind::NONE, Kind::NEG}},
        {"all blanks", {Kind::POS, Kind::POS, Kind::POS, Kind::POS}},
        {"all tabs", {Kind::NEG, Kind::NEG, Kind::NEG, Kind::NEG}},
        {"mixed", {Kind::POS, Kind::NEG, Kind::NEG, Kind::POS}},
    };
    auto picture = CoordinatePicture(3 * T, 2 * T);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = Cut(picture, c.edges, 2, 1);
        // The outline is in the cell's own coordinates, from 0 to T, like the pixel centres below,
        // so the offset of cell (2, 1) only enters through the expected colours.
        const std::vector<Vector2> outline = Tile::CreateOutline(c.edges, *curve, T);
        int inside = 0, outside = 0, wrong = 0;
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                // Pixels are judged by their centre, half a pixel in from their lower corner.
                const Vector2 centre{x + 0.5f, y + 0.5f};
                double nearest = 1e9;
                // The modulo joins the last point to the first, closing the outline.
                for (size_t i = 0; i < outline.size(); ++i)
                    nearest = std::min(
                        nearest, DistanceToSegment(centre, outline[i], outline[(i + 1) % outline.size()]));
                // Pixels within 1.5 of the outline are left out of the counts as well as the
                // comparison.
                if (nearest < 1.5) continue;  // the wall's own pixels are drawn by rounding
                const bool in = InsidePolygon(centre, outline);
                const Color32 expected =
                    in ? Color32{static_cast<uint8_t>(x + 2 * T), static_cast<uint8_t>(y + T), 77, 255}
                       : Color32{0, 0, 0, 0};
                (in ? inside : outside)++;
                if (!(tile->FinalCut->GetPixel32(x, y) == expected) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be "
                                  << (in ? "painted" : "clear");
            }
        EXPECT_EQ(wrong, 0);
        // Guards against a comparison that passes because it looked at almost nothing: at least
        // 1201 of the 3600 pixels must be clearly inside.
        EXPECT_GT(inside, T * T / 3);
        // Both sides of every curved wall are looked at: a blank's bite and a tab's shoulders
        // both leave part of the cell clear.
        EXPECT_GT(outside, T);
    }
}

TEST_F(TileCutTest, TabRootIsPaintedWhereABlankIsCut) {
    auto picture = CoordinatePicture(T, T);
    // The middle of the top row: inside a tab's neck, inside a blank's bite.
    const int x = T / 2 + 3, y = T - 1;
    auto tab = Cut(picture, {Kind::NEG, Kind::NONE, Kind::NONE, Kind::NONE}, 0, 0);
    auto blank = Cut(picture, {Kind::POS, Kind::NONE, Kind::NONE, Kind::NONE}, 0, 0);
    EXPECT_EQ(tab->FinalCut->GetPixel32(x, y),
              (Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77, 255}));
    EXPECT_EQ(blank->FinalCut->GetPixel32(x, y).a, 0);
    // Seven rows further down, at row 52, the cell must still be clear, so the bite has depth and
    // isn't just a gap in the top row.
    EXPECT_EQ(blank->FinalCut->GetPixel32(x, y - T / 8).a, 0);
}

// Returns null both when the edge was never drawn and when its entry is there but the line has
// been destroyed. Callers can't tell the two apart from the result.
engine::LineRenderer* LineOf(const Tile& tile, Dir dir, Kind kind) {
    const auto it = tile.mLineRenderers.find({dir, kind});
    return it == tile.mLineRenderers.end() ? nullptr : it->second.Get();
}

std::vector<engine::Vector3> AtZeroDepth(const std::vector<Vector2>& points) {
    std::vector<engine::Vector3> out;
    for (const Vector2& p : points) out.emplace_back(p.x, p.y, 0.f);
    return out;
}

// Coordinates are compared exactly, as both sides come from the same CreateCurve computation. The
// size check is fatal to keep the loop in range, but it only leaves this helper: the calling test
// goes on.
void ExpectSamePoints(const std::vector<engine::Vector3>& actual,
                      const std::vector<engine::Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << i;
        EXPECT_EQ(actual[i].z, 0.f) << i;
    }
}

TEST_F(TileCutTest, CreateLineRendererMakesAColouredLineOnAnObjectOfItsOwn) {
    const engine::Color green{0, 1, 0, 1};
    engine::LineRenderer* line = Tile::CreateLineRenderer(green, 2.5f);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->gameObject(), nullptr);
    // The new object has no parent, so it sits at the top level of the scene.
    EXPECT_EQ(line->gameObject()->transform()->parent(), nullptr);
    EXPECT_EQ(line->startColor, green);
    EXPECT_EQ(line->endColor, green);
    EXPECT_EQ(line->startWidth, 2.5f);
    EXPECT_EQ(line->endWidth, 2.5f);
    // A second call with the same colour must not hand back the first object.
    EXPECT_NE(Tile::CreateLineRenderer(green, 1)->gameObject(), line->gameObject());
}

TEST_F(TileCutTest, DrawingAnEdgeTwiceReusesItsLineAndOnlyRecoloursIt) {
    auto tile = std::make_unique<Tile>(CoordinatePicture(T, T), curve);
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};

    tile->DrawCurve(Dir::UP, Kind::POS, red);
    ASSERT_EQ(tile->mLineRenderers.size(), 1u);
    engine::LineRenderer* line = LineOf(*tile, Dir::UP, Kind::POS);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject()->name, "LineRenderer_UP_POS");
    EXPECT_EQ(line->startColor, red);
    EXPECT_EQ(line->endColor, red);
    EXPECT_EQ(line->startWidth, 1.f);
    EXPECT_EQ(line->endWidth, 1.f);
    // The expected points come straight from CreateCurve, so this checks that DrawCurve passes the
    // curve on unchanged, not the shape of the curve itself.
    const auto expected = AtZeroDepth(Tile::CreateCurve(Dir::UP, Kind::POS, *curve, T));
    ExpectSamePoints(line->points, expected);
    // Counted after the first draw, which had to make an object. The second draw must leave the
    // number as it is.
    const size_t objects = world.objectCount();

    tile->DrawCurve(Dir::UP, Kind::POS, blue);
    EXPECT_EQ(tile->mLineRenderers.size(), 1u);
    EXPECT_EQ(LineOf(*tile, Dir::UP, Kind::POS), line);
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(line->startColor, blue);
    EXPECT_EQ(line->endColor, blue);
    EXPECT_EQ(line->startWidth, 1.f);
    EXPECT_EQ(line->gameObject()->name, "LineRenderer_UP_POS");
    // Compared with the same points as before: a redraw that appended to the line would double
    // their number.
    ExpectSamePoints(line->points, expected);
}

TEST_F(TileCutTest, EachEdgeAndTypeGetsItsOwnNamedLine) {
    auto tile = std::make_unique<Tile>(CoordinatePicture(T, T), curve);
    struct Case {
        Dir dir;
        Kind kind;
        const char* name;
    };
    // LEFT appears with two kinds, which shows that a line belongs to the pair of direction and
    // kind: both must exist side by side.
    const Case cases[] = {{Dir::UP, Kind::NEG, "LineRenderer_UP_NEG"},
                          {Dir::RIGHT, Kind::POS, "LineRenderer_RIGHT_POS"},
                          {Dir::DOWN, Kind::NONE, "LineRenderer_DOWN_NONE"},
                          {Dir::LEFT, Kind::NEG, "LineRenderer_LEFT_NEG"},
                          {Dir::LEFT, Kind::POS, "LineRenderer_LEFT_POS"}};
    // All the edges are drawn before any is checked, so a later draw that took over an earlier
    // line would be noticed.
    for (const Case& c : cases) tile->DrawCurve(c.dir, c.kind, engine::Color::white());
    ASSERT_EQ(tile->mLineRenderers.size(), std::size(cases));
    std::vector<const engine::GameObject*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LineRenderer* line = LineOf(*tile, c.dir, c.kind);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->gameObject()->name, c.name);
        ExpectSamePoints(line->points, AtZeroDepth(Tile::CreateCurve(c.dir, c.kind, *curve, T)));
        // Each line must sit on an object not met before in this loop. Two entries sharing one
        // would fail here even if their points were right.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), line->gameObject()), seen.end());
        seen.push_back(line->gameObject());
    }
}

TEST_F(TileCutTest, ALineWhoseObjectWasDestroyedIsMadeAgain) {
    auto tile = std::make_unique<Tile>(CoordinatePicture(T, T), curve);
    tile->DrawCurve(Dir::RIGHT, Kind::NEG, engine::Color::white());
    // Destroys the whole object that carries the line, while the tile isn't told about it.
    engine::Destroy(LineOf(*tile, Dir::RIGHT, Kind::NEG)->gameObject());
    // The world is stepped before the lookup, so the destruction has been carried out by the time
    // the tile's line is expected to read as null.
    Step();
    ASSERT_EQ(LineOf(*tile, Dir::RIGHT, Kind::NEG), nullptr);

    const engine::Color red{1, 0, 0, 1};
    // Drawn in another colour than the first time, so the check below sees the new call's colour
    // and not a leftover white.
    tile->DrawCurve(Dir::RIGHT, Kind::NEG, red);
    engine::LineRenderer* line = LineOf(*tile, Dir::RIGHT, Kind::NEG);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject()->name, "LineRenderer_RIGHT_NEG");
    EXPECT_EQ(line->startColor, red);
    // The replacement must carry the full curve again, not just exist with the right name.
    EXPECT_EQ(line->positionCount(),
              static_cast<int>(Tile::CreateCurve(Dir::RIGHT, Kind::NEG, *curve, T).size()));
}

}  // namespace
