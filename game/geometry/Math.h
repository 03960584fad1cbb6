#pragma once

namespace Curves {

// Integer routines of the curve toolkit.
class Math {
public:
    // C(n, k), exact at every step (each partial product divides evenly); 1 for k <= 0.
    static int Binomial(int n, int k);
    // True for -EPSILON <= x <= 1 + EPSILON.
    static bool IsWithinZeroAndOne(float x);
};

}  // namespace Curves
