#pragma once

#include <cstdint>

// The life of a scene, from its open to its close.
enum class SceneState : std::int32_t {
    Opening = 0,  // the open effect runs
    Opened = 1,   // open and interactive
    Hiding = 2,   // a popup opened above it; the hide effect runs
    Hided = 3,    // hidden under a popup
    Showing = 4,  // the popup above it closed; the show effect runs
    Showed = 5,   // shown again after a popup closed
    Closing = 6,  // the close effect runs
    Closed = 7,   // closed (its object is destroyed by the effect)
    Completed = 8,
};

const char* ToString(SceneState state);
