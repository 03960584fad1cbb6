#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Evaluates Bézier curves of up to 18 control points through Bernstein polynomials. All arithmetic
// is single precision on purpose: the sampled points become pixel positions, and boards built from
// them must come out the same on every machine.
class BezierCurve {
public:
    static constexpr std::size_t MaxControlPoints = 18;

    // k! for k = 0..18, each the float nearest to the exact value (the table size is what limits a
    // curve to 18 control points).
    static constexpr std::array<float, MaxControlPoints + 1> Factorial = [] {
        std::array<float, MaxControlPoints + 1> table{};
        double f = 1;  // exact in a double up to 18!
        for (std::size_t k = 0; k < table.size(); ++k) {
            if (k > 0) f *= static_cast<double>(k);
            table[k] = static_cast<float>(f);
        }
        return table;
    }();

    // n! / (i! (n - i)!); throws std::out_of_range when n, i or n - i leaves 0..18.
    static float Binomial(int n, int i);
    static float Bernstein(int n, int i, float t);

    // The point at t: the first control point for t <= 0, the last for t >= 1. Lists longer than
    // 18 points are cut to 18 in place (with a log line). An empty list throws std::out_of_range
    // at the ends and gives the zero point in between.
    static engine::Vector2 Point2(float t, std::vector<engine::Vector2>& controlPoints);
    static engine::Vector3 Point3(float t, std::vector<engine::Vector3>& controlPoints);

    // Samples t = 0, interval, 2 interval, ... (accumulated in float) while t <= 1 + interval - 0.0001,
    // each point the curve of the scaled control points. Lists longer than 18 points are cut to
    // 18 in place first. A non-positive interval gives no points.
    static std::vector<engine::Vector2> PointList2(std::vector<engine::Vector2>& controlPoints,
                                                   float interval, float scale);
    static std::vector<engine::Vector3> PointList3(std::vector<engine::Vector3>& controlPoints,
                                                   float interval);
};
