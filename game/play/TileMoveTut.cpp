/*
 * Moves a tutorial piece with the pointer while a drag flag is set and, whenever it is clear,
 * tests on each update whether the piece lies near its slot. StartDrag and EndDrag flip the flag
 * and handle the hints and the sound; Update does the moving and the finish.
 */
#include "game/play/TileMoveTut.h"

#include "engine/input/Input.h"
#include "game/resources/AudioUtility.h"

void TileMoveTut::StartDrag() {
    isDrag = true;
    if (firstDrag) {
        firstDrag = false;
        // Out of its panel, so it can travel over the whole screen.
        if (engine::Transform* parent = transform()->parent(); parent && parent->parent())
            transform()->SetParent(parent->parent(), true);
    }
    if (auto* h = hand.Get()) h->SetActive(false);
    if (auto* p = palTut.Get()) p->SetActive(false);
}

void TileMoveTut::EndDrag() {
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kMatchedPieces);
    isDrag = false;
}

void TileMoveTut::Update() {
    if (isDrag) {
        // A screen-space canvas's world is the screen.
        const engine::Vector3 p = engine::Input::mousePosition();
        transform()->SetPosition({p.x, p.y, -0.1f});
        return;
    }
    engine::Transform* focus = palFocus.Get();
    if (!focus) return;
    const engine::Vector3 here = transform()->position(), there = focus->position();
    // Depth is left out of the distance, since dragging puts the piece at z -0.1 whatever the
    // slot's depth.
    const engine::Vector2 d{here.x - there.x, here.y - there.y};
    // Also tested before the first drag, so the piece has to start farther than kSnapDistance from
    // its slot.
    if (d.magnitude() > kSnapDistance) return;
    ActionDoneTut.Invoke();
    transform()->SetPosition({there.x, there.y, here.z});
    gameObject()->SetActive(false);
    focus->gameObject()->SetActive(false);
}
