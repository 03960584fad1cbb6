#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

// Tweens of a Transform: world and local position (whole or one axis), local scale, z rotation in
// degrees (numeric, no shortest-path wrapping). Each has the transform as its target and the
// manager's default ease.
namespace engine::tween {

TweenPtr DOMove(Transform* t, Vector3 to, float duration);
TweenPtr DOMoveX(Transform* t, float to, float duration);
TweenPtr DOMoveY(Transform* t, float to, float duration);
TweenPtr DOLocalMove(Transform* t, Vector3 to, float duration);
TweenPtr DOLocalMoveX(Transform* t, float to, float duration);
TweenPtr DOLocalMoveY(Transform* t, float to, float duration);
TweenPtr DOScale(Transform* t, Vector3 to, float duration);
TweenPtr DOScale(Transform* t, float uniform, float duration);
TweenPtr DOScaleX(Transform* t, float to, float duration);
TweenPtr DOScaleY(Transform* t, float to, float duration);
TweenPtr DORotate(Transform* t, float zDegrees, float duration);
TweenPtr DOLocalRotate(Transform* t, float zDegrees, float duration);
// Shakes the scale out by `punch` and back, `vibrato` times, each swing smaller, ending at the
// scale it started from. `elasticity` (0..1) scales the swings back past the start. Linear ease.
TweenPtr DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine::tween
