/*
 * Computes a rectangle from anchors, pivot and size delta, and keeps the Transform's local
 * position in step with them. The anchored position is not stored: it is the local position minus
 * placedRef_, the reference point last placed against. Setters that move the reference point
 * therefore take the anchored position first and pass it to Reanchor, which stores the new point
 * and moves the object. A change of the parent's rectangle reaches the position through
 * RefreshFromParent.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderMath.h"

namespace engine::ui {

namespace {
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Rect RectTransform::parentRect() const { return parentRect_ ? parentRect_->rect() : Rect{}; }

Vector2 RectTransform::AnchorReference() const {
    Rect pr = parentRect();
    Vector2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    Vector2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    // For a parent spanning -100 to 100 with anchors at 0.25 and 0.75, lo is -50 and hi is 50; a
    // pivot of 0.5 puts the reference at 0.
    return LerpV(lo, hi, pivot_);
}

Rect RectTransform::rect() const {
    // A rectangle anchored at a point is its own size: no need to walk up the parents for it.
    const bool fixed = anchorMin_.x == anchorMax_.x && anchorMin_.y == anchorMax_.y;
    Rect pr = fixed ? Rect{} : parentRect();
    // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give a width of 180.
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = localPosition();
    return {lp.x - placedRef_.x, lp.y - placedRef_.y};
}

void RectTransform::Reanchor(Vector2 keepAnchored) {
    placedRef_ = AnchorReference();
    Vector3 lp = localPosition();
    SetLocalPosition({placedRef_.x + keepAnchored.x, placedRef_.y + keepAnchored.y, lp.z});
}

void RectTransform::SetAnchoredPosition(Vector2 v) { Reanchor(v); }

void RectTransform::SetAnchorMin(Vector2 v) {
    Vector2 keep = anchoredPosition();
    anchorMin_ = v;
    Reanchor(keep);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 keep = anchoredPosition();
    anchorMax_ = v;
    Reanchor(keep);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Vector2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Reanchor(keep);
}

void RectTransform::SetPivot(Vector2 v) {
    Vector2 keep = anchoredPosition();
    pivot_ = v;
    Reanchor(keep);
}

// The reference point does not depend on the object's own size, so nothing needs placing again
// here.
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

// Solves rect() for the size delta: a size of 150 with anchors 0 and 1 in a parent 200 wide needs
// -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = parentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Insets of 10 left and 30 right make the width 40 less than the parent's and, with the pivot
    // at 0.5, the anchored x -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // With the pivot at p the anchored position that leaves these insets is:
    Reanchor({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Affine2D m = localToWorld();
    float z = position().z;
    auto at = [&](float x, float y) {
        Vector2 p = m.Apply({x, y});
        return Vector3{p.x, p.y, z};
    };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::worldRect() const { return TransformRect(localToWorld(), rect()); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Testing in local space keeps this right for a rotated rectangle; points on the edges count
    // as inside.
    Vector2 local = worldToLocal().Apply(screenPoint);
    Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::RefreshFromParent() {
    Vector2 ref = AnchorReference();
    if (ref == placedRef_) return;
    // Must be read while placedRef_ still holds the old point, or the parent's change would leak
    // into the anchored position.
    Vector2 keep = anchoredPosition();
    placedRef_ = ref;
    Vector3 lp = localPosition();
    SetLocalPosition({ref.x + keep.x, ref.y + keep.y, lp.z});
}

void RectTransform::OnParentChanged() {
    parentRect_ = dynamic_cast<const RectTransform*>(parent());
    // Where SetParent left the object counts: the anchored position follows from it.
    placedRef_ = AnchorReference();
}

}  // namespace engine::ui
