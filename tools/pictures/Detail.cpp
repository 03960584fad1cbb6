/*
 * Finds the calmest square of a picture by the spread of its brightness. One pass sums brightness
 * per block, and each patch is then added up from whole blocks, so overlapping patches don't read
 * the pixels again.
 */
#include "Detail.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace pictures {

float FlattestPatch(std::span<const uint8_t> rgba, int width, int height, int side, int step) {
    assert(step > 0 && side % step == 0);
    // Sums of brightness and its square per step-sized block; a patch adds up its blocks.
    const int columns = width / step, rows = height / step, span = side / step;
    std::vector<double> sum(static_cast<size_t>(columns) * rows, 0.0), sum2(sum.size(), 0.0);
    for (int y = 0; y < rows * step; ++y)
        for (int x = 0; x < columns * step; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            size_t b = static_cast<size_t>(y / step) * columns + x / step;
            sum[b] += l;
            sum2[b] += l * l;
        }
    // Also the result when the picture is too small to hold one patch.
    float flattest = 1e9f;
    const double n = static_cast<double>(side) * side;
    for (int j = 0; j + span <= rows; ++j)
        for (int i = 0; i + span <= columns; ++i) {
            double s = 0, s2 = 0;
            for (int dj = 0; dj < span; ++dj)
                for (int di = 0; di < span; ++di) {
                    size_t b = static_cast<size_t>(j + dj) * columns + i + di;
                    s += sum[b];
                    s2 += sum2[b];
                }
            // Variance is the mean square minus the squared mean: half 0 and half 100 gives 5000 -
            // 2500, a deviation of 50. Rounding can push a flat patch slightly below zero, hence
            // the max before the root.
            double mean = s / n;
            flattest = std::min(flattest, static_cast<float>(std::sqrt(std::max(0.0, s2 / n - mean * mean))));
        }
    return flattest;
}

}  // namespace pictures
