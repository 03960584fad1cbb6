#pragma once

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/classic/SplitImage.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
}  // namespace engine

// A piece's column and row.
struct TileIndex {
    int x = 0;
    int y = 0;
    bool operator==(const TileIndex&) const = default;
};

// One piece of the classic cut mode: dragged freely by its collider, it snaps onto its place when
// let go closer than 20 units to it. It casts a shadow: a sibling object named "Shadow" showing
// the piece's sprite with the shadow material, one sorting order below it, following it (and
// hidden while the piece lies on its place).
class SplitTile : public engine::Behaviour {
public:
    static constexpr float kSnapDistance = 20.f;

    // The piece's column and row.
    TileIndex mIndex;
    // The sides' shapes: 0 top, 1 right, 2 bottom, 3 left.
    std::array<SplitImage::Direction, 4> mDirections{SplitImage::Direction::NONE, SplitImage::Direction::NONE,
                                                     SplitImage::Direction::NONE,
                                                     SplitImage::Direction::NONE};
    // From the pointer to the piece while it is held.
    engine::Vector3 offset;
    engine::Vector2 ShadowOffset{2, -2};
    std::shared_ptr<engine::Material> ShadowMaterial;
    engine::Ref<engine::GameObject> shadowObject;
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;

    // (mIndex.x * 100, mIndex.y * 100, 0).
    engine::Vector3 GetCorrectPosition() const;
    bool held() const { return held_; }

    void PressTile();
    void DragTile();
    void ReleaseTile();

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMouseDown() override { PressTile(); }
    void OnMouseDrag() override { DragTile(); }
    void OnMouseUp() override { ReleaseTile(); }

private:
    void FollowWithShadow();
    bool held_ = false;
};
