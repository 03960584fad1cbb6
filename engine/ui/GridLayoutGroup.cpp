/*
 * Measures and places children in a grid of equal cells. The horizontal input step reports widths
 * from the column count, and the horizontal layout step gives children their size. The vertical
 * input step then derives the rows, for a flexible grid from the group's current width, so that
 * width must be final by then. SetLayoutVertical works out the cell counts afresh and sets
 * positions on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Low bound first, as the grid formulas expect when the bounds cross.
int ClampLowFirst(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

int GridLayoutGroup::CellsThatFit(int axis) const {
    float cell = At(cellSize, axis), gap = At(spacing, axis);
    // Cells that take no room would make the division below meaningless, so the count is
    // unlimited; placement later caps it at the number of children.
    if (cell + gap <= 0) return INT_MAX;
    RectTransform* self = rectTransform();
    float room = self ? At(self->rect().size(), axis) : 0.f;
    float inner = room - (axis == 0 ? padding.horizontal() : padding.vertical());
    // The small allowance keeps a row that fits exactly from losing its last cell to rounding.
    float fit = std::floor((inner + gap + 0.001f) / (cell + gap));
    // The comparison comes before the cast because a float beyond the int range cannot be
    // converted. A group too narrow for one cell still gets one.
    return fit >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixedCount();
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns. The 0.001 keeps an exact 6 / 3 at 2 if
        // the division lands slightly high.
        minColumns = preferredColumns = CeilToInt(static_cast<float>(count()) / fixedCount() - 0.001f);
    } else {
        minColumns = 1;
        // Prefers a roughly square block: 10 children ask for 4 columns.
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count())));
    }
    // One spacing is taken off in advance, because each column below is counted with a gap and the
    // last has none.
    float base = padding.horizontal() - spacing.x;
    SetLayoutInputForAxis(base + (cellSize.x + spacing.x) * minColumns,
                          base + (cellSize.x + spacing.x) * preferredColumns, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilToInt(static_cast<float>(count()) / fixedCount() - 0.001f);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = fixedCount();
    } else {
        // Uses the width the group has now: 10 children with room for 3 columns make 4 rows.
        int columns = CellsThatFit(0);
        minRows = CeilToInt(static_cast<float>(count()) / static_cast<float>(columns));
    }
    float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Sizes first; positions need both axes and come with the vertical step.
    for (RectTransform* child : rectChildren_) {
        constexpr Vector2 topLeft{0, 1};
        // Setters are called just for values that differ, so a settled grid causes no changes
        // here.
        if (child->anchorMin() != topLeft || child->anchorMax() != topLeft) child->SetAnchors(topLeft, topLeft);
        if (child->sizeDelta() != cellSize) child->SetSizeDelta(cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    int n = count();
    // From here n is at least 1, which keeps the upper bounds of the clamps below at 1 or more.
    if (n == 0) return;
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = fixedCount();
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = fixedCount();
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = CellsThatFit(0);
        cellCountY = CellsThatFit(1);
    }

    // Relies on the order of Corner: the low bit means right and the high bit means lower, so
    // LowerRight (3) gives 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The block shrinks to the cells in use, so that alignment works on what is visible. With
        // room for 8 columns and 5 children, actualX is 5 and actualY is 1.
        actualX = ClampLowFirst(cellCountX, 1, n);
        actualY = ClampLowFirst(cellCountY, 1, CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = ClampLowFirst(cellCountY, 1, n);
        actualX = ClampLowFirst(cellCountX, 1, CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }

    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors the index for a right-hand start: with 3 columns, child 0 goes to column 2, and
        // a short last row leaves its gap on the left.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *rectChildren_[i];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine::ui
