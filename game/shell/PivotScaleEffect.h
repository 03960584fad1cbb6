#pragma once

#include "engine/core/Vector3.h"
#include "game/shell/ScaleEffect.h"

// The pop of ScaleEffect, but closing into a point of the screen (the button that opened the
// scene, say): a small swell, then shrinking while flying to `pivotPosition`. Not tagged.
class PivotScaleEffect : public ScaleEffect {
public:
    explicit PivotScaleEffect(engine::Vector3 pivot) : ScaleEffect(false, 0.3f), pivotPosition(pivot) {}

    // World position the scene shrinks into.
    engine::Vector3 pivotPosition;

    void Closed(BaseScene* scene, Callback callback) override;
};
