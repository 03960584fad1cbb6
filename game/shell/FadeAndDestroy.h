#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

// For a short-lived sprite (a flash, a sparkle): once it starts, its sprite renderer fades to
// clear white in 0.2 s and then the object is destroyed. An object with no sprite renderer is
// destroyed at once (and the scene told so in the log), so a transient never lingers.
class FadeAndDestroy : public engine::Behaviour {
public:
    static constexpr float kDuration = 0.2f;

    void Start() override;
    void OnDestroy() override;

private:
    engine::tween::TweenPtr fade_;
};
