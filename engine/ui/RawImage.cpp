/*
 * Draws a texture over the graphic's rectangle as a single quad and derives its preferred size
 * from the part of the texture shown. BuildDrawCommands skips empty or invisible rectangles, swaps
 * in a shaded texture if the material asks for one, then draws it directly or has UIMaskComposer
 * combine it with the mask first.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIMaskComposer.h"
#include "engine/ui/UIVisibility.h"

namespace engine::ui {

float RawImage::preferredWidth() const {
    // A negative uvRect size still gives a positive width: 256 texels at -0.5 prefer 128.
    return texture ? texture->width() * std::fabs(uvRect.width) : 0.f;
}
float RawImage::preferredHeight() const {
    return texture ? texture->height() * std::fabs(uvRect.height) : 0.f;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    // With both anchors at one point the parent's size drops out of rect(), so the size delta is
    // the full size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

void RawImage::BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Affine2D toDevice = context.worldToDevice * transform()->localToWorld();
    if (!IsVisibleInDevice(TransformRect(toDevice, r), context)) {
        composed_.reset();
        return;
    }
    std::shared_ptr<Texture2D> shown = texture;
    const ShaderKind shader = material ? material->shader() : ShaderKind::Default;
    if (shown && shader != ShaderKind::Default && context.render)
        shown = context.render->Shaded(shown, shader);

    // Lower-left origin to the top-left origin of draw commands.
    const Rect uv{uvRect.x, 1.f - uvRect.yMax(), uvRect.width, uvRect.height};
    UIMaskComposer::Shape shape;
    // The mask's own graphic takes the direct path, as do flipped or empty uv rectangles.
    if (shown && context.mask && context.mask->graphic() != this && uv.width > 0 && uv.height > 0 &&
        UIMaskComposer::ShapeOf(*context.mask, shape)) {
        Affine2D toMask = UIMaskComposer::RelativeTransform(*transform(), *context.mask->transform());
        const UIQuad quad = UIQuad::FromRect(r, uv);
        UIMaskComposer::Result res = UIMaskComposer::Shared().Compose(shown, quad, shape, toMask,
                                                                      PixelsPerTexel(toDevice, quad, *shown));
        // The draw command gets a raw pointer, so composed_ holds the texture until a later build
        // replaces it.
        composed_ = res.texture;
        if (res.texture) out.push_back(QuadFor(context, res.local, res.texture.get(), {0, 0, 1, 1}));
        return;
    }
    composed_.reset();
    out.push_back(QuadFor(context, r, shown.get(), uv));
}

}  // namespace engine::ui
