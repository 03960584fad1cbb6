#pragma once

#include "engine/core/Behaviour.h"

class SelectImageScene;

// The desktop's keys on the home screen: 1 to 4 (top row or keypad) open the tabs of the bottom
// bar, as a tap on the tab would. A tab a tap could not reach now (a popup or the preview lies
// over it, the tutorial holds the screen) stays as it is. The keys list (F1) is the scene's
// HelpOverlay; while it shows, these keys stay quiet.
class HomeKeys : public engine::Behaviour {
public:
    engine::Ref<SelectImageScene> scene;

    void Update() override;

    // Opens tab `index` if a tap could; true when it did.
    bool OpenTab(int index);
};
