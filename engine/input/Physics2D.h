#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class BoxCollider2D;

// Point queries against the enabled colliders on active objects. "Topmost" follows what the
// player sees: the collider whose object's renderer is drawn last (sorting layer, then order in
// layer, then depth); colliders with no renderer on their object count as drawn lowest, the most
// recently enabled first.
class Physics2D {
public:
    static BoxCollider2D* OverlapPoint(Vector2 worldPoint);
    // Every collider at the point, topmost first.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 worldPoint);
};

}  // namespace engine
