/*
 * Turns a graphic's colour, material and transform into a device-space quad, and hit-tests its
 * rectangle. QuadFor asks DrawColor for the colour, which multiplies color, tint and material and
 * then fades the alpha by the context's.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Color Graphic::DrawColor(const UIDrawContext& context) const {
    Color c = color * tint;
    if (material) c = c * material->color;
    c.a *= context.alpha;
    return c;
}

// Corners run top left, top right, bottom right, bottom left with local y up; the uv list follows
// the same order with v growing downwards, so reorder both or neither.
DrawCommand Graphic::QuadFor(const UIDrawContext& context, Rect local, const Texture2D* texture, Rect uv) const {
    Affine2D m = context.worldToDevice * transform()->localToWorld();
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.corners = {m.Apply({local.xMin(), local.yMax()}), m.Apply({local.xMax(), local.yMax()}),
                   m.Apply({local.xMax(), local.yMin()}), m.Apply({local.xMin(), local.yMin()})};
    cmd.uv = {Vector2{uv.xMin(), uv.yMin()}, Vector2{uv.xMax(), uv.yMin()}, Vector2{uv.xMax(), uv.yMax()},
              Vector2{uv.xMin(), uv.yMax()}};
    cmd.color = DrawColor(context);
    if (context.clip) {
        // Device space: y flipped.
        const Rect& c = *context.clip;
        cmd.clipX = c.x;
        // With a screen 600 high, a clip at y 100 and 200 high gets clipY 600 - 300 = 300.
        cmd.clipY = static_cast<float>(context.screenHeight) - c.yMax();
        cmd.clipW = c.width;
        cmd.clipH = c.height;
    }
    return cmd;
}

}  // namespace engine::ui
