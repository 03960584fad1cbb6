#pragma once

#include "engine/core/Vector3.h"
#include "game/shell/JoinEffectDir.h"
#include "game/shell/NavigationEffect.h"

// A plain slide, without the overshoot of JoinEffect: the waiting popup's entrance. Not tagged,
// so it never stops another effect on the same scene, nor is stopped by one.
class NoJoinEffect : public NavigationEffect {
public:
    explicit NoJoinEffect(JoinEffectDir direction = JoinEffectDir::Top);

    float timeScale = 1;
    engine::Vector3 currentDir;

    void Open(BaseScene* scene, Callback callback) override;
    void Show(BaseScene* scene, Callback callback) override;
    void Hide(BaseScene* scene, Callback callback) override;
    void Closed(BaseScene* scene, Callback callback) override;
};
