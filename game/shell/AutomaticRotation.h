#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

// Turns an object steadily: every frame its local angles lose `AngleAndSpeed` degrees a second,
// so the default (0, 0, 300) spins it clockwise at 300 degrees a second (a loading spinner).
class AutomaticRotation : public engine::Behaviour {
public:
    engine::Vector3 AngleAndSpeed{0, 0, 300};
    // On the unscaled clock, for a spinner that must keep turning while the game's time is stopped.
    bool unscaledTime = false;

    void Update() override;
};
