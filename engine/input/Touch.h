#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"

namespace engine {

// One finger on the screen, as seen in the current frame. Positions are screen pixels with the
// origin at the lower left.
struct Touch {
    long long fingerId = 0;
    Vector2 position{};
    // How far the finger moved since the previous frame (zero in a frame it did not move).
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    // 1 for a fresh touch, 2 for a quick second tap at the same place, and so on.
    int tapCount = 1;
};

}  // namespace engine
