#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

// Keeps a strip at the bottom of other rectangles free for its object while the object is shown:
// on enabling, each of `yielding` raises its bottom edge by `height`; on disabling, it gets the room
// back. For a passing notice (the loading pill) that must not sit on the lists under it.
class ReservedStrip : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::RectTransform>> yielding;
    float height = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Shift(float by);
    // The room currently taken, so a change of `height` while shown gives back what was taken.
    float taken_ = 0;
};
