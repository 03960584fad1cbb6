#include "game/play/ExpandPiece.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/play/GameplayController.h"

void ExpandPiece::Awake() {
    engine::ui::Button* b = btn.Get();
    if (!b) b = gameObject()->GetComponent<engine::ui::Button>();
    if (b) {
        btn = b;
        b->gameObject()->SetActive(engine::PlayerPrefs::GetInt("multiselect", 0) > 0);
    }
}

void ExpandPiece::showPanel() {
    isShowing = !isShowing;
    themeIndex = isShowing ? kThemeExpanded : kThemeCollapsed;
    onThemeIndexChanged.Invoke(themeIndex);
    if (GameplayController* scene = GameplayController::instance.Get()) scene->changeView(isShowing, true);
}
