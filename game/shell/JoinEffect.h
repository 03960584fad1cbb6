#pragma once

#include "engine/core/Vector3.h"
#include "game/shell/JoinEffectDir.h"
#include "game/shell/NavigationEffect.h"

// A slide with a small overshoot: in from one side, out to it again, swinging a little past the
// rest position first. The default close effect. Tagged. Sized for the screen it is made on.
class JoinEffect : public NavigationEffect {
public:
    explicit JoinEffect(JoinEffectDir direction = JoinEffectDir::Top);

    // Longer slides on taller screens: scales both the offset and the durations.
    float timeScale = 1;
    // The off-screen local position the scene slides from and to.
    engine::Vector3 currentDir;

    void Open(BaseScene* scene, Callback callback) override;
    void Show(BaseScene* scene, Callback callback) override;
    void Hide(BaseScene* scene, Callback callback) override;
    void Closed(BaseScene* scene, Callback callback) override;
};
