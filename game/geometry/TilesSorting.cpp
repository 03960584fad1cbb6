/*
 * Keeps lifted renderers in a back-to-front list and turns each one's place in it into a sorting
 * order and a depth. Add, Remove and BringToTop change the list and pass the new orders to
 * SetRenderOrder.
 */
#include "game/geometry/TilesSorting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Puzzle {

void TilesSorting::Clear() {
    mSortIndices.clear();
}

void TilesSorting::Add(engine::SpriteRenderer* ren) {
    if (!ren) return;
    // Appended before counting, so the first renderer gets 10 and the third 30. A renderer already
    // listed would be listed twice.
    mSortIndices.emplace_back(ren);
    SetRenderOrder(ren, static_cast<int>(mSortIndices.size()) * 10);
}

void TilesSorting::Remove(engine::SpriteRenderer* ren) {
    // Renderers that died with their piece go too, so the numbering stays dense.
    std::erase_if(mSortIndices, [ren](const engine::Ref<engine::SpriteRenderer>& r) { return !r || r.Get() == ren; });
    int order = 10;
    for (auto& r : mSortIndices) {
        SetRenderOrder(r.Get(), order);
        order += 10;
    }
}

void TilesSorting::BringToTop(engine::SpriteRenderer* ren) {
    // Removing first prevents a second entry: with A, B, C listed, raising A gives B 10, C 20 and
    // A 30.
    Remove(ren);
    Add(ren);
}

void TilesSorting::SetRenderOrder(engine::SpriteRenderer* ren, int order) {
    if (!ren) return;
    ren->sortingOrder = order;
    engine::Transform* t = ren->transform();
    engine::Vector3 p = t->localPosition();
    // Order 30 gives z = -3; x and y stay as they are.
    p.z = -static_cast<float>(order) / 10.f;
    t->SetLocalPosition(p);
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->name != "white") continue;
        if (auto* white = child->gameObject()->GetComponent<engine::SpriteRenderer>()) white->sortingOrder = order;
        break;
    }
}

}  // namespace Puzzle
