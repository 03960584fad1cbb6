#pragma once

#include <vector>

namespace Curves {

// C(N, i) for i = 0..N, computed once for a curve of order N.
class BinomialCoefficients {
public:
    // Throws std::out_of_range for a negative order.
    explicit BinomialCoefficients(int n);

    std::vector<int> mCoefficients;
    int N = 0;

    // C(N, i); throws std::out_of_range outside 0..N.
    int operator[](int i) const;
    int Size() const { return N + 1; }
};

}  // namespace Curves
