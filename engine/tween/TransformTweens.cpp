/*
 * Builds tweens for a transform's position, scale and rotation by handing To a getter, a setter
 * and an end value. The lambdas hold a plain pointer, so each tween also gets the transform as its
 * target; the tween checks that target before every tick and ends when it is being destroyed.
 * Single-axis setters re-read the current vector on each step and replace one component. The
 * transform must be valid when these functions are called.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "engine/core/Mathf.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

// The lambdas capture only the transform, so they fit std::function's inline storage.

TweenPtr DOMove(Transform* t, Vector3 to, float duration) {
    return To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration)
        ->SetTarget(t);
}

TweenPtr DOMoveX(Transform* t, float to, float duration) {
    return To<float>([t] { return t->position().x; },
                     [t](float x) {
                         // The position is read afresh on each step, so a DOMoveY running at the
                         // same time keeps its progress. A vector remembered from the start would
                         // undo it.
                         Vector3 p = t->position();
                         p.x = x;
                         t->SetPosition(p);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DOMoveY(Transform* t, float to, float duration) {
    return To<float>([t] { return t->position().y; },
                     [t](float y) {
                         Vector3 p = t->position();
                         p.y = y;
                         t->SetPosition(p);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DOLocalMove(Transform* t, Vector3 to, float duration) {
    return To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                       duration)
        ->SetTarget(t);
}

TweenPtr DOLocalMoveX(Transform* t, float to, float duration) {
    return To<float>([t] { return t->localPosition().x; },
                     [t](float x) {
                         // Works on the position relative to the parent, so a moving parent still
                         // carries the transform along.
                         Vector3 p = t->localPosition();
                         p.x = x;
                         t->SetLocalPosition(p);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DOLocalMoveY(Transform* t, float to, float duration) {
    return To<float>([t] { return t->localPosition().y; },
                     [t](float y) {
                         Vector3 p = t->localPosition();
                         p.y = y;
                         t->SetLocalPosition(p);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DOScale(Transform* t, Vector3 to, float duration) {
    return To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration)
        ->SetTarget(t);
}

TweenPtr DOScale(Transform* t, float uniform, float duration) {
    // Goes through the vector overload, so all three axes, z included, end at the same scale.
    return DOScale(t, Vector3{uniform, uniform, uniform}, duration);
}

TweenPtr DOScaleX(Transform* t, float to, float duration) {
    return To<float>([t] { return t->localScale().x; },
                     [t](float x) {
                         // Reading the scale again here is what lets DOScaleX and DOScaleY be
                         // joined in one sequence.
                         Vector3 s = t->localScale();
                         s.x = x;
                         t->SetLocalScale(s);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DOScaleY(Transform* t, float to, float duration) {
    return To<float>([t] { return t->localScale().y; },
                     [t](float y) {
                         Vector3 s = t->localScale();
                         s.y = y;
                         t->SetLocalScale(s);
                     },
                     to, duration)
        ->SetTarget(t);
}

TweenPtr DORotate(Transform* t, float zDegrees, float duration) {
    // The angle is interpolated as a plain number: a start read as 350 with a target of 10 turns
    // back through 340 degrees, not forward through 20.
    return To<float>([t] { return t->rotation(); }, [t](float z) { t->SetRotation(z); }, zDegrees, duration)
        ->SetTarget(t);
}

TweenPtr DOLocalRotate(Transform* t, float zDegrees, float duration) {
    return To<float>([t] { return t->localRotation(); }, [t](float z) { t->SetLocalRotation(z); }, zDegrees,
                     duration)
        ->SetTarget(t);
}

TweenPtr DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    // Progress runs 0 -> 1; the getter is read once, at start, which is when the resting scale is known.
    auto rest = std::make_shared<Vector3>();
    // A vibrato of zero or less still gives one swing.
    const float swings = static_cast<float>(vibrato > 0 ? vibrato : 1);
    const float back = Mathf::Clamp01(elasticity);
    return To<float>(
               [t, rest] {
                   *rest = t->localScale();
                   // The tweened value is the progress itself, not the scale, so it starts at 0.
                   return 0.f;
               },
               [t, rest, punch, swings, back](float p) {
                   // Each half wave is one swing, and (1 - p) shrinks it. With 2 swings, p = 0.25
                   // gives 0.75 of the punch outward and p = 0.75 gives -0.25, which is then
                   // scaled by `back`.
                   float wave = std::sin(p * swings * Mathf::PI) * (1 - p);
                   if (wave < 0) wave *= back;
                   // From 1 on the resting scale itself is written, so an overshooting ease set by
                   // the caller cannot push past it.
                   t->SetLocalScale(p >= 1 ? *rest : *rest + punch * wave);
               },
               1.f, duration)
        ->SetEase(Ease::Linear)
        ->SetTarget(t);
}

}  // namespace engine::tween
