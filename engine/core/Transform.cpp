/*
 * Works out an object's place in the world from its local values by climbing the parent chain on
 * each call; no world value is stored, so a change to a parent shows at once in its children. The
 * world setters go the other way and turn a world value into the local one that produces it under
 * the current parent. SetParent uses both directions: it reads world values before relinking and
 * writes them back afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform::~Transform() = default;

Affine2D Transform::localToWorld() const {
    Affine2D local = Affine2D::TRS({localPosition_.x, localPosition_.y}, localRotation_,
                                   {localScale_.x, localScale_.y});
    return parent_ ? parent_->localToWorld() * local : local;
}

Vector3 Transform::position() const {
    Vector2 p = parent_ ? parent_->localToWorld().Apply({localPosition_.x, localPosition_.y})
                        : Vector2{localPosition_.x, localPosition_.y};
    float z = localPosition_.z;
    // Climbs from the parent outwards, the z counterpart of the matrix product used for x and y:
    // local z 3 under a parent at z 10 with z scale 2 gives 16.
    for (const Transform* t = parent_; t; t = t->parent_) z = t->localPosition_.z + z * t->localScale_.z;
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vector2 local = parent_->worldToLocal().Apply({p.x, p.y});
    float parentZ = parent_->position().z;
    float sz = parent_->lossyScale().z;
    // Undoes the climb in position(): world z 16 under a parent at z 10 and scale 2 stores 3. A
    // zero scale has no inverse, so z falls back to 0.
    localPosition_ = {local.x, local.y, sz != 0 ? (p.z - parentZ) / sz : 0.f};
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return r;
}

// Under a parent turned 30 degrees, asking for 90 stores 60. The angle is not wrapped.
void Transform::SetRotation(float degrees) { localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.f); }

// Multiplies the scales axis by axis and leaves rotation out, so under a rotated parent with
// uneven scale it is an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector2 w = localToWorld().Apply({p.x, p.y});
    return {w.x, w.y, position().z + p.z * lossyScale().z};
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector2 l = worldToLocal().Apply({p.x, p.y});
    float sz = lossyScale().z;
    return {l.x, l.y, sz != 0 ? (p.z - position().z) / sz : 0.f};
}

// Uses rotation alone, with no offset or scale, so the vector keeps its length, and z passes
// through.
Vector3 Transform::TransformDirection(Vector3 v) const {
    Vector2 d = Affine2D::TRS({}, rotation(), {1, 1}).ApplyVector({v.x, v.y});
    return {d.x, d.y, v.z};
}

Vector3 Transform::InverseTransformDirection(Vector3 v) const {
    Vector2 d = Affine2D::TRS({}, -rotation(), {1, 1}).ApplyVector({v.x, v.y});
    return {d.x, d.y, v.z};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        // A search that finds nothing ends at end(), which gives the list's size, not -1.
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    auto& roots = gameObject()->world()->roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

// A child is in its parent's list once. Pools and lists add at the end and take back what they
// added last, so the search starts there: a pool of hundreds of copies is not walked each time.
bool Transform::DetachFrom(std::vector<Transform*>& list) {
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it == list.rend()) return false;
    // A reverse iterator's base() points one element past it, so it is advanced first to erase the
    // element that was found.
    list.erase(std::next(it).base());
    return true;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order; nothing in the game reorders roots
    auto& list = parent_->children_;
    if (!DetachFrom(list)) return;
    // Clamped after the removal, when the list is one shorter. With three children
    // SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this object, so a transform counts as its own child; SetParent relies on that to
    // refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Takes the first child that matches at each level. An empty path returns this transform, and a
// trailing slash is ignored, so "a/" finds the same child as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs a copy.
    auto copy = children_;
    for (auto* c : copy) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle

    Vector3 worldPos{}, worldScale{};
    float worldRot = 0;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    World* world = gameObject()->world();
    if (parent_) {
        DetachFrom(parent_->children_);
    } else if (world) {
        world->RemoveRoot(gameObject());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (world) {
        world->AddRoot(gameObject());
    }

    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Dividing by the new parent's scale keeps the world scale: 2 under a parent of 4 becomes
        // 0.5. An axis the parent flattens to 0 is stored as 0.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                       ps.z != 0 ? worldScale.z / ps.z : 0.f};
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // Called after the link and local values are final, so overrides see the new parent.
    OnParentChanged();
    gameObject()->RefreshActive();
}

}  // namespace engine
