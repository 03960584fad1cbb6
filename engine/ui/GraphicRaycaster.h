#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Canvas;

// Finds the graphics under a screen point.
//
// Every canvas that draws on its own (a root canvas, or a nested one that overrides sorting) is
// hit-tested, unless its object carries a GraphicRaycaster that is switched off: put one on a
// canvas and disable it to make that canvas ignore the pointer. A graphic is hit when it is
// enabled on an active object, has raycastTarget, its rectangle (and its own Raycast) contains the
// point, the point lies inside every RectMask2D and Mask above it, and its canvas groups block
// raycasts. Transparency does not matter: a clear graphic, or one under a group with alpha 0,
// still catches the pointer, so invisible hit areas work.
//
// The walk follows the canvas's own drawing order (depth first, parents before children, siblings
// in order) on the transforms as they are now, so it is right even before anything was drawn.
class GraphicRaycaster : public Behaviour {
public:
    // Appends the hits in `canvas`'s draw item, bottom first. With `within`, only graphics in that
    // object's tree count (the rest of the canvas neither hits nor hides them).
    static void Raycast(const Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& out,
                        const GameObject* within = nullptr);
    // Every canvas, top first (canvases by sorting layer and order, then drawing order inside).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint, const GameObject* within = nullptr);
    // Whether the pointer system looks at this canvas at all.
    static bool IsRaycastEnabled(const Canvas& canvas);
};

}  // namespace engine::ui
