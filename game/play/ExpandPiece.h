#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

// The button that switches the tray between its single row and the expanded multi-select grid.
// Hidden unless the "multiselect" preference is on.
class ExpandPiece : public engine::Behaviour {
public:
    static constexpr int kThemeExpanded = 2;
    static constexpr int kThemeCollapsed = 3;

    engine::Ref<engine::ui::Button> btn;
    bool isShowing = false;
    // The theme slot the button shows; raised so its look follows.
    int themeIndex = kThemeCollapsed;
    engine::Event<int> onThemeIndexChanged;

    void Awake() override;
    void showPanel();
};
