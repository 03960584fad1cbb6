/*
 * Evaluates the power part of Bernstein terms, without the binomial factor, from exponent pairs
 * built once per order.
 */
#include "game/geometry/PolynomialCoefficients.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace Curves {

float PolynomialPair::ValueAt(float s) const {
    // std::pow(0, 0) is 1, so at s = 0 the pair with t = 0 gives exactly 1.
    return std::pow(1.0f - s, static_cast<float>(one_minus_t)) * std::pow(s, static_cast<float>(t));
}

PolynomialCoefficients::PolynomialCoefficients(int n) : N(n) {
    for (int i = 0; i <= n; ++i) mPolynomialPairs.push_back(PolynomialPair{i, n - i});
}

const PolynomialPair& PolynomialCoefficients::operator[](int i) const {
    // Rejected before the cast to an unsigned index; at() catches indices that are too large.
    if (i < 0) throw std::out_of_range("PolynomialCoefficients: negative index");
    return mPolynomialPairs.at(static_cast<std::size_t>(i));
}

float PolynomialCoefficients::ValueAt(int pos, float s) const {
    return (*this)[pos].ValueAt(s);
}

}  // namespace Curves
