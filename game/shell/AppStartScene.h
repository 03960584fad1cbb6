#pragma once

#include "game/shell/BaseScene.h"

// The first screen of the flow: on its first frame it hands over to the welcome logo.
class AppStartScene : public BaseScene {
public:
    static constexpr const char* kPath = "Scenes/AppStartScene";
    void Start() override;
};
