/*
 * Tests points against a rectangle held in an object's local space and keeps a process-wide list
 * of the enabled boxes. World points go through the inverse of the transform, while bounds and
 * fitting push corners through a matrix and take the extremes. OnEnable adds a box to the list;
 * OnDisable and the destructor both take it out.
 */
#include "engine/input/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::vector<BoxCollider2D*>& Registry() {
    static std::vector<BoxCollider2D*> all;
    return all;
}
uint64_t nextSequence = 0;

// All four corners count, since a turn can make any of them the extreme: a 2 × 2 square turned 45
// degrees gets a rectangle about 2.83 wide.
Rect BoundsOf(const Affine2D& m, Vector2 lo, Vector2 hi) {
    Vector2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!isActiveAndEnabled()) return false;
    Affine2D toWorld = transform()->localToWorld();
    // A zero scale has no inverse; such a box covers nothing.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return false;
    Vector2 local = toWorld.Inverse().Apply(worldPoint) - offset;
    return std::fabs(local.x) <= std::fabs(size.x) * 0.5f && std::fabs(local.y) <= std::fabs(size.y) * 0.5f;
}

Rect BoxCollider2D::bounds() const {
    Vector2 half = size * 0.5f;
    return BoundsOf(transform()->localToWorld(), offset - half, offset + half);
}

void BoxCollider2D::FitToRenderer() {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    Rect world = renderer->worldBounds();
    if (world.width <= 0 || world.height <= 0) return;
    Rect local =
        BoundsOf(transform()->worldToLocal(), {world.xMin(), world.yMin()}, {world.xMax(), world.yMax()});
    if (local.width <= 0 || local.height <= 0) return;
    size = local.size();
    offset = local.center();
}

void BoxCollider2D::Awake() {
    // The default values are read as "not set", so a deliberate 1 × 1 box with no offset is
    // refitted too when its renderer has an area.
    if (size == Vector2{1, 1} && offset == Vector2{}) FitToRenderer();
}

const std::vector<BoxCollider2D*>& BoxCollider2D::All() {
    return Registry();
}

void BoxCollider2D::OnEnable() {
    if (registered_) return;
    registered_ = true;
    sequence_ = ++nextSequence;
    Registry().push_back(this);
}

void BoxCollider2D::OnDisable() {
    Unregister();
}

BoxCollider2D::~BoxCollider2D() {
    Unregister();
}

void BoxCollider2D::Unregister() {
    // The flag makes a second call do nothing, so the destructor can follow OnDisable.
    if (!registered_) return;
    registered_ = false;
    std::erase(Registry(), this);
}

}  // namespace engine
