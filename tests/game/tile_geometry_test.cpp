/*
 * Checks the static geometry of Tile, from its size table to whole piece outlines.
 * SampleControlPoints turns the template into a curve for one edge length, CreateCurve lays that
 * curve on one side of a cell, and CreateOutline combines four sides into a polygon. The mapping
 * is first compared point by point using a tiny hand-made template, then sampled curves are judged
 * by direction, fit with a neighbour and enclosed area. Throughout, y grows upwards, NEG bulges
 * out of the cell and POS cuts into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/geometry/Tile.h"
#include "game/utility/EnumUtility.h"

namespace {

using engine::Vector2;
using Puzzle::Tile;
using Dir = Tile::Direction;
using Kind = Tile::PosNegType;

// The four valid sides, for checks that must hold on each of them; the values just outside, -1 and
// 4, have their own test.
constexpr std::array<Dir, 4> kDirections{Dir::UP, Dir::RIGHT, Dir::DOWN, Dir::LEFT};

// Shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one. The square
// (0,0), (100,0), (100,100), (0,100) adds 0 + 10000 + 10000 + 0, halved to 10000. An empty polygon
// gives 0, as the loop and its modulo never run.
double SignedArea(const std::vector<Vector2>& polygon) {
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        // The modulo joins the last point to the first, so the polygon need not repeat its
        // starting point.
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Widened before multiplying, so that float rounding does not build up over long outlines.
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

TEST(TileSizeTable, EachIndexGivesItsEdgeAndPiecesPerSide) {
    struct Row {
        int index, tileSize, numTile, pieces;
    };
    // In each row the edge times the count is 1200, the board size checked below: 80 * 15 as well
    // as 200 * 6. A changed row has to keep that product.
    for (const Row& row : {Row{0, 200, 6, 36}, Row{1, 150, 8, 64}, Row{2, 120, 10, 100}, Row{3, 100, 12, 144},
                           Row{4, 80, 15, 225}, Row{5, 60, 20, 400}}) {
        EXPECT_EQ(Tile::TileSizeAt(row.index), row.tileSize);
        EXPECT_EQ(Tile::NumTileAt(row.index), row.numTile);
        EXPECT_EQ(Tile::NumTileAt(row.index) * Tile::NumTileAt(row.index), row.pieces);
        // The rate scales a template drawn for a 100-pixel edge: 200 gives 2.0 and 120 gives 1.2,
        // the values the sampling tests pass in.
        EXPECT_FLOAT_EQ(Tile::RateAt(row.index), row.tileSize / 100.f);
    }
    // -1 and 6 are the nearest indices outside 0 to 5; both must throw rather than read beyond the
    // table.
    EXPECT_THROW(Tile::TileSizeAt(-1), std::out_of_range);
    EXPECT_THROW(Tile::TileSizeAt(6), std::out_of_range);
    EXPECT_EQ(Tile::BGSize, 1200);
    EXPECT_EQ(Tile::Padding, 0);
}

TEST(TileEnums, NamesAndNumbersAreTheOnesStored) {
    // Reordering the enumerators would still compile, so their numbers are pinned here.
    EXPECT_EQ(static_cast<int>(Dir::UP), 0);
    EXPECT_EQ(static_cast<int>(Dir::LEFT), 3);
    EXPECT_EQ(static_cast<int>(Kind::POS), 0);
    EXPECT_EQ(static_cast<int>(Kind::NEG), 1);
    EXPECT_EQ(static_cast<int>(Kind::NONE), 2);
    EXPECT_EQ(vantor::EnumUtility::GetName(Dir::RIGHT), "RIGHT");
    EXPECT_EQ(vantor::EnumUtility::GetName(Kind::NONE), "NONE");
}

TEST(TileTemplate, SampledKnobLiesBelowAndShouldersAbove) {
    ASSERT_EQ(Tile::ControlPoints.size(), 16u);
    EXPECT_EQ(Tile::ControlPoints[8], Vector2(47.2f, -32.4f));
    const std::vector<Vector2> curve = Tile::SampleControlPoints(2.f);  // a 200-pixel edge
    ASSERT_GE(curve.size(), 1000u);
    EXPECT_EQ(curve.front(), Vector2(0, 0));
    EXPECT_NEAR(curve.back().x, 200.f, 2.f);
    EXPECT_NEAR(curve.back().y, 0.f, 1.f);
    // Starting both extremes at 0 loses nothing, because the curve itself starts at y = 0.
    float low = 0, high = 0;
    for (const Vector2& p : curve) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, -36.7f, 0.5f);  // the knob, about 18 % of the edge
    EXPECT_NEAR(high, 18.7f, 0.5f);  // the shoulders, about 9 %
}

// A stand-in template with points in every quadrant, so each mirror and swap shows.
const std::vector<Vector2> kCurve{{0, 0}, {10, -3}, {25, 7}, {40, 0}};
// Equals the last x of kCurve, so a mapped curve ends exactly at the far corner of the cell.
constexpr int kT = 40;

// UP and RIGHT shift the curve by the edge length, LEFT and RIGHT swap the axes, and the kind
// picks the sign of the template's y. On RIGHT, {10, -3} becomes (37, 10) for POS, inside the
// cell, and (43, 10) for NEG, outside it.
TEST(TileCreateCurve, MapsEachTemplatePointAsTheEdgeRequires) {
    struct Case {
        Dir dir;
        Kind kind;
        // A plain function pointer holds no state, so the lambdas must capture nothing; kT is
        // usable in them as a namespace constant.
        Vector2 (*map)(Vector2);
    };
    const Case cases[] = {
        {Dir::UP, Kind::POS,
         [](Vector2 p) {
             return Vector2{p.x, kT + p.y};
         }},
        {Dir::UP, Kind::NEG,
         [](Vector2 p) {
             return Vector2{p.x, kT - p.y};
         }},
        {Dir::RIGHT, Kind::POS,
         [](Vector2 p) {
             return Vector2{kT + p.y, p.x};
         }},
        {Dir::RIGHT, Kind::NEG,
         [](Vector2 p) {
             return Vector2{kT - p.y, p.x};
         }},
        {Dir::DOWN, Kind::POS,
         [](Vector2 p) {
             return Vector2{p.x, -p.y};
         }},
        {Dir::DOWN, Kind::NEG,
         [](Vector2 p) {
             return Vector2{p.x, p.y};
         }},
        {Dir::LEFT, Kind::POS,
         [](Vector2 p) {
             return Vector2{-p.y, p.x};
         }},
        {Dir::LEFT, Kind::NEG,
         [](Vector2 p) {
             return Vector2{p.y, p.x};
         }},
    };
    for (const Case& c : cases) {
        const std::vector<Vector2> before = kCurve;
        const std::vector<Vector2> edge = Tile::CreateCurve(c.dir, c.kind, kCurve, kT);
        EXPECT_EQ(kCurve, before);  // the input is never changed
        // Must stop the test on a mismatch, since the loop indexes both vectors by the size of
        // one.
        ASSERT_EQ(edge.size(), kCurve.size());
        for (size_t i = 0; i < edge.size(); ++i)
            EXPECT_EQ(edge[i], c.map(kCurve[i])) << vantor::EnumUtility::GetName(c.dir) << " "
                                                 << vantor::EnumUtility::GetName(c.kind) << " point " << i;
    }
    EXPECT_EQ(Tile::CreateCurve(Dir::DOWN, Kind::NEG, kCurve, kT), kCurve);
}

// NONE ignores the template: its 4 points are replaced by kT = 40 points at 0 to 39, so the far
// corner is left out. On UP the last point is (39, 40).
TEST(TileCreateCurve, StraightEdgesAreIntegerPointsAlongTheSide) {
    for (Dir dir : kDirections) {
        const std::vector<Vector2> edge = Tile::CreateCurve(dir, Kind::NONE, kCurve, kT);
        ASSERT_EQ(edge.size(), static_cast<size_t>(kT));
        for (int i = 0; i < kT; ++i) {
            const float f = static_cast<float>(i);
            const Vector2 expected = dir == Dir::UP      ? Vector2{f, kT}
                                     : dir == Dir::RIGHT ? Vector2{kT, f}
                                     : dir == Dir::DOWN  ? Vector2{f, 0}
                                                         : Vector2{0, f};
            EXPECT_EQ(edge[static_cast<size_t>(i)], expected);
        }
    }
}

TEST(TileCreateCurve, UnknownDirectionsOrKindsGiveTheTemplateBack) {
    EXPECT_EQ(Tile::CreateCurve(static_cast<Dir>(4), Kind::POS, kCurve, kT), kCurve);
    // The bad direction wins over NONE here: the template comes back, not a straight edge.
    EXPECT_EQ(Tile::CreateCurve(static_cast<Dir>(-1), Kind::NONE, kCurve, kT), kCurve);
    EXPECT_EQ(Tile::CreateCurve(Dir::UP, static_cast<Kind>(3), kCurve, kT), kCurve);
}

TEST(TileCreateCurve, RealEdgesStartAtTheirCornerAndBulgeTheRightWay) {
    // Has to match the rate below, 120 / 100 = 1.2, or the curve would not span the edge.
    const int t = 120;
    const std::vector<Vector2> curve = Tile::SampleControlPoints(1.2f);
    for (Dir dir : kDirections) {
        const Vector2 start = dir == Dir::UP      ? Vector2{0, 120}
                              : dir == Dir::RIGHT ? Vector2{120, 0}
                                                  : Vector2{0, 0};
        // UP and DOWN run left to right, RIGHT and LEFT bottom to top. Edges therefore do not
        // follow one another head to tail: a counter-clockwise walk takes UP and LEFT backwards.
        const Vector2 along = dir == Dir::UP || dir == Dir::DOWN ? Vector2{1, 0} : Vector2{0, 1};
        // Unit vector pointing out of the cell across this edge.
        const Vector2 outward = dir == Dir::UP      ? Vector2{0, 1}
                                : dir == Dir::RIGHT ? Vector2{1, 0}
                                : dir == Dir::DOWN  ? Vector2{0, -1}
                                                    : Vector2{-1, 0};
        for (Kind kind : {Kind::POS, Kind::NEG}) {
            const std::vector<Vector2> edge = Tile::CreateCurve(dir, kind, curve, t);
            EXPECT_EQ(edge.front(), start);
            EXPECT_NEAR(Vector2::Dot(edge.back() - start, along), t, 1.5f);
            float deepest = 0;  // the knob: the point furthest from the side, signed outwards
            for (const Vector2& p : edge) {
                const float out = Vector2::Dot(p - start, outward);
                // Magnitudes are compared but the sign is kept. At 120 pixels the knob reaches
                // about 22 and the shoulders about 11 the other way, so the knob wins and its sign
                // tells which way the edge bulges.
                if (std::fabs(out) > std::fabs(deepest)) deepest = out;
            }
            if (kind == Kind::NEG)
                EXPECT_GT(deepest, 0.15f * t) << vantor::EnumUtility::GetName(dir);
            else
                EXPECT_LT(deepest, -0.15f * t) << vantor::EnumUtility::GetName(dir);
        }
    }
}

TEST(TileCreateCurve, ATabFitsTheBlankOfTheNeighbour) {
    const int t = 100;
    const std::vector<Vector2> curve = Tile::SampleControlPoints(1.f);
    struct Pair {
        Dir mine, theirs;
        Vector2 neighbourOffset;
    };
    for (const Pair& pair : {Pair{Dir::RIGHT, Dir::LEFT, {100, 0}}, Pair{Dir::UP, Dir::DOWN, {0, 100}}}) {
        for (Kind kind : {Kind::POS, Kind::NEG}) {
            // Edges that meet must have opposite kinds, as each cell measures outwards from its
            // own side.
            const Kind other = kind == Kind::POS ? Kind::NEG : Kind::POS;
            const std::vector<Vector2> mine = Tile::CreateCurve(pair.mine, kind, curve, t);
            std::vector<Vector2> theirs = Tile::CreateCurve(pair.theirs, other, curve, t);
            Tile::TranslatePoints(theirs, pair.neighbourOffset);
            ASSERT_EQ(mine.size(), theirs.size());
            // Comparing by index works because opposite sides run the same way from the same
            // template. For RIGHT POS, (100 + y, x) equals LEFT NEG, (y, x), moved by 100 in x.
            for (size_t i = 0; i < mine.size(); ++i) {
                EXPECT_NEAR(mine[i].x, theirs[i].x, 1e-4f);
                EXPECT_NEAR(mine[i].y, theirs[i].y, 1e-4f);
            }
        }
    }
}

TEST(TileOutline, IsClosedCounterClockwiseAndBlanksUndoTabs) {
    const int t = 100;
    const std::vector<Vector2> curve = Tile::SampleControlPoints(1.f);
    // The second and fourth kinds are the right and left sides, which the last loop of this test
    // relies on.
    auto outline = [&](Kind a, Kind b, Kind c, Kind d) {
        return Tile::CreateOutline({a, b, c, d}, curve, t);
    };

    const std::vector<Vector2> square = outline(Kind::NONE, Kind::NONE, Kind::NONE, Kind::NONE);
    // The positive sign also proves the winding; a clockwise square would give -10000.
    EXPECT_DOUBLE_EQ(SignedArea(square), 100.0 * 100.0);
    // No straight edge from CreateCurve holds (100, 100), as UP stops at x = 99 and RIGHT at y =
    // 99, so the outline has to supply that corner itself.
    for (Vector2 corner : {Vector2{0, 0}, Vector2{100, 0}, Vector2{100, 100}, Vector2{0, 100}})
        EXPECT_NE(std::find(square.begin(), square.end(), corner), square.end());

    const double tabs = SignedArea(outline(Kind::NEG, Kind::NEG, Kind::NEG, Kind::NEG));
    const double blanks = SignedArea(outline(Kind::POS, Kind::POS, Kind::POS, Kind::POS));
    // The shoulders beside a tab cut in more than its knob adds, so only the balance is exact.
    EXPECT_GT(std::fabs(tabs - 100.0 * 100.0), 100.0);
    // If one tab changes the area by d, the sums are 10000 + 4d and 10000 - 4d, giving 20000 for
    // any d. Outlines that ignored the kinds would pass this too, hence the check above that d is
    // not 0.
    EXPECT_NEAR(tabs + blanks, 2 * 100.0 * 100.0, 1.0);
    EXPECT_NEAR(SignedArea(outline(Kind::NEG, Kind::POS, Kind::NONE, Kind::NONE)), 100.0 * 100.0, 0.5);

    // Every point stays within the cell widened by the knob's depth, and nothing pokes past the
    // corners along the sides.
    for (const Vector2& p : outline(Kind::NEG, Kind::POS, Kind::NEG, Kind::POS)) {
        // At this edge length the knob is about 18.4 deep, which 19 just allows.
        EXPECT_GE(p.x, -19.f);
        EXPECT_LE(p.x, 119.f);
        EXPECT_GE(p.y, -19.f);
        EXPECT_LE(p.y, 119.f);
    }
    // With tabs only on the left and right, y must not leave the cell at all.
    for (const Vector2& p : outline(Kind::NONE, Kind::NEG, Kind::NONE, Kind::NEG)) {
        EXPECT_GE(p.y, 0.f);
        EXPECT_LE(p.y, 100.f);
    }
}

// Each call works on the result of the one before, so an early failure also shows in the later
// checks.
TEST(TilePointTransforms, WorkInPlace) {
    std::vector<Vector2> points{{1, 2}, {-3, 4}};
    Tile::TranslatePoints(points, {10, 20});
    EXPECT_EQ(points, (std::vector<Vector2>{{11, 22}, {7, 24}}));
    Tile::InvertY(points);
    EXPECT_EQ(points, (std::vector<Vector2>{{11, -22}, {7, -24}}));
    Tile::SwapXY(points);
    EXPECT_EQ(points, (std::vector<Vector2>{{-22, 11}, {-24, 7}}));
}

}  // namespace
