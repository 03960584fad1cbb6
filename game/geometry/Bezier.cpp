/*
 * Evaluates a Bézier curve as a sum over its control points: polynomial term times binomial
 * coefficient times coordinate, one axis at a time. The order is fixed at construction and sizes
 * both coefficient tables, so a curve made from an order alone must be given its N + 1 points
 * before it is evaluated.
 */
#include "game/geometry/Bezier.h"

#include <cstddef>
#include <stdexcept>

namespace Curves {

Bezier::Bezier(int n) : binomialCoefficients(n), polynomialCoefficients(n), n_(n) {
    mControlVec2s.reserve(static_cast<std::size_t>(n + 1));
}

// An empty list gives order -1, which BinomialCoefficients refuses by throwing.
Bezier::Bezier(const std::vector<Vec2>& points)
    : binomialCoefficients(static_cast<int>(points.size()) - 1),
      polynomialCoefficients(static_cast<int>(points.size()) - 1),
      n_(static_cast<int>(points.size()) - 1) {
    mControlVec2s.reserve(points.size());
    for (const Vec2& p : points) mControlVec2s.push_back(Vec2(p));
}

Vec2& Bezier::operator[](int i) {
    if (i < 0) throw std::out_of_range("Bezier: negative control point index");
    return mControlVec2s.at(static_cast<std::size_t>(i));
}

const Vec2& Bezier::operator[](int i) const {
    if (i < 0) throw std::out_of_range("Bezier: negative control point index");
    return mControlVec2s.at(static_cast<std::size_t>(i));
}

Bezier Bezier::Derivative() const {
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(n_ > 0 ? n_ : 0));
    // For order 2 and y values 0, 3, 3 this gives 6, 0.
    for (int i = 0; i < n_; ++i) points.push_back(((*this)[i + 1] - (*this)[i]) * n_);
    return Bezier(points);
}

float Bezier::ValueAt(float t, int axis) const {
    float value = 0;
    for (int i = 0; i <= n_; ++i)
        value += (polynomialCoefficients[i].ValueAt(t) * static_cast<float>(binomialCoefficients[i])) *
                 (*this)[i].Get(axis);
    return value;
}

Vec2 Bezier::ValueAt(float t) const {
    return Vec2(ValueAt(t, 0), ValueAt(t, 1));
}

}  // namespace Curves
