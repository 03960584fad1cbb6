#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// A Transform with a rectangle, placed against its parent's rectangle by anchors.
//
// The pivot sits at anchorReference() + anchoredPosition, where the reference point is the point
// between the anchors chosen by the pivot; the size is the anchors' span plus sizeDelta. Under a
// screen-space canvas, world positions are screen pixels (origin lower left).
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;

    // Each setter keeps the anchored position, as editing a layout by hand would.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // Makes the size along an axis `size`, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent with these insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Own rectangle in local units, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle (empty when the parent has none).
    Rect parentRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The world-space bounds (screen pixels under a screen-space canvas).
    Rect worldRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // Re-anchors after the parent's rectangle changed, keeping the anchored position. The layout
    // pass calls it parents first.
    void RefreshFromParent();

protected:
    void OnParentChanged() override;

private:
    Vector2 AnchorReference() const;
    void Reanchor(Vector2 keepAnchored);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The reference point localPosition was last placed against.
    Vector2 placedRef_{};
    // The parent as a RectTransform (null when it is none), kept when the parent changes: the
    // layout pass asks for rectangles thousands of times a frame.
    const RectTransform* parentRect_ = nullptr;
};

}  // namespace engine::ui
