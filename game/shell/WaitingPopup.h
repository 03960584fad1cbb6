#pragma once

#include "game/shell/BaseScene.h"

// A blocking wait layer with a turning spinner, over whatever is open, until closeWaiting.
class WaitingPopup : public BaseScene {
public:
    static constexpr const char* kAssetPath = "Scenes/Pops/WaitingPopup";

    // Slides in from the top; none when the asset is missing.
    static WaitingPopup* showWaiting();
    // Gone at once; the close runs on behind the scenes (the manager's default slide to the top).
    void closeWaiting();
};
