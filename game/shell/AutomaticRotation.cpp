/*
 * Subtracts a step scaled by the frame's length, so the default speed turns 6 degrees in a 0.02 s
 * frame.
 */
#include "game/shell/AutomaticRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void AutomaticRotation::Update() {
    const float dt = unscaledTime ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    transform()->SetLocalEulerAngles(transform()->localEulerAngles() - AngleAndSpeed * dt);
}
