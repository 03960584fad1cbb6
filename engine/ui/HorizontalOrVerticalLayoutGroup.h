#pragma once

#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

// A row or a column of children, `spacing` apart. Along the row, children get their minimum
// sizes when the room is short, their preferred sizes as the room grows, and then share what is
// left in proportion to their flexible sizes; across it, each child fills the room between the
// paddings as far as its sizes allow. With `childControlWidth`/`Height` off the group only
// positions a child and its own size stays; `childForceExpand...` gives every child a flexible
// size of at least 1, so the children spread over the whole room. `childScale...` counts a
// child's local scale in its size; `reverseArrangement` lays the children out last first.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    // Adds up the children's needs along `axis` into this group's own sizes.
    void CalcAlongAxis(int axis, bool isVertical);
    // Sizes and places the children along `axis`.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    LayoutSizes ChildSizes(size_t index, int axis, bool controlSize, bool forceExpand) const;
    // The children's own layout sizes, measured in CalcAlongAxis and used again when placing.
    std::vector<LayoutSizes> measured_[2];
};

}  // namespace engine::ui
