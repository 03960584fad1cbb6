#pragma once

#include <cmath>

#include "game/geometry/Constants.h"

namespace Curves {

// A parameter value at which a curve is extreme along one axis.
struct ExtremeValue {
    float t = 0;
    int axis = 0;

    ExtremeValue(float t_, int axis_) : t(t_), axis(axis_) {}

    bool Equals(const ExtremeValue& other) const {
        return axis == other.axis && std::fabs(t - other.t) < Constants::EPSILON;
    }
};

}  // namespace Curves
