#include "game/play/ExpandPiece.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/play/GameplayController.h"

void ExpandPiece::Awake() {
    engine::ui::Button* b = btn.Get();
    if (!b) b = gameObject()->GetComponent<engine::ui::Button>();
    if (b) btn = b;
}

void ExpandPiece::Start() {
    // On the first frame rather than at creation: whoever opened the scene has set its options
    // by then, and nothing is drawn before.
    const GameplayController* s = scene.Get();
    const bool on = s && s->context ? s->context->multiSelect : engine::PlayerPrefs::GetInt("multiselect", 0) > 0;
    if (engine::ui::Button* b = btn.Get()) b->gameObject()->SetActive(on);
}

void ExpandPiece::showPanel() {
    isShowing = !isShowing;
    themeIndex = isShowing ? kThemeExpanded : kThemeCollapsed;
    onThemeIndexChanged.Invoke(themeIndex);
    if (GameplayController* s = scene.Get()) s->changeView(isShowing, true);
}
