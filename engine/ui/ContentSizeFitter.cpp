/*
 * Resizes an object along one axis to the minimum or preferred size that LayoutUtility reports for
 * it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::FitAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    float now = axis == 0 ? rect->rect().width : rect->rect().height;
    // A size that already fits is not set again, so a settled layout causes no further change.
    if (now != size) rect->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine::ui
