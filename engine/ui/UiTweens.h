/*
 * Builds tweens that move, resize, recolour or fade UI objects by pairing a getter and a setter on
 * the object with an end value and a duration. The lambdas hold the raw pointer they are given, so
 * the object must still exist whenever the tween reads or writes it.
 */
#pragma once

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

inline TweenPtr DOAnchorPos(ui::RectTransform* rt, Vector2 to, float duration) {
    return ToProperty(rt, &ui::RectTransform::anchoredPosition, &ui::RectTransform::SetAnchoredPosition, to,
                      duration);
}

inline TweenPtr DOAnchorPosX(ui::RectTransform* rt, float to, float duration) {
    return To<float>([rt] { return rt->anchoredPosition().x; }, [rt](float x) { rt->SetAnchoredPositionX(x); }, to,
                     duration)
        ->SetTarget(rt);
}

inline TweenPtr DOAnchorPosY(ui::RectTransform* rt, float to, float duration) {
    return To<float>([rt] { return rt->anchoredPosition().y; }, [rt](float y) { rt->SetAnchoredPositionY(y); }, to,
                     duration)
        ->SetTarget(rt);
}

inline TweenPtr DOSizeDelta(ui::RectTransform* rt, Vector2 to, float duration) {
    return ToProperty(rt, &ui::RectTransform::sizeDelta, &ui::RectTransform::SetSizeDelta, to, duration);
}

// Writes alpha alone, so red, green and blue set by other code while it runs are kept.
inline TweenPtr DOFade(ui::Graphic* g, float to, float duration) {
    return To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration)->SetTarget(g);
}

// Writes all four channels, alpha included: run alongside DOFade on the same graphic, both write
// alpha and the later write in a frame wins.
inline TweenPtr DOColor(ui::Graphic* g, Color to, float duration) {
    return To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration)->SetTarget(g);
}

inline TweenPtr DOFade(ui::CanvasGroup* cg, float to, float duration) {
    return To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, to, duration)->SetTarget(cg);
}

}  // namespace engine::tween
