#pragma once

#include <vector>

#include "game/geometry/BinomialCoefficients.h"
#include "game/geometry/PolynomialCoefficients.h"
#include "game/geometry/Vec2.h"

namespace Curves {

// A Bézier curve of order N over N + 1 control points it owns, evaluated point by point.
class Bezier {
public:
    // An order-N curve with no points yet (room reserved for N + 1).
    explicit Bezier(int n);
    // Order = number of points - 1; the points are copied.
    explicit Bezier(const std::vector<Vec2>& points);
    Bezier(const Bezier& other) = default;
    Bezier& operator=(const Bezier& other) = default;

    std::vector<Vec2> mControlVec2s;
    BinomialCoefficients binomialCoefficients;
    PolynomialCoefficients polynomialCoefficients;

    int N() const { return n_; }
    int Order() const { return n_; }
    int Size() const { return n_ + 1; }

    // Control point i; throws std::out_of_range outside the list.
    Vec2& operator[](int i);
    const Vec2& operator[](int i) const;

    // The hodograph: control points (P[i+1] - P[i]) * N, one order lower.
    Bezier Derivative() const;
    float ValueAt(float t, int axis) const;
    Vec2 ValueAt(float t) const;

private:
    int n_;
};

}  // namespace Curves
