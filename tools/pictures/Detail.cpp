#include "Detail.h"

#include <algorithm>
#include <cmath>

namespace pictures {

float FlattestPatch(std::span<const uint8_t> rgba, int width, int height, int side, int step) {
    float flattest = 1e9f;
    for (int y0 = 0; y0 + side <= height; y0 += step)
        for (int x0 = 0; x0 + side <= width; x0 += step) {
            double sum = 0, sum2 = 0;
            for (int y = y0; y < y0 + side; ++y)
                for (int x = x0; x < x0 + side; ++x) {
                    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                    double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                    sum += l;
                    sum2 += l * l;
                }
            double n = static_cast<double>(side) * side;
            double variance = std::max(0.0, sum2 / n - (sum / n) * (sum / n));
            flattest = std::min(flattest, static_cast<float>(std::sqrt(variance)));
        }
    return flattest;
}

}  // namespace pictures
