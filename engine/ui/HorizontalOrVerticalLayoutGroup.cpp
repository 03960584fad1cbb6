/*
 * Lays children out in one row or column. CalcAlongAxis measures each child on an axis, keeps the
 * results in measured_ and reports the group's totals; SetChildrenAlongAxis later reads both to
 * size and place the children. For each axis the measuring must therefore come first, with the
 * same children in the same order. Both treat the axis as either the one the children follow,
 * where sizes add up, or the one across it, where each child stands alone.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Low bound first, as the layout formulas expect when the bounds cross.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

// A child the group does not control counts with its present size as both minimum and preferred,
// so it neither shrinks nor grows. forceExpand still gives it a flexible share, which widens its
// cell and not the child.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(size_t index, int axis, bool controlSize,
                                                         bool forceExpand) const {
    LayoutSizes s;
    if (!controlSize) {
        s.min = At(rectChildren_[index]->sizeDelta(), axis);
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        s = measured_[axis][index];
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    std::vector<LayoutSizes>& measured = measured_[axis];
    measured.clear();
    // Entries match rectChildren_ by index, which ChildSizes depends on.
    for (RectTransform* child : rectChildren_) measured.push_back(LayoutUtility::GetSizes(*child, axis));

    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // False when `axis` is the direction the children follow: a row on axis 0 (false ^ false) or a
    // column on axis 1 (true ^ true). The mixed cases are the cross axis.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        LayoutSizes s = ChildSizes(i, axis, controlSize, forceExpand);
        if (useScale) {
            float scale = axis == 0 ? rectChildren_[i]->localScale().x : rectChildren_[i]->localScale().y;
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (alongOtherAxis) {
            // Across the line the neediest child decides the group's size.
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            // Two children with minimums 50 and 30, spacing 10 and padding 20 add up to 20 + 60 +
            // 40 = 120; the spacing after the last child comes off below, leaving 110.
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may report a minimum above its preferred size; the group's preferred total must not
    // fall below its minimum, or the interpolation when placing would run backwards.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    // If children were added or removed since this axis was measured, the indexes no longer match,
    // so nothing is placed.
    if (!self || measured_[axis].size() != rectChildren_.size()) return;
    float size = At(self->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    size_t count = rectChildren_.size();
    auto scaleOf = [&](const RectTransform& c) {
        return useScale ? (axis == 0 ? c.localScale().x : c.localScale().y) : 1.f;
    };

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (size_t n = 0; n < count; ++n) {
            size_t i = reverseArrangement ? count - 1 - n : n;
            RectTransform& child = *rectChildren_[i];
            LayoutSizes s = ChildSizes(i, axis, controlSize, forceExpand);
            float scale = scaleOf(child);
            // The child fills the inner room but stops at its preferred size unless it is
            // flexible. With 180 inside, a minimum of 50 and a preferred 100, it gets 100, or 180
            // when flexible. If the room is below the minimum, the minimum wins and the child
            // overflows.
            float required = ClampLowFirst(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required * scale, size);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // An uncontrolled child keeps its size and is aligned inside its cell: a child of
                // 100 in a cell of 180 with alignment 0.5 moves by 40.
                float offsetInCell = (required - At(child.sizeDelta(), axis)) * alignment;
                SetChildPositionAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    // Room beyond the preferred total goes to flexible children: at size 400 with 300 preferred
    // and a flexible total of 2, each flexible unit is worth 50. If no child is flexible, the
    // whole line is shifted as a block by the alignment instead.
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? padding.horizontal() : padding.vertical()), size);
        else if (totalFlexible > 0)
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Between the minimum and the preferred total, every child sits the same fraction of the way.
    float minMaxLerp = 0;
    // At size 150 between totals of 100 and 200 this is 0.5. Equal totals skip the division by
    // zero, and the clamp keeps children at their minimums when the room is shorter still.
    if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));

    for (size_t n = 0; n < count; ++n) {
        size_t i = reverseArrangement ? count - 1 - n : n;
        RectTransform& child = *rectChildren_[i];
        LayoutSizes s = ChildSizes(i, axis, controlSize, forceExpand);
        float scale = scaleOf(child);
        // The two extra terms do not compete: a surplus exists just when size exceeds the
        // preferred total, and the fraction no longer holds children below their preferred sizes
        // then.
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - At(child.sizeDelta(), axis)) * alignment;
            SetChildPositionAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size, since that is the room the child takes on the line, while
        // childSize itself is unscaled.
        pos += childSize * scale + spacing;
    }
}

}  // namespace engine::ui
