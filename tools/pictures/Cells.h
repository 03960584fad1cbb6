#pragma once

#include <cstdint>

#include "Canvas.h"

namespace pictures {

// Which cell of a jittered Voronoi pattern a point falls in, and how far it is from the cell's edge.
struct CellHit {
    uint32_t id;  // stable per cell, for picking its colour
    Vec2 site;    // the cell's centre
    float edge;   // distance to the nearest border, in pixels
};

// Voronoi cells around one jittered point per grid square: tiles, glass panes, fields.
class Cells {
public:
    // size: grid square in pixels; jitter 0 (a regular grid) .. 1 (fully random); stretchY > 1
    // flattens the cells (perspective).
    Cells(uint64_t seed, float size, float jitter, float stretchY = 1.0f);

    CellHit At(float x, float y) const;
    Vec2 Site(int ix, int iy) const;
    static uint32_t Id(int ix, int iy, uint32_t seed);

private:
    uint32_t seed_;
    float size_, jitter_, stretch_;
};

}  // namespace pictures
