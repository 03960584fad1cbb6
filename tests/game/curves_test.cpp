/*
 * Pins down the numbers produced by two Bezier toolkits: the static BezierCurve functions on
 * engine vectors, and the Curves classes that hold their own points and coefficients. The first
 * half follows BezierCurve from its factorial table through binomials and Bernstein weights to
 * single points and sampled lists, each stage resting on the one before. The second half does the
 * same for Curves, and one test runs both toolkits on the same puzzle edge to show that they
 * agree. Many tests fix edge behaviour, such as indices out of range, empty lists and parameters
 * outside 0 to 1, which callers may rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/geometry/Bezier.h"
#include "game/geometry/BezierCurve.h"
#include "game/geometry/BinomialCoefficients.h"
#include "game/geometry/Constants.h"
#include "game/geometry/ExtremeValue.h"
#include "game/geometry/Math.h"
#include "game/geometry/PolynomialCoefficients.h"
#include "game/geometry/Tile.h"
#include "game/geometry/Vec2.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Collects what the engine log receives while it lives.
class LogCapture {
public:
    // Installs a sink that copies each line, since a string_view does not own its text, and keeps
    // the sink it replaced. The lambda holds this object's address, so the object has to stay in
    // place until the destructor puts the old sink back. Tests use a narrow scope to decide which
    // calls are captured.
    LogCapture() {
        previous_ = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(previous_); }
    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

// The product is kept in double, which is still exact at 18! (about 6.4e15, below 2^53), so the
// cast to float rounds just once. At 14! = 87178291200 floats are 8192 apart, which is why the
// table holds 87178289152.
TEST(BezierCurveFactorial, HoldsTheNearestFloatOfEveryFactorial) {
    double exact = 1;
    for (int k = 0; k <= 18; ++k) {
        if (k > 0) exact *= k;
        EXPECT_EQ(BezierCurve::Factorial[static_cast<size_t>(k)], static_cast<float>(exact)) << k;
    }
    EXPECT_EQ(BezierCurve::Factorial[14], 87178289152.f);
    EXPECT_EQ(BezierCurve::Factorial.size(), 19u);
}

// The table ends at 18!, so n = 19 has no entry, and i > n or a negative n would index below its
// start. Such calls must throw instead of reading a neighbouring value. The valid results are
// compared with a float tolerance because the larger factorials are already rounded.
TEST(BezierCurveBinomial, UsesTheWholeTableAndRefusesToLeaveIt) {
    EXPECT_FLOAT_EQ(BezierCurve::Binomial(18, 9), 48620.f);
    EXPECT_FLOAT_EQ(BezierCurve::Binomial(15, 0), 1.f);
    EXPECT_FLOAT_EQ(BezierCurve::Binomial(15, 7), 6435.f);
    EXPECT_THROW(BezierCurve::Binomial(19, 0), std::out_of_range);
    EXPECT_THROW(BezierCurve::Binomial(5, 6), std::out_of_range);  // n - i below zero
    EXPECT_THROW(BezierCurve::Binomial(-1, 0), std::out_of_range);
}

TEST(BezierCurveBernstein, EndsAreOneAndTheBasisSumsToOne) {
    for (int n = 0; n <= 18; ++n) {
        // At t = 0 with i = 0, and at t = 1 with i = n, the formula contains zero to the power
        // zero, which has to count as 1. Otherwise a curve would lose its end points.
        EXPECT_EQ(BezierCurve::Bernstein(n, 0, 0), 1.f) << n;
        EXPECT_EQ(BezierCurve::Bernstein(n, n, 1), 1.f) << n;
        for (float t : {0.1f, 0.5f, 0.77f}) {
            float sum = 0;
            // By the binomial theorem the weights add up to (t + (1 - t))^n = 1, which keeps a
            // curve point a weighted average of its control points.
            for (int i = 0; i <= n; ++i) sum += BezierCurve::Bernstein(n, i, t);
            EXPECT_NEAR(sum, 1.f, 1e-5f) << n << " at " << t;
        }
    }
}

TEST(BezierCurvePoint, EndsReturnTheControlPointsWithoutEvaluating) {
    std::vector<Vector2> points{{1, 2}, {5, 9}, {7, -3}};
    EXPECT_EQ(BezierCurve::Point2(0, points), Vector2(1, 2));
    EXPECT_EQ(BezierCurve::Point2(1, points), Vector2(7, -3));
    // Past the ends the sum would extrapolate; the ends are returned instead.
    EXPECT_EQ(BezierCurve::Point2(-0.5f, points), Vector2(1, 2));
    EXPECT_EQ(BezierCurve::Point2(1.5f, points), Vector2(7, -3));
    // With three points the weights at 0.5 are 1/4, 1/2 and 1/4, giving x = 0.25 + 2.5 + 1.75 =
    // 4.5 and y = 0.5 + 4.5 - 0.75 = 4.25.
    const Vector2 mid = BezierCurve::Point2(0.5f, points);
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 1 + 0.5f * 5 + 0.25f * 7);
    EXPECT_FLOAT_EQ(mid.y, 0.25f * 2 + 0.5f * 9 + 0.25f * -3);

    std::vector<Vector3> points3{{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(BezierCurve::Point3(1, points3), Vector3(2, 4, 6));
    const Vector3 quarter = BezierCurve::Point3(0.25f, points3);
    EXPECT_FLOAT_EQ(quarter.z, 1.5f);
}

// At the ends a control point is fetched from the list, which throws when there is none. Between
// the ends the weighted sum simply has no terms and stays at zero, so a caller gets no error
// there.
TEST(BezierCurvePoint, AnEmptyListFailsAtTheEndsAndIsZeroBetween) {
    std::vector<Vector2> none;
    EXPECT_THROW(BezierCurve::Point2(0, none), std::out_of_range);
    EXPECT_THROW(BezierCurve::Point2(1, none), std::out_of_range);
    EXPECT_EQ(BezierCurve::Point2(0.5f, none), Vector2(0, 0));
}

TEST(BezierCurvePointList, SamplesAScaledLineFromZeroToAboutTwoHundred) {
    std::vector<Vector2> line{{0, 0}, {100, 0}};
    const std::vector<Vector2> points = BezierCurve::PointList2(line, 0.001f, 2);
    // The count is a range because t grows by repeated float addition of 0.001, and rounding can
    // decide whether one more step fits under the bound. The factor 2 stretches the line's end
    // from 100 to about 200.
    ASSERT_GE(points.size(), 1000u);
    ASSERT_LE(points.size(), 1002u);
    EXPECT_EQ(points.front(), Vector2(0, 0));
    EXPECT_NEAR(points.back().x, 200.f, 0.5f);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].y, 0.f);
        if (i > 0) {
            EXPECT_GT(points[i].x, points[i - 1].x);
        }
    }
    EXPECT_EQ(line.size(), 2u);  // a short list is left alone
}

TEST(BezierCurvePointList, TheLastStepMayPassOneAndIsStillEvaluated) {
    std::vector<Vector2> line{{0, 0}, {1, 0}};
    const std::vector<Vector2> points = BezierCurve::PointList2(line, 0.3f, 1);
    // t = 0, 0.3, 0.6, 0.9, 1.2 (bound 1.2999): the last point lies beyond the end.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points.back().x, 1.2f, 1e-5f);

    std::vector<Vector3> line3{{0, 0, 0}, {0, 0, 10}};
    const std::vector<Vector3> points3 = BezierCurve::PointList3(line3, 0.5f);
    // The bound is 1 + 0.5 - 0.0001 = 1.4999, so t takes 0, 0.5 and 1, and the next step to 1.5 is
    // left out. The middle point lies halfway to 10.
    ASSERT_EQ(points3.size(), 3u);
    EXPECT_FLOAT_EQ(points3[1].z, 5.f);
}

// With an interval of 0 or -0.5 the bound stays above zero while t never climbs towards it, so a
// plain loop would not end. The result must be empty instead. With -2 the bound is -1.0001 and not
// even t = 0 fits.
TEST(BezierCurvePointList, IntervalsThatCannotAdvanceGiveNothing) {
    std::vector<Vector2> line{{0, 0}, {1, 0}};
    EXPECT_TRUE(BezierCurve::PointList2(line, -2.f, 1).empty());  // the bound is below zero
    EXPECT_TRUE(BezierCurve::PointList2(line, 0.f, 1).empty());
    EXPECT_TRUE(BezierCurve::PointList2(line, -0.5f, 1).empty());
}

// The caller's own vector is shortened in place, so the two extra points are gone after the call,
// and the samples equal those of the first 18 points alone. Exactly 18 points is still within the
// limit and logs nothing.
TEST(BezierCurvePointList, MoreThanEighteenPointsAreCutToEighteenWithOneLogLine) {
    std::vector<Vector2> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({static_cast<float>(i * 5), static_cast<float>((i * 37) % 11)});
    std::vector<Vector2> first18(many.begin(), many.begin() + 18);

    std::vector<Vector2> sampled;
    {
        LogCapture log;
        sampled = BezierCurve::PointList2(many, 0.01f, 1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0],
                  "You have used more than 18 control points. The maximum control points allowed is 18.");
    }
    EXPECT_EQ(many.size(), 18u);
    EXPECT_EQ(many, first18);
    {
        LogCapture log;
        EXPECT_EQ(BezierCurve::PointList2(first18, 0.01f, 1), sampled);  // an order-17 curve
        EXPECT_TRUE(log.lines.empty());
    }

    // Evaluating a single point applies the same limit, with the same side effect on the list and
    // one log line.
    std::vector<Vector2> alsoMany(20, Vector2{1, 1});
    LogCapture log;
    BezierCurve::Point2(0.5f, alsoMany);
    EXPECT_EQ(alsoMany.size(), 18u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(CurvesMath, IntegerBinomialIsExactAtEveryStep) {
    EXPECT_EQ(Curves::Math::Binomial(5, 2), 10);
    EXPECT_EQ(Curves::Math::Binomial(20, 10), 184756);
    EXPECT_EQ(Curves::Math::Binomial(15, 15), 1);
    EXPECT_EQ(Curves::Math::Binomial(7, 0), 1);
    // A negative lower index gives 1, just as index 0 does, not an error.
    EXPECT_EQ(Curves::Math::Binomial(7, -3), 1);
}

TEST(CurvesMath, ZeroToOneAllowsOnlyTheSmallestSlack) {
    EXPECT_TRUE(Curves::Math::IsWithinZeroAndOne(0));
    EXPECT_TRUE(Curves::Math::IsWithinZeroAndOne(1));
    EXPECT_TRUE(Curves::Math::IsWithinZeroAndOne(0.5f));
    EXPECT_FALSE(Curves::Math::IsWithinZeroAndOne(-1e-7f));
    // The float just above 1 is already refused, and so is -1e-7, so callers cannot count on
    // rounding errors being forgiven. A Vec2 passes only when both of its components do.
    EXPECT_FALSE(Curves::Math::IsWithinZeroAndOne(std::nextafter(1.f, 2.f)));
    EXPECT_TRUE(Curves::Vec2(0.25f, 1).IsWithinZeroAndOne());
    EXPECT_FALSE(Curves::Vec2(0.25f, 1.5f).IsWithinZeroAndOne());
}

// Row n has n + 1 entries, so order 5 gives size 6 and index 6 is the first to throw.
TEST(CurvesBinomialCoefficients, HoldsTheRowOfPascalsTriangle) {
    const Curves::BinomialCoefficients five(5);
    EXPECT_EQ(five.mCoefficients, (std::vector<int>{1, 5, 10, 10, 5, 1}));
    EXPECT_EQ(five.Size(), 6);
    EXPECT_EQ(five[2], 10);
    EXPECT_THROW(five[6], std::out_of_range);
    EXPECT_EQ(Curves::BinomialCoefficients(0).mCoefficients, (std::vector<int>{1}));
    EXPECT_EQ(Curves::BinomialCoefficients(4).mCoefficients, (std::vector<int>{1, 4, 6, 4, 1}));
}

// Each pair holds the exponents of t and 1 - t, which add up to the order. ValueAt leaves out the
// binomial factor: for pair 1 at 0.5 it gives 0.5 * 0.25 = 0.125, and for pair 0 at 0.25 it gives
// 0.75^3 = 0.421875.
TEST(CurvesPolynomialCoefficients, PairsCountUpAndDown) {
    const Curves::PolynomialCoefficients three(3);
    ASSERT_EQ(three.mPolynomialPairs.size(), 4u);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(three[i].t, i);
        EXPECT_EQ(three[i].one_minus_t, 3 - i);
    }
    EXPECT_FLOAT_EQ(three.ValueAt(1, 0.5f), 0.125f);  // (1 - s)^2 s
    EXPECT_FLOAT_EQ(three.ValueAt(0, 0.25f), 0.421875f);
    EXPECT_THROW(three[4], std::out_of_range);
}

// Each derivative point is the order times the difference of two neighbours: 2 * ((1,2) - (0,0)) =
// (2,4) and 2 * ((3,3) - (1,2)) = (4,2). Three points therefore become two.
TEST(CurvesBezier, DerivativeIsOneOrderLower) {
    const Curves::Bezier curve(std::vector<Curves::Vec2>{{0, 0}, {1, 2}, {3, 3}});
    const Curves::Bezier derivative = curve.Derivative();
    EXPECT_EQ(derivative.Order(), 1);
    EXPECT_EQ(derivative.Size(), 2);
    EXPECT_TRUE(derivative[0].Equals({2, 4}));
    EXPECT_TRUE(derivative[1].Equals({4, 2}));
}

TEST(CurvesBezier, ValuesMatchTheStaticToolkitOnTheEdgeTemplate) {
    std::vector<Curves::Vec2> points;
    for (const Vector2& p : Puzzle::Tile::ControlPoints) points.push_back({p.x, p.y});
    const Curves::Bezier curve(points);
    EXPECT_EQ(curve.N(), 15);
    // Point2 may shorten the list it is given, so it works on a copy and not on the shared
    // template. Order 15 means 16 points, which is within its limit of 18.
    std::vector<Vector2> controls = Puzzle::Tile::ControlPoints;
    for (float t : {0.f, 0.1f, 0.5f, 0.93f, 1.f}) {
        const Curves::Vec2 a = curve.ValueAt(t);
        const Vector2 b = BezierCurve::Point2(t, controls);
        EXPECT_NEAR(a.x, b.x, 1e-3f) << t;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << t;
        EXPECT_EQ(curve.ValueAt(t, 1), a.y);
        EXPECT_EQ(curve.ValueAt(t, 2), 0.f);  // a stray axis reads as zero
    }
}

// Changing the source vector or a copied curve must not move the original, so both constructors
// have to duplicate the points.
TEST(CurvesBezier, OwnsItsPointsAndChecksIndices) {
    std::vector<Curves::Vec2> points{{0, 0}, {1, 1}};
    Curves::Bezier curve(points);
    points[0].Set(9, 9);
    EXPECT_TRUE(curve[0].Equals({0, 0}));
    Curves::Bezier copy(curve);
    copy[1].Set(5, 5);
    EXPECT_TRUE(curve[1].Equals({1, 1}));
    EXPECT_THROW(curve[2], std::out_of_range);
    EXPECT_THROW(curve[-1], std::out_of_range);

    // Built from an order alone, the curve reports four points but stores none. Size therefore
    // does not prove that the curve can be evaluated, and ValueAt throws.
    const Curves::Bezier empty(3);
    EXPECT_EQ(empty.Size(), 4);
    EXPECT_TRUE(empty.mControlVec2s.empty());
    EXPECT_THROW(empty.ValueAt(0.5f), std::out_of_range);
}

TEST(CurvesVec2, StrayAxesReadZeroAndWriteX) {
    Curves::Vec2 v(3, 4);
    EXPECT_EQ(v[0], 3.f);
    EXPECT_EQ(v[1], 4.f);
    EXPECT_EQ(v[2], 0.f);
    EXPECT_EQ(v[-1], 0.f);
    // Writing through a stray index lands in x, although reading the same index gave 0 a moment
    // before.
    v[2] = 7;
    EXPECT_EQ(v.x, 7.f);
    EXPECT_EQ(v.y, 4.f);
    v[1] = 8;
    EXPECT_EQ(v.y, 8.f);
    const Curves::Vec2 c(1, 2);
    EXPECT_EQ(c[5], 0.f);
    EXPECT_EQ(Curves::Vec2::Size, 2);
}

TEST(CurvesVec2, GeometryOfAPoint) {
    Curves::Vec2 v(3, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5);
    // The third argument asks for a unit vector: (3,4) has length 5, so it becomes (0.6, 0.8).
    const Curves::Vec2 unit(3, 4, true);
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    EXPECT_TRUE(Curves::Vec2(3, 4, false).Equals(v));

    Curves::Vec2 r(2, 1);
    // Relative to the centre (1,1) the point is (1,0). The turn makes that (0,1), so the result is
    // (1,2), within a tolerance because PI is rounded.
    r.Rotate(Curves::Constants::PI / 2, Curves::Vec2(1, 1));  // a quarter turn counter-clockwise
    EXPECT_NEAR(r.x, 1.f, 1e-6f);
    EXPECT_NEAR(r.y, 2.f, 1e-6f);

    EXPECT_FLOAT_EQ(Curves::Vec2(0, 2).Angle(), Curves::Constants::PI / 2);
    EXPECT_FLOAT_EQ(Curves::Vec2(-1, 0).AngleDeg(), 180.f);

    Curves::Vec2 t(1, 1);
    t.Translate(2, 3);
    t.Translate(Curves::Vec2(1, 1));
    EXPECT_TRUE(t.Equals({4, 5}));
    // The operators return new vectors and leave t at (4,5), so each of these three results starts
    // from the same value.
    EXPECT_TRUE((t - Curves::Vec2(1, 1)).Equals({3, 4}));
    EXPECT_TRUE((t + Curves::Vec2(1, 1)).Equals({5, 6}));
    EXPECT_TRUE((t * 3).Equals({12, 15}));
    // Equality is exact: the smallest float difference already counts.
    EXPECT_FALSE(Curves::Vec2(1, 1).Equals({std::nextafter(1.f, 2.f), 1}));
}

// Both the parameter and the axis have to match, and a parameter off by 0.0001 already counts as
// different.
TEST(CurvesExtremeValue, EqualWhenSameAxisAndSameParameter) {
    EXPECT_TRUE(Curves::ExtremeValue(0.5f, 1).Equals({0.5f, 1}));
    EXPECT_FALSE(Curves::ExtremeValue(0.5f, 1).Equals({0.5f, 0}));
    EXPECT_FALSE(Curves::ExtremeValue(0.5f, 1).Equals({0.5001f, 1}));
    EXPECT_EQ(Curves::Constants::DEFAULT_INTERVALS, 10);
    EXPECT_EQ(Curves::Constants::DEFAULT_MAX_ITERATIONS, 15);
    EXPECT_GT(Curves::Constants::EPSILON, 0.f);
}

}  // namespace
