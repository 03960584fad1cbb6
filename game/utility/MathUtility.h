#pragma once

#include <chrono>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace vantor {

// Small numeric helpers: calendar days, weighted draws (through engine::Random, so a seed fixes them),
// curve sampling and polar placement.
class MathUtility {
public:
    // Whole days between the calendar dates of the two times (time of day ignored), dateTime1 - dateTime2.
    static int CalcDays(std::chrono::system_clock::time_point dateTime1,
                        std::chrono::system_clock::time_point dateTime2);
    static int CalcDays(std::chrono::local_time<std::chrono::system_clock::duration> dateTime1,
                        std::chrono::local_time<std::chrono::system_clock::duration> dateTime2);

    // True with the given chance (0..1), in steps of 1/1000.
    static bool Probability(float probability);
    // An index drawn by weight. The draw covers 0..sum inclusive, so a draw of 0 picks index 0 even when
    // its weight is 0. An empty list gives 0.
    static int Probability(const std::vector<int>& weights);

    // count × round(max(smoothness, 1)) samples, evenly spaced in the parameter, of the Bézier curve with
    // the given control points.
    static std::vector<engine::Vector3> MakeSmoothCurve(const std::vector<engine::Vector3>& points,
                                                        float smoothness);

    // The point `turns` × t of a full circle around `center`, at the distance of `start`, starting from the
    // angle between the two vectors.
    static engine::Vector3 CalcPosition(engine::Vector3 center, engine::Vector3 start, float turns, float t);

    // The direction of a vector in degrees: 90 or 270 on the vertical axis, otherwise atan(y / x), plus 180
    // for x < 0 (so values run from -90 to 270).
    static float CalcAngle(engine::Vector2 v);
};

}  // namespace vantor
