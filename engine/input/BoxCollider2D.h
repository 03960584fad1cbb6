#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

// A rectangle in its object's local space that catches the pointer. It turns and scales with the
// transform. While enabled on an active object it takes part in Physics2D queries and in the
// collider pointer calls (OnMouseDown, OnMouseDrag, OnMouseUp) of its object's behaviours.
class BoxCollider2D : public Behaviour {
public:
    // Local units, centred on `offset`. Left at the default 1 × 1 with no offset, the box takes
    // the bounds of the object's renderer when it wakes, so a collider added to a sprite covers it.
    Vector2 size{1, 1};
    Vector2 offset{};

    // Whether the world point lies inside the box (edges included); false while disabled,
    // inactive, or squashed to nothing by a zero scale.
    bool OverlapPoint(Vector2 worldPoint) const;
    // The axis-aligned world rectangle around the turned box.
    Rect bounds() const;
    // Sets size and offset to the local bounds of the renderer on this object, if there is one.
    // Exact when the object is unturned or turned by quarter turns.
    void FitToRenderer();

    // Colliders in the order they were enabled (first enabled first).
    static const std::vector<BoxCollider2D*>& All();
    // Grows with each enabling; ties in draw order go to the later one.
    uint64_t enableSequence() const { return sequence_; }

    ~BoxCollider2D() override;
    void Awake() override;
    void OnEnable() final;
    void OnDisable() final;

private:
    void Unregister();
    uint64_t sequence_ = 0;
    bool registered_ = false;
};

}  // namespace engine
