/*
 * Toggles the second child by the saved theme, taking 0 when none is saved.
 */
#include "game/play/ThemeSelectedView.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

void ThemeSelectedView::OnEnable() {
    engine::Transform* t = transform();
    if (t->childCount() < 2) return;
    t->GetChild(1)->gameObject()->SetActive(engine::PlayerPrefs::GetInt("themID", 0) == themIndex);
}
