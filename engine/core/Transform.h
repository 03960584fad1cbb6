#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

// Position, z rotation (degrees) and scale of an object relative to its parent, and the ordered
// list of its children. The sibling index is meaningful: it is layout order and draw order.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return {0, 0, Mathf::Repeat360(localRotation_)}; }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = e.z; }

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 eulerAngles() const { return {0, 0, Mathf::Repeat360(rotation())}; }
    void SetEulerAngles(Vector3 e) { SetRotation(e.z); }
    Vector3 lossyScale() const;

    Affine2D localToWorld() const;
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 v) const;
    Vector3 InverseTransformDirection(Vector3 v) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(float degrees) { localRotation_ += degrees; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

protected:
    // After the parent changed (and on creation under a parent): UI transforms re-anchor here.
    virtual void OnParentChanged() {}

private:
    bool DetachFrom(std::vector<Transform*>& list);
    friend class GameObject;
    friend class World;

    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
