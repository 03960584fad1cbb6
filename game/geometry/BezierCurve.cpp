/*
 * Computes Bézier points as Bernstein-weighted sums, with templates serving both 2D and 3D lists.
 * The public functions pass to PointAt for one point or to Sample for a run of them. Both cut the
 * caller's list to 18 points first, which keeps the factorial lookups at 17 or below. PointAt
 * returns the end control points directly, while Sample puts each t through the formula.
 */
#include "game/geometry/BezierCurve.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"

namespace {

float FactorialAt(int k) {
    if (k < 0) throw std::out_of_range("BezierCurve: factorial of a negative number");
    return BezierCurve::Factorial.at(static_cast<std::size_t>(k));
}

template <class P>
void LimitControlPoints(std::vector<P>& controlPoints) {
    if (controlPoints.size() <= BezierCurve::MaxControlPoints) return;
    engine::Log::Warning(
        "You have used more than 18 control points. The maximum control points allowed is 18.");
    // The caller's own list shrinks, so the curve then ends at the 18th point.
    controlPoints.resize(BezierCurve::MaxControlPoints);
}

// Sum of P_i * B(N, i, t) in index order, the scale applied to each point before weighting.
template <class P>
P BernsteinSum(const std::vector<P>& controlPoints, float t, float scale) {
    // An empty list gives n = -1, so the loop is skipped and the zero point comes back.
    const int n = static_cast<int>(controlPoints.size()) - 1;
    P point{};
    for (int i = 0; i <= n; ++i)
        point += (controlPoints[static_cast<std::size_t>(i)] * scale) * BezierCurve::Bernstein(n, i, t);
    return point;
}

template <class P>
P PointAt(float t, std::vector<P>& controlPoints) {
    LimitControlPoints(controlPoints);
    if (t <= 0 || t >= 1) {
        if (controlPoints.empty()) throw std::out_of_range("BezierCurve: no control points");
        return t <= 0 ? controlPoints.front() : controlPoints.back();
    }
    return BernsteinSum(controlPoints, t, 1.0f);  // scaling by 1 is exact
}

template <class P>
std::vector<P> Sample(std::vector<P>& controlPoints, float interval, float scale) {
    LimitControlPoints(controlPoints);
    std::vector<P> points;
    // The small deduction keeps t = 1 + interval out despite float rounding. An interval of 0.5
    // gives t = 0, 0.5, 1; an interval of 0.3 ends at about 1.2. The negated tests below also turn
    // away a NaN interval.
    const float bound = (1.0f + interval) + (-0.0001f);
    // The last t may pass 1 by a little; the Bernstein formula still holds there.
    if (!(bound >= 0) || !(interval > 0)) return points;
    for (float t = 0; t <= bound; t += interval) points.push_back(BernsteinSum(controlPoints, t, scale));
    return points;
}

}  // namespace

// For n = 4 and i = 2 this is 24 / (2 * 2) = 6.
float BezierCurve::Binomial(int n, int i) {
    const float top = FactorialAt(n);
    const float lower = FactorialAt(i) * FactorialAt(n - i);
    return top / lower;
}

// At t = 0 the weight of point 0 is 1, because pow(0, 0) is 1. For t just above 1 the base 1 - t
// is negative, which pow accepts because the exponent is a whole number.
float BezierCurve::Bernstein(int n, int i, float t) {
    const float binomial = Binomial(n, i);
    return std::pow(1.0f - t, static_cast<float>(n - i)) * (std::pow(t, static_cast<float>(i)) * binomial);
}

engine::Vector2 BezierCurve::Point2(float t, std::vector<engine::Vector2>& controlPoints) {
    return PointAt(t, controlPoints);
}

engine::Vector3 BezierCurve::Point3(float t, std::vector<engine::Vector3>& controlPoints) {
    return PointAt(t, controlPoints);
}

std::vector<engine::Vector2> BezierCurve::PointList2(std::vector<engine::Vector2>& controlPoints,
                                                     float interval, float scale) {
    return Sample(controlPoints, interval, scale);
}

std::vector<engine::Vector3> BezierCurve::PointList3(std::vector<engine::Vector3>& controlPoints,
                                                     float interval) {
    return Sample(controlPoints, interval, 1.0f);
}
