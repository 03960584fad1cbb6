/*
 * Finds the cell of an irregular Voronoi pattern that holds a point, with the cell's id, its site
 * and the distance to its border. Sites are hashed from grid coordinates and the seed, so nothing
 * is stored and equal inputs give equal cells.
 */
#include "Cells.h"

#include <cmath>

namespace pictures {

// The seed's high bits are folded into the 32 that are kept. Size and stretch must not be 0, since
// At divides by both.
Cells::Cells(uint64_t seed, float size, float jitter, float stretchY)
    : seed_(static_cast<uint32_t>(seed ^ (seed >> 29))), size_(size), jitter_(jitter), stretch_(stretchY) {}

uint32_t Cells::Id(int ix, int iy, uint32_t seed) {
    uint32_t h = seed ^ (static_cast<uint32_t>(ix) * 0x9E3779B1u) ^ (static_cast<uint32_t>(iy) * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// In the cells' own space (y divided by the stretch).
Vec2 Cells::Site(int ix, int iy) const {
    uint32_t h = Id(ix, iy, seed_);
    // The hash's low half moves x and its high half y. A jitter of 1 reaches the square's sides; 0
    // gives a regular grid.
    float jx = ((h & 0xFFFF) / 65535.0f - 0.5f) * jitter_;
    float jy = ((h >> 16) / 65535.0f - 0.5f) * jitter_;
    return {(ix + 0.5f + jx) * size_, (iy + 0.5f + jy) * size_};
}

CellHit Cells::At(float x, float y) const {
    y /= stretch_;
    int cx = static_cast<int>(std::floor(x / size_)), cy = static_cast<int>(std::floor(y / size_));
    float best = 1e30f;
    int bx = cx, by = cy;
    Vec2 bestSite{};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            Vec2 s = Site(cx + i, cy + j);
            float d = (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y);
            if (d < best) {
                best = d;
                bx = cx + i;
                by = cy + j;
                bestSite = s;
            }
        }
    // Distance to the border: the nearest bisector between this site and a neighbour.
    float edge = 1e30f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            if (i == 0 && j == 0) continue;
            Vec2 s = Site(bx + i, by + j);
            float dx = s.x - bestSite.x, dy = s.y - bestSite.y;
            float len = std::sqrt(dx * dx + dy * dy);
            // Coinciding sites have no bisector and would divide by zero.
            if (len < 1e-4f) continue;
            float mx = (s.x + bestSite.x) * 0.5f, my = (s.y + bestSite.y) * 0.5f;
            // With sites at x = 0 and 10 and the point at 3, the midpoint is 5 and the distance 2.
            float d = ((mx - x) * dx + (my - y) * dy) / len;
            if (d < edge) edge = d;
        }
    // Borders are measured in the cells' space; scale back roughly for stretched cells.
    return {Id(bx, by, seed_), {bestSite.x, bestSite.y * stretch_}, edge * std::sqrt(stretch_)};
}

}  // namespace pictures
