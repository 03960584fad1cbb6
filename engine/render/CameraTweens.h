/*
 * Tweens a camera's orthographicSize; both lambdas hold the raw pointer, so the camera must exist
 * whenever they run.
 */
#pragma once

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

inline TweenPtr DOOrthoSize(Camera* cam, float to, float duration) {
    return To<float>([cam] { return cam->orthographicSize; }, [cam](float s) { cam->orthographicSize = s; }, to,
                     duration)
        ->SetTarget(cam);
}

}  // namespace engine::tween
