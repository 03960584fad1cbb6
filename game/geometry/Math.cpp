/*
 * Computes integer binomials by a running product and tests, with a tolerance, whether a value
 * lies in the unit interval.
 */
#include "game/geometry/Math.h"

#include "game/geometry/Constants.h"

namespace Curves {

int Math::Binomial(int n, int k) {
    int r = 1;
    for (int i = 1; i <= k; ++i) {
        // Multiply before dividing: C(4, 2) goes 4 / 1 = 4, then 4 * 3 / 2 = 6.
        r = r * n / i;
        n = n - 1;
    }
    return r;
}

bool Math::IsWithinZeroAndOne(float x) {
    return x >= -Constants::EPSILON && x <= 1.0f + Constants::EPSILON;
}

}  // namespace Curves
