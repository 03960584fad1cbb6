#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures {

// A scalar function sampled on a coarse grid and read back bilinearly: broad noise layers cost a
// fraction of evaluating them at every pixel, and look the same.
class Field {
public:
    template <class F>
    Field(int width, int height, int step, F f)
        : step_(step), columns_(width / step + 2), rows_(height / step + 2), values_(columns_ * rows_) {
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i)
                values_[static_cast<size_t>(j) * columns_ + i] =
                    f(static_cast<float>(i * step_), static_cast<float>(j * step_));
    }

    float operator()(float x, float y) const {
        float gx = std::clamp(x / step_, 0.0f, columns_ - 1.001f);
        float gy = std::clamp(y / step_, 0.0f, rows_ - 1.001f);
        int i = static_cast<int>(gx), j = static_cast<int>(gy);
        float tx = gx - i, ty = gy - j;
        const float* row = &values_[static_cast<size_t>(j) * columns_ + i];
        float top = row[0] + (row[1] - row[0]) * tx;
        float bottom = row[columns_] + (row[columns_ + 1] - row[columns_]) * tx;
        return top + (bottom - top) * ty;
    }

private:
    int step_, columns_, rows_;
    std::vector<float> values_;
};

}  // namespace pictures
