/*
 * Gathers the children that take part in a group's layout and turns distances from the group's
 * top-left corner into anchored positions and size deltas. The horizontal calculation has to come
 * first in a pass, since it refills the child list. Totals are kept per axis, 0 for widths and 1
 * for heights, and the two child setters share the same pinning and pivot arithmetic.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRoles.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* LayoutGroup::rectTransform() const { return LayoutRoles::Of(*transform()).rectTransform; }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the early return, so no pointers from an earlier pass stay behind.
    rectChildren_.clear();
    RectTransform* self = rectTransform();
    if (!self) return;
    for (Transform* t : self->children()) {
        RectTransform* child = LayoutRoles::Of(*t).rectTransform;
        if (!child || !child->gameObject()->activeInHierarchy() || child->IsDestroying()) continue;
        if (LayoutElement::IsIgnored(*child->gameObject())) continue;
        rectChildren_.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives column 2, so
    // 1 across, and row 1, so 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* self = rectTransform();
    return GetStartOffset(axis, requiredSpaceWithoutPadding, self ? At(self->rect().size(), axis) : 0.f);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    // With 200 available, children of 100 and padding of 30, 10 of it on the left, 70 is spare;
    // centred, the block starts at 10 + 35 = 45. A negative surplus moves a centred block back
    // past the padding.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::PinToTopLeft(RectTransform& child) {
    constexpr Vector2 topLeft{0, 1};
    if (child.anchorMin() != topLeft || child.anchorMax() != topLeft) child.SetAnchors(topLeft, topLeft);
}

void LayoutGroup::PlaceAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
    // The pivot sits `size * pivot` in from the edge the position is measured from; y grows up,
    // so a distance down from the top edge is a negative anchored y.
    Vector2 ap = child.anchoredPosition();
    float want = axis == 0 ? pos + size * child.pivot().x * scaleFactor
                           : -pos - size * (1.f - child.pivot().y) * scaleFactor;
    if (At(ap, axis) == want) return;  // the pass re-anchors everything at its end anyway
    At(ap, axis) = want;
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) const {
    PinToTopLeft(child);
    Vector2 sd = child.sizeDelta();
    // Pinning comes first because the size delta equals the length only while both anchors share a
    // point.
    if (At(sd, axis) != size) {
        At(sd, axis) = size;
        child.SetSizeDelta(sd);
    }
    PlaceAlongAxis(child, axis, pos, size, scaleFactor);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) const {
    PinToTopLeft(child);
    PlaceAlongAxis(child, axis, pos, At(child.sizeDelta(), axis), scaleFactor);
}

}  // namespace engine::ui
