#pragma once

namespace engine::ui {

// Something that sets rectangles during the layout pass: layout groups drive their children,
// size fitters their own object. The pass calls SetLayoutHorizontal on every controller, parents
// first, then (after the heights have been measured) SetLayoutVertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers of their own rectangle run before the others on the same object, so a group
    // places its children inside the size its fitter has just given it.
    virtual bool controlsSelf() const { return false; }
};

}  // namespace engine::ui
