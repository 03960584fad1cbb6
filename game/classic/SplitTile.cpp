#include "game/classic/SplitTile.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace {

bool PointerOverUi() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

// The pointer in the world, at the piece's own depth.
bool PointerInWorld(engine::Vector3& out, float z) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    out = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    out.z = z;
    return true;
}

}  // namespace

engine::Vector3 SplitTile::GetCorrectPosition() const {
    return SplitImage::CorrectPosition(mIndex.x, mIndex.y);
}

void SplitTile::Start() {
    engine::SpriteRenderer* piece = mSpriteRenderer.Get();
    if (!piece) {
        piece = gameObject()->GetComponent<engine::SpriteRenderer>();
        mSpriteRenderer = piece;
    }
    if (!piece || shadowObject) return;
    // A sibling, so it follows the piece by local position and draws under every piece.
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", transform()->parent());
    auto* renderer = shadow->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = piece->sprite;
    renderer->material = ShadowMaterial;
    renderer->sortingLayerID = piece->sortingLayerID;
    renderer->sortingOrder = piece->sortingOrder - 1;
    shadowObject = shadow;
    FollowWithShadow();
}

void SplitTile::FollowWithShadow() {
    engine::GameObject* shadow = shadowObject.Get();
    if (!shadow) return;
    const engine::Vector3 p = transform()->localPosition();
    shadow->transform()->SetLocalPosition({p.x + ShadowOffset.x, p.y + ShadowOffset.y, p.z});
    shadow->transform()->SetLocalRotation(transform()->localRotation());
    // A piece on its place lies flat in the picture: a shadow would draw the cut lines dark.
    const engine::Vector3 place = GetCorrectPosition();
    if (auto* renderer = shadow->GetComponent<engine::SpriteRenderer>())
        renderer->SetEnabled(held_ || p.x != place.x || p.y != place.y);
}

void SplitTile::LateUpdate() {
    FollowWithShadow();
}

void SplitTile::OnEnable() {
    if (engine::GameObject* shadow = shadowObject.Get()) shadow->SetActive(true);
}

void SplitTile::OnDisable() {
    held_ = false;
    if (engine::GameObject* shadow = shadowObject.Get()) shadow->SetActive(false);
}

void SplitTile::OnDestroy() {
    if (engine::GameObject* shadow = shadowObject.Get()) engine::Destroy(shadow);
}

void SplitTile::PressTile() {
    // A press on the screen's controls is theirs, not the piece's.
    if (PointerOverUi()) return;
    engine::Vector3 pointer;
    if (!PointerInWorld(pointer, transform()->position().z)) return;
    held_ = true;
    if (engine::SpriteRenderer* r = mSpriteRenderer.Get()) r->sortingOrder = 1;
    offset = transform()->position() - pointer;
}

void SplitTile::DragTile() {
    // Only the piece that took the press follows the finger, over the controls too.
    if (!held_) return;
    engine::Vector3 pointer;
    if (!PointerInWorld(pointer, transform()->position().z)) return;
    transform()->SetPosition(pointer + offset);
}

void SplitTile::ReleaseTile() {
    if (!held_) return;
    held_ = false;
    const engine::Vector3 p = transform()->localPosition();
    const engine::Vector3 place = GetCorrectPosition();
    const float dx = p.x - place.x, dy = p.y - place.y;
    if (dx * dx + dy * dy < kSnapDistance * kSnapDistance) transform()->SetLocalPosition(place);
    if (engine::SpriteRenderer* r = mSpriteRenderer.Get()) r->sortingOrder = 0;
    FollowWithShadow();
}
