#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Lays its children out in a grid of equal cells, `spacing` apart. The cells fill rows
// (startAxis Horizontal) or columns (Vertical) from `startCorner`; as many fit on a line as the
// group's width (or height) allows, unless `constraint` fixes the number of columns or rows. The
// block of cells is placed in the room inside the padding by `childAlignment`. Every child is
// given the cell size; the group asks for the height (or width) its rows (or columns) take.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // read as at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

private:
    int count() const { return static_cast<int>(rectChildren_.size()); }
    int fixedCount() const { return constraintCount < 1 ? 1 : constraintCount; }
    // How many cells fit side by side along `axis` in this group's rectangle.
    int CellsThatFit(int axis) const;
};

}  // namespace engine::ui
