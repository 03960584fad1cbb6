/*
 * Re-anchors the rectangle itself first, because the pass re-anchors only what lies below its
 * root.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    rect.RefreshFromParent();
    RunLayoutPass(rect);
}

}  // namespace engine::ui
