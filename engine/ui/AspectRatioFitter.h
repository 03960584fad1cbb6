#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine::ui {

// Keeps its own object at a width : height ratio: one side follows the other, or the object
// fits inside (FitInParent) or covers (EnvelopeParent) its parent's rectangle, centred on it.
class AspectRatioFitter : public Behaviour, public ILayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.f;  // width / height

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }
    bool controlsSelf() const override { return true; }

private:
    void UpdateRect();
};

}  // namespace engine::ui
