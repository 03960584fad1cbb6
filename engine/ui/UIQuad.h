#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

// One piece of a graphic's geometry in its local units: corners top-left, top-right,
// bottom-right, bottom-left, with texture coordinates (0..1, top-left origin) for each. Most are
// axis-aligned rectangles; a radial fill makes triangles (the last two corners equal).
struct UIQuad {
    std::array<Vector2, 4> pos{};
    std::array<Vector2, 4> uv{};

    // An axis-aligned rectangle of local space showing an axis-aligned region of the texture.
    static UIQuad FromRect(Rect local, Rect uvTopLeft) {
        UIQuad q;
        q.pos = {Vector2{local.xMin(), local.yMax()}, Vector2{local.xMax(), local.yMax()},
                 Vector2{local.xMax(), local.yMin()}, Vector2{local.xMin(), local.yMin()}};
        q.uv = {Vector2{uvTopLeft.xMin(), uvTopLeft.yMin()}, Vector2{uvTopLeft.xMax(), uvTopLeft.yMin()},
                Vector2{uvTopLeft.xMax(), uvTopLeft.yMax()}, Vector2{uvTopLeft.xMin(), uvTopLeft.yMax()}};
        return q;
    }

    bool isRect() const {
        return pos[0].y == pos[1].y && pos[1].x == pos[2].x && pos[2].y == pos[3].y && pos[3].x == pos[0].x &&
               uv[0].y == uv[1].y && uv[1].x == uv[2].x && uv[2].y == uv[3].y && uv[3].x == uv[0].x;
    }
    // Valid when isRect().
    Rect localRect() const { return {pos[3].x, pos[3].y, pos[1].x - pos[3].x, pos[1].y - pos[3].y}; }
    Rect uvRect() const { return {uv[0].x, uv[0].y, uv[2].x - uv[0].x, uv[2].y - uv[0].y}; }
};

}  // namespace engine::ui
