#pragma once

#include "game/shell/NavigationEffect.h"

// No animation, only a pause of `delayInterval` seconds before each operation completes (a scene
// that animates itself, say). Not tagged.
class DelayEffect : public NavigationEffect {
public:
    explicit DelayEffect(float delay) : delayInterval(delay) {}

    float delayInterval;

    void Open(BaseScene* scene, Callback callback) override;
    void Show(BaseScene* scene, Callback callback) override;
    void Hide(BaseScene* scene, Callback callback) override;
    void Closed(BaseScene* scene, Callback callback) override;
};
