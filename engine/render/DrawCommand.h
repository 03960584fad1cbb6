#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

class Texture2D;

// One textured quad for the device, in screen pixels (origin top-left, y down).
// Corners in order: top-left, top-right, bottom-right, bottom-left of the texture region.
// `uv` gives the texture coordinates of the same corners (0..1, origin top-left).
// With no texture the quad is filled with `color`.
struct DrawCommand {
    const Texture2D* texture = nullptr;
    std::array<Vector2, 4> corners{};
    std::array<Vector2, 4> uv{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    Color color = Color::white();
    // Optional clip rectangle in screen pixels (x, y top-left, w, h); w <= 0 means none.
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    // Optional mask, texel for texel: the texture texel (x, y) (whole texels, top-left origin, as
    // `uv` gives them) takes its alpha times that of mask texel (x + maskX, y + maskY). The region
    // may then reach past the texture's edges: texels outside it are clear. The device makes the
    // cut at the size it shows at; nothing of it is kept in a texture of its own.
    const Texture2D* mask = nullptr;
    int maskX = 0, maskY = 0;
};

}  // namespace engine
