#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

// The base of the groups that place their children. A group lays out its active children in
// sibling order, leaving out those whose LayoutElement says ignoreLayout; it pins each child's
// anchors to its own top-left corner and sets the child's anchored position (and usually its
// size) from the top-left of its rectangle, inside `padding`. What room is left over is shared
// out by `childAlignment`. A group is a layout element too: it asks for what its children need,
// so groups nest.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;

    // Gathers the children; subclasses then add up their needs.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

protected:
    static float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

    // 0, 0.5 or 1: how far into the spare room along `axis` childAlignment puts the children.
    float GetAlignmentOnAxis(int axis) const;
    // Where along `axis` a block of children of this size starts, measured from the top-left
    // (padding included), so that the alignment holds.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The same in a room of `available` along the axis (this group's size, when known).
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;

    // Puts a child `pos` in from this group's left edge (axis 0) or top edge (axis 1), `size` long.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor = 1.f) const;
    // The same, keeping the child's own size.
    void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.f) const;

    // The children taking part, in layout order: gathered at the start of each pass and only
    // good until its end (a child may be destroyed between frames).
    std::vector<RectTransform*> rectChildren_;

private:
    static void PinToTopLeft(RectTransform& child);
    static void PlaceAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace engine::ui
