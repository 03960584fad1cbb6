/*
 * Builds tweens of a sprite renderer's whole color or its alpha alone; their lambdas hold a raw
 * pointer, so the renderer must exist whenever they run.
 */
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

inline TweenPtr DOColor(SpriteRenderer* r, Color to, float duration) {
    return To<Color>([r] { return r->color; }, [r](Color c) { r->color = c; }, to, duration)->SetTarget(r);
}

inline TweenPtr DOFade(SpriteRenderer* r, float to, float duration) {
    return To<float>([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, to, duration)->SetTarget(r);
}

}  // namespace engine::tween
