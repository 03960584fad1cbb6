/*
 * Finds the upright box around a rectangle after an affine map.
 */
#pragma once

#include <algorithm>

#include "engine/core/Affine2D.h"
#include "engine/core/Rect.h"

namespace engine {

// The axis-aligned bounds of a rectangle after an affine map.
inline Rect TransformRect(const Affine2D& m, const Rect& r) {
    // After a turn any corner can be the outermost, so all four are mapped: a unit square turned
    // 45 degrees gives a box about 1.41 wide.
    Vector2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMax(), r.yMax()}),
                    m.Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
