#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine::ui {

class RectTransform;

// Sizes its own object to what the object's layout elements ask for: the usual content of a
// scroll view, a VerticalLayoutGroup plus a fitter at PreferredSize, grows with its entries. The
// size is set with the current anchors, around the pivot (a content pivoted at its top grows
// downwards).
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }
    bool controlsSelf() const override { return true; }

private:
    void FitAlongAxis(int axis);
};

}  // namespace engine::ui
