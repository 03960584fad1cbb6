/*
 * Slides a scene's effect transform along one direction. Open comes in from currentDir to rest at
 * zero, Hide leaves on the opposite side, Show returns from that side, and Closed goes back out to
 * currentDir. Durations grow with timeScale, and each operation stops early when Begin returns no
 * sequence.
 */
#include "game/shell/NoJoinEffect.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/tween/Tweens.h"
#include "game/shell/BaseScene.h"

using engine::tween::DOLocalMove;

// The offset is computed from timeScale, which works because timeScale is declared before
// currentDir and so is initialised first.
NoJoinEffect::NoJoinEffect(JoinEffectDir direction)
    : timeScale(JoinSlide::TimeScaleFor(engine::Screen::width, engine::Screen::height)),
      currentDir(JoinSlide::OffsetFor(direction, timeScale)) {}

void NoJoinEffect::Open(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    t->SetLocalPosition(currentDir);
    seq->Append(DOLocalMove(t, engine::Vector3::zero(), 0.5f * timeScale));
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void NoJoinEffect::Show(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    // Starts beyond the point where Hide ends: with an offset of 1000, Hide stops at -1000 and
    // Show begins at -1200.
    t->SetLocalPosition(currentDir * -1.2f);
    t->gameObject()->SetActive(true);
    seq->Append(DOLocalMove(t, engine::Vector3::zero(), 0.5f * timeScale));
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void NoJoinEffect::Hide(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    seq->Append(DOLocalMove(t, -currentDir, 0.5f * timeScale));
    Finish(seq, scene, Ending::InputThenCallback, ParkAtRest(t), std::move(callback));
}

void NoJoinEffect::Closed(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    // Leaves from rest, wherever an earlier slide had left the transform.
    t->SetLocalPosition(engine::Vector3::zero());
    seq->Append(DOLocalMove(t, currentDir, 1.f * timeScale));
    Finish(seq, scene, Ending::CallbackThenDestroy, nullptr, std::move(callback));
}
