/*
 * Fills one row of binomial coefficients at construction, then serves it through range-checked
 * lookups.
 */
#include "game/geometry/BinomialCoefficients.h"

#include <cstddef>
#include <stdexcept>

#include "game/geometry/Math.h"

namespace Curves {

namespace {

int& Entry(std::vector<int>& list, int i) {
    if (i < 0) throw std::out_of_range("BinomialCoefficients: negative index");
    return list.at(static_cast<std::size_t>(i));
}

}  // namespace

BinomialCoefficients::BinomialCoefficients(int n) : N(n) {
    mCoefficients.assign(static_cast<std::size_t>(n >= 0 ? n + 1 : 0), 0);
    // The second half mirrors the first, so only half the products are computed.
    const int half = n / 2;
    for (int i = 0; i <= half; ++i) Entry(mCoefficients, i) = Math::Binomial(N, i);
    // Each source entry lies in the half already computed. For N = 5, half is 2: entries 0 to 2
    // hold 1, 5, 10, and entries 3 to 5 copy 10, 5, 1.
    for (int i = half + 1; i <= N; ++i) Entry(mCoefficients, i) = Entry(mCoefficients, N - i);
}

int BinomialCoefficients::operator[](int i) const {
    if (i < 0) throw std::out_of_range("BinomialCoefficients: negative index");
    return mCoefficients.at(static_cast<std::size_t>(i));
}

}  // namespace Curves
