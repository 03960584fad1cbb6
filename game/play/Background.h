#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

// A world-space backdrop the player can drag around: pressed, it remembers where the main camera
// sits relative to the pointer; dragged, it follows the pointer by that offset. Presses and drags
// over the user interface are left alone. It needs a collider to get the pointer and adds a
// BoxCollider2D (sized to its renderer) when its object has none.
class Background : public engine::Behaviour {
public:
    engine::Vector3 offset;

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override {}
};
