#pragma once

#include "engine/core/Behaviour.h"

// Keeps an object circling round its parent's origin on an ellipse `wid` by `hei` (local units),
// `speed` radians a second: clockwise for `dicrection` -1, anticlockwise for 1. Put it on a child
// placed where the orbit's centre should be; it owns the child's local position.
class MoveCircle : public engine::Behaviour {
public:
    // The angle travelled so far, in radians before the direction is applied.
    float timeCounter = 0;
    float dicrection = -1;
    float speed = 3;
    float wid = 30;
    float hei = 30;

    void Update() override;
};
