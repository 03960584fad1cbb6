/*
 * Recomputes the size of a tile's picture on every late update, so a sprite that arrives late or a
 * frame that changes shape is picked up, and leaves the picture alone until both have a usable
 * size.
 */
#include "game/home/PictureFit.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/home/ImageView.h"

namespace ui = engine::ui;

void PictureFit::LateUpdate() {
    const ImageView* tile = view.Get();
    ui::Image* image = tile ? tile->img.Get() : nullptr;
    if (!image || !image->sprite) return;
    ui::RectTransform* rt = image->rectTransform();
    const auto* frame = rt ? dynamic_cast<const ui::RectTransform*>(rt->parent()) : nullptr;
    if (!frame) return;
    const engine::Rect pixels = image->sprite->rect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    engine::Vector2 size{pixels.width, pixels.height};
    if (!tile->nativeSize) {
        const engine::Rect room = frame->rect();
        if (room.width <= 0 || room.height <= 0) return;
        const float aspect = pixels.width / pixels.height;
        // The larger fit is taken, so no gap is left. A 200x200 picture in a 300x100 frame
        // compares 3 with 1 and becomes 300x300; a 200x100 picture in a 100x100 frame compares 1
        // with 2 and becomes 200x100.
        size = room.width / room.height > aspect ? engine::Vector2{room.width, room.width / aspect}
                                                 : engine::Vector2{room.height * aspect, room.height};
    }
    // With both anchors on one point, sizeDelta is the picture's full size and not a difference
    // from the frame's.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
}
