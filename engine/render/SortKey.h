#pragma once

#include <cstdint>
#include <tuple>

namespace engine {

// Where something sits in the draw order: by sorting layer, then order in layer, then depth
// (farther first: a larger z is drawn earlier), then by when it was registered.
struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    uint64_t sequence = 0;

    // True when `a` is drawn before (under) `b`.
    friend bool operator<(const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    }
};

}  // namespace engine
