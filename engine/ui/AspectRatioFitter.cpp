/*
 * Gives the object a size whose width / height is aspectRatio, either by deriving one side from
 * the other or by stretching it over its parent and correcting one axis.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void AspectRatioFitter::UpdateRect() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    // A ratio of zero or less would divide by zero or give negative sizes.
    if (!rect || aspectRatio <= 0) return;
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            Vector2 parent = rect->parentRect().size();
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetAnchoredPosition({0, 0});
            // Stretched anchors: the size delta is how much the object differs from its parent.
            bool parentWider = parent.y * aspectRatio < parent.x;
            // For a 200 x 100 parent and ratio 1, parentWider is true. FitInParent takes the
            // second branch: 100 * 1 - 200 = -100, leaving 100 x 100. EnvelopeParent takes the
            // first: 200 / 1 - 100 = 100, giving 200 x 200.
            if (parentWider != (aspectMode == AspectMode::FitInParent))
                rect->SetSizeDelta({0, parent.x / aspectRatio - parent.y});
            else
                rect->SetSizeDelta({parent.y * aspectRatio - parent.x, 0});
            return;
        }
    }
}

}  // namespace engine::ui
