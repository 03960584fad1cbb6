#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// The dimming backdrop behind popups: one for the run, faded in when a popup opens over a screen
// and out when the last one closes, drawn between the bottom screen and the popups.
class BackgroundController : public engine::Behaviour {
public:
    static inline engine::Ref<BackgroundController> controller;
    // Set by the asset: the full-screen image whose alpha fades.
    engine::Ref<engine::ui::Image> Background;
    engine::tween::TweenPtr tweener;

    static BackgroundController* Get();
    // How long a fade takes on this screen: longer on screens taller than 16:9.
    static float FadeDuration(int screenWidth, int screenHeight);

    void SetActive(bool active);
    void SetAnimation(bool active);
    virtual void SetLayer(const std::string& sortingLayerName, int sortingOrder);
    void OnDestroy() override;
};
