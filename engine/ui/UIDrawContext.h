#pragma once

#include <optional>

#include "engine/core/Affine2D.h"
#include "engine/core/Rect.h"

namespace engine {
class RenderContext;
}

namespace engine::ui {

class Mask;

// What a graphic needs to turn itself into device quads while its canvas is being drawn.
struct UIDrawContext {
    Affine2D worldToDevice;           // screen pixels (lower-left origin) to device pixels
    float alpha = 1.f;                // the product of the enclosing canvas groups
    std::optional<Rect> clip;         // in screen pixels: from RectMask2D (and Masks, as a bound)
    const Mask* mask = nullptr;       // the innermost alpha mask above, if any
    RenderContext* render = nullptr;  // caches for compositions
    int screenHeight = 0;
};

}  // namespace engine::ui
