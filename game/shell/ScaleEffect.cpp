/*
 * Animates a scene's scale as a pop, with width and height as separate tweens joined in each step.
 * Open and Show grow from flat past full size and settle; Hide and Closed swell first and then
 * shrink to nothing. Begin supplies the sequence and Finish decides what follows it.
 */
#include "game/shell/ScaleEffect.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/shell/BaseScene.h"

using engine::tween::DOScaleX;
using engine::tween::DOScaleY;

namespace {

// Depth stays 1 because the tweens change only x and y and would never restore it.
constexpr engine::Vector3 kFlat{0, 0, 1};
constexpr float kOvershoot = 1.2f;

}  // namespace

void ScaleEffect::Open(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, tagged_, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    t->SetLocalScale(kFlat);
    // With the default openGrowY_ of 0.2 the height peaks at 0.2 seconds and the width at 0.25;
    // settling starts after the longer of the two.
    seq->Append(DOScaleX(t, kOvershoot, 0.25f))->Join(DOScaleY(t, kOvershoot, openGrowY_));
    seq->Append(DOScaleX(t, 1.f, 0.1f))->Join(DOScaleY(t, 1.f, 0.15f));
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void ScaleEffect::Show(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, tagged_, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    t->SetLocalScale(kFlat);
    t->gameObject()->SetActive(true);
    // The height always takes 0.3 seconds here; openGrowY_ applies to Open alone.
    seq->Append(DOScaleX(t, kOvershoot, 0.25f))->Join(DOScaleY(t, kOvershoot, 0.3f));
    seq->Append(DOScaleX(t, 1.f, 0.1f))->Join(DOScaleY(t, 1.f, 0.15f));
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void ScaleEffect::Hide(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, tagged_, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    seq->Append(DOScaleX(t, kOvershoot, 0.1f))->Join(DOScaleY(t, kOvershoot, 0.15f));
    seq->Append(DOScaleX(t, 0.f, 0.3f))->Join(DOScaleY(t, 0.f, 0.35f));
    // The clean-up runs after the animation, when the transform may be gone, so it holds a Ref.
    engine::Ref<engine::Transform> scaled = t;
    // Back at full size while hidden: the effect that shows it again may only move it.
    auto cleanup = [scaled] {
        if (engine::Transform* s = scaled.Get()) {
            s->SetLocalScale(engine::Vector3::one());
            s->gameObject()->SetActive(false);
        }
    };
    Finish(seq, scene, Ending::InputThenCallback, cleanup, std::move(callback));
}

void ScaleEffect::Closed(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, tagged_, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    seq->Append(DOScaleX(t, kOvershoot, 0.1f))->Join(DOScaleY(t, kOvershoot, 0.15f));
    // Shrinks faster than Hide: 0.15 + 0.25 seconds in all, against 0.15 + 0.35.
    seq->Append(DOScaleX(t, 0.f, 0.2f))->Join(DOScaleY(t, 0.f, 0.25f));
    Finish(seq, scene, Ending::CallbackThenDestroy, nullptr, std::move(callback));
}
