#pragma once

#include <vector>

namespace Curves {

// The exponents of one Bernstein term: its value at s is (1 - s)^one_minus_t * s^t.
struct PolynomialPair {
    int t = 0;
    int one_minus_t = 0;

    float ValueAt(float s) const;
};

// The N + 1 exponent pairs of the order-N Bernstein basis; pair i is (t = i, one_minus_t = N - i).
class PolynomialCoefficients {
public:
    explicit PolynomialCoefficients(int n);

    int N = 0;
    std::vector<PolynomialPair> mPolynomialPairs;

    // Pair i; throws std::out_of_range outside 0..N.
    const PolynomialPair& operator[](int i) const;
    float ValueAt(int pos, float s) const;
};

}  // namespace Curves
