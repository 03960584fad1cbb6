#pragma once

namespace engine::ui {

// Something on a UI object that reports the sizes it wants to a layout group or a size fitter:
// images (their sprite's size), texts (their laid-out text), LayoutElement overrides and layout
// groups themselves (their children's needs). Any value below zero means "no opinion"; where
// several elements on one object have an opinion, the highest layoutPriority wins, and among
// equals the largest value.
//
// The layout pass asks in this order, children before parents: CalculateLayoutInputHorizontal,
// then the widths; the horizontal layout is then applied (so widths are final), then
// CalculateLayoutInputVertical and the heights (a wrapped text's height may depend on its width).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    // Hooks to compute and cache the values below before they are read in a pass.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine::ui
