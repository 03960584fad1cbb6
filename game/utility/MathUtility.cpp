/*
 * Calendar, chance and geometry helpers that keep no state of their own; the two chance functions
 * draw from the engine's random generator.
 */
#include "game/utility/MathUtility.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace vantor {

int MathUtility::CalcDays(std::chrono::system_clock::time_point dateTime1,
                          std::chrono::system_clock::time_point dateTime2) {
    using namespace std::chrono;
    // Both times are floored to midnight (UTC for this clock) before subtracting, so 23:59 to
    // 00:01 the next day counts as 1. The result is negative when the first date is earlier.
    return static_cast<int>((floor<days>(dateTime1) - floor<days>(dateTime2)).count());
}

int MathUtility::CalcDays(std::chrono::local_time<std::chrono::system_clock::duration> dateTime1,
                          std::chrono::local_time<std::chrono::system_clock::duration> dateTime2) {
    using namespace std::chrono;
    return static_cast<int>((floor<days>(dateTime1) - floor<days>(dateTime2)).count());
}

bool MathUtility::Probability(float probability) {
    // The chance is cut to whole thousandths: 0.25 wins for 250 of the 1000 draws, and anything
    // below 0.001 never wins.
    return engine::Random::Range(0, 1000) < static_cast<int>(probability * 1000.f);
}

int MathUtility::Probability(const std::vector<int>& weights) {
    if (weights.empty()) return 0;
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    // The draw includes both 0 and the sum. With weights {1, 3} it runs from 0 to 4: 0 and 1 pick
    // index 0, 2 to 4 pick index 1.
    int r = engine::Random::Range(0, sum + 1);
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r <= 0) return static_cast<int>(i);
    }
    return 0;  // only reachable with negative weights
}

// Samples the Bezier curve that has the points as its control points, by repeated interpolation.
// Three points with smoothness 4 give 12 samples, from the first point to the last; a smoothness
// below 1 counts as 1.
std::vector<engine::Vector3> MathUtility::MakeSmoothCurve(const std::vector<engine::Vector3>& points,
                                                          float smoothness) {
    std::vector<engine::Vector3> curve;
    if (points.empty()) return curve;
    const int perPoint = static_cast<int>(std::nearbyint(std::max(smoothness, 1.f)));
    const size_t samples = points.size() * static_cast<size_t>(perPoint);
    curve.reserve(samples);
    std::vector<engine::Vector3> work(points.size());
    for (size_t i = 0; i < samples; ++i) {
        // A single sample (one control point) sits at the start rather than at 0 / 0.
        const float t = samples > 1 ? static_cast<float>(i) / static_cast<float>(samples - 1) : 0.f;
        // The levels below overwrite the buffer, so each sample must start from the original
        // points.
        work.assign(points.begin(), points.end());
        for (size_t level = points.size() - 1; level > 0; --level)
            for (size_t k = 0; k < level; ++k) work[k] = engine::Vector3::Lerp(work[k], work[k + 1], t);
        curve.push_back(work[0]);
    }
    return curve;
}

engine::Vector3 MathUtility::CalcPosition(engine::Vector3 center, engine::Vector3 start, float turns,
                                          float t) {
    const float distance = engine::Vector3::Distance(center, start);
    // Unsigned angle between the two position vectors, as the engine's vector angle measures it.
    const float lengths = std::sqrt(center.sqrMagnitude() * start.sqrMagnitude());
    float between = 0;
    // Guards the division when either vector is practically zero; the angle then stays 0.
    if (lengths >= 1e-15f) {
        const float dot = center.x * start.x + center.y * start.y + center.z * start.z;
        // Rounding can push the ratio just past 1, where acos would give NaN.
        between = std::acos(std::clamp(dot / lengths, -1.f, 1.f));
    }
    const float a = turns * 2.f * engine::Mathf::PI * t + between;
    return {center.x + distance * std::cos(a), center.y + distance * std::sin(a), 0};
}

float MathUtility::CalcAngle(engine::Vector2 v) {
    if (v.x == 0) return v.y > 0 ? 90.f : 270.f;
    float angle = std::atan(v.y / v.x) * engine::Mathf::Rad2Deg;
    // atan covers only the right half-plane, so the left half is turned by 180: (-1, 1) gives -45
    // + 180 = 135. Results run from above -90 to 270, and (1, -1) stays at -45.
    if (v.x <= 0) angle += 180.f;
    return angle;
}

}  // namespace vantor
