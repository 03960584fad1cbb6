#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "game/utility/MathUtility.h"

namespace {

using vantor::MathUtility;
using namespace std::chrono;

// A seed whose first integer draw in [0, count) is `draw`, so a test can pick the draw it needs.
uint64_t SeedForDraw(int count, int draw) {
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, count) == draw) return seed;
    }
}

TEST(MathUtilityCalcDays, CountsCalendarDatesNotElapsedTime) {
    const auto lateOnFirst = sys_days{2024y / March / 1} + 23h + 59min;
    const auto earlyOn28th = sys_days{2024y / February / 28} + 1min;
    EXPECT_EQ(MathUtility::CalcDays(lateOnFirst, earlyOn28th), 2);  // 2024 is a leap year
    EXPECT_EQ(MathUtility::CalcDays(earlyOn28th, lateOnFirst), -2);
    EXPECT_EQ(
        MathUtility::CalcDays(sys_days{2024y / March / 1} + 1min, sys_days{2024y / February / 29} + 23h),
        1);  // 61 minutes apart, but one date apart
    EXPECT_EQ(MathUtility::CalcDays(sys_days{2023y / 5 / 5} + 1h, sys_days{2023y / 5 / 5} + 22h), 0);

    const local_days day{2025y / January / 1};
    EXPECT_EQ(MathUtility::CalcDays(local_time<system_clock::duration>(day + 30min),
                                    local_time<system_clock::duration>(day - 30min)),
              1);
}

TEST(MathUtilityProbability, ChanceIsTruncatedToThousandths) {
    int hitsAtZero = 0, hitsAtOne = 0, hitsBelowOneStep = 0;
    engine::Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        hitsAtZero += MathUtility::Probability(0.f);
        hitsAtOne += MathUtility::Probability(1.f);
        hitsBelowOneStep += MathUtility::Probability(0.0009f);  // 0.9 of a step truncates to none
    }
    EXPECT_EQ(hitsAtZero, 0);
    EXPECT_EQ(hitsAtOne, 2000);
    EXPECT_EQ(hitsBelowOneStep, 0);

    // One step: true exactly on a draw of 0.
    engine::Random::InitState(SeedForDraw(1000, 0));
    EXPECT_TRUE(MathUtility::Probability(0.001f));
    engine::Random::InitState(SeedForDraw(1000, 1));
    EXPECT_FALSE(MathUtility::Probability(0.001f));
}

TEST(MathUtilityProbability, WeightedDrawMapsEachDrawToAnIndex) {
    const struct {
        std::vector<int> weights;
        int draw;
        int expected;
    } cases[] = {
        {{0, 5}, 0, 0},  // a draw of 0 stops at the first weight, even a zero one
        {{0, 5}, 1, 1},    {{0, 5}, 5, 1},    {{2, 3}, 0, 0},
        {{2, 3}, 2, 0},    {{2, 3}, 3, 1},    {{2, 3}, 5, 1},  // the draw includes the sum
        {{1, 0, 3}, 1, 0}, {{1, 0, 3}, 2, 2},
    };
    for (const auto& c : cases) {
        int sum = 0;
        for (int w : c.weights) sum += w;
        engine::Random::InitState(SeedForDraw(sum + 1, c.draw));
        EXPECT_EQ(MathUtility::Probability(c.weights), c.expected) << "draw " << c.draw;
    }
}

TEST(MathUtilityProbability, WeightedDrawEdgeLists) {
    EXPECT_EQ(MathUtility::Probability(std::vector<int>{}), 0);
    EXPECT_EQ(MathUtility::Probability(std::vector<int>{0, 0}), 0);
    std::set<int> seen;
    engine::Random::InitState(3);
    for (int i = 0; i < 500; ++i) seen.insert(MathUtility::Probability(std::vector<int>{1, 0, 3}));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));  // a zero weight past the first is never picked
}

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathUtilityCurve, SamplesTheBezierCurveEvenlyInTheParameter) {
    auto line = MathUtility::MakeSmoothCurve({{0, 0, 0}, {9, 0, 0}}, 2);
    ASSERT_EQ(line.size(), 4u);
    for (int i = 0; i < 4; ++i) ExpectNear(line[i], {3.f * i, 0, 0});

    auto arch = MathUtility::MakeSmoothCurve({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1);
    ASSERT_EQ(arch.size(), 3u);
    ExpectNear(arch[0], {0, 0, 0});
    ExpectNear(arch[1], {1, 1, 0});  // the quadratic's midpoint, not the control point
    ExpectNear(arch[2], {2, 0, 0});
}

TEST(MathUtilityCurve, SampleCountRoundsSmoothnessToEven) {
    const std::vector<engine::Vector3> three{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    EXPECT_EQ(MathUtility::MakeSmoothCurve(three, 0.2f).size(), 3u);  // at least one per point
    EXPECT_EQ(MathUtility::MakeSmoothCurve(three, 2.5f).size(), 6u);
    EXPECT_EQ(MathUtility::MakeSmoothCurve(three, 3.5f).size(), 12u);
    EXPECT_TRUE(MathUtility::MakeSmoothCurve({}, 4).empty());
    auto single = MathUtility::MakeSmoothCurve({{4, 5, 6}}, 1);
    ASSERT_EQ(single.size(), 1u);
    ExpectNear(single[0], {4, 5, 6});
}

TEST(MathUtilityPolar, CalcPositionTurnsAroundTheCenter) {
    // Around the origin the starting angle is 0 (no direction to measure from).
    ExpectNear(MathUtility::CalcPosition({0, 0, 0}, {2, 0, 0}, 1, 0.25f), {0, 2, 0});
    ExpectNear(MathUtility::CalcPosition({0, 0, 0}, {2, 0, 0}, 2, 0.25f), {-2, 0, 0});
    // Center (1,0) and start (1,1): 45 degrees apart as vectors, one unit apart as points.
    const float h = std::sqrt(0.5f);
    ExpectNear(MathUtility::CalcPosition({1, 0, 0}, {1, 1, 0}, 1, 0), {1 + h, h, 0});
    EXPECT_EQ(MathUtility::CalcPosition({1, 0, 5}, {1, 1, 5}, 0, 0.7f).z, 0.f);  // always on the plane
}

TEST(MathUtilityPolar, CalcAngle) {
    const struct {
        engine::Vector2 v;
        float expected;
    } cases[] = {
        {{0, 1}, 90},    {{0, -1}, 270}, {{0, 0}, 270},  {{1, 1}, 45}, {{-1, 1}, 135},
        {{-1, -1}, 225}, {{1, -1}, -45}, {{-1, 0}, 180}, {{2, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MathUtility::CalcAngle(c.v), c.expected, 1e-4f) << c.v.x << "," << c.v.y;
}

}  // namespace
