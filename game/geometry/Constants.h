#pragma once

#include <limits>

namespace Curves {

// Values shared by the curve toolkit.
struct Constants {
    // The smallest positive float: a difference below it is no difference at all, so comparisons
    // against it are exact.
    static constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
    // Published defaults for root and extreme-value searches.
    static constexpr int DEFAULT_INTERVALS = 10;
    static constexpr int DEFAULT_MAX_ITERATIONS = 15;
    static constexpr float PI = 3.1415927f;
};

}  // namespace Curves
