#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

// The button that switches the tray between its single row and the expanded multi-select grid.
// Hidden unless multi-select is on (the "multiselect" setting, or the option the game was
// opened with).
class GameplayController;

class ExpandPiece : public engine::Behaviour {
public:
    static constexpr int kThemeExpanded = 2;
    static constexpr int kThemeCollapsed = 3;

    engine::Ref<engine::ui::Button> btn;
    // The scene whose tray it switches; its options say whether the button shows.
    engine::Ref<GameplayController> scene;
    bool isShowing = false;
    // The theme slot the button shows; raised so its look follows.
    int themeIndex = kThemeCollapsed;
    engine::Event<int> onThemeIndexChanged;

    void Awake() override;
    void Start() override;
    void showPanel();
};
