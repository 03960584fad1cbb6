/*
 * A transition without motion: each step waits delayInterval between a shared Begin and Finish.
 * The steps differ in the Ending they ask for and in what they do to the effect transform.
 */
#include "game/shell/DelayEffect.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/shell/BaseScene.h"

void DelayEffect::Open(BaseScene* scene, Callback callback) {
    // Begin is given the callback too, so it is moved only in the last call; moving it here would
    // leave none for Finish. Without a sequence the step ends at once.
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    seq->AppendInterval(delayInterval);
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void DelayEffect::Show(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    // Switched on before the wait, or a hidden scene would stay unseen for the whole delay.
    scene->GetSceneEffectTransform()->gameObject()->SetActive(true);
    seq->AppendInterval(delayInterval);
    Finish(seq, scene, Ending::CallbackThenInput, nullptr, std::move(callback));
}

void DelayEffect::Hide(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    seq->AppendInterval(delayInterval);
    // Hide is the only step here that hands Finish a cleanup.
    Callback cleanup = ParkAtRest(scene->GetSceneEffectTransform());
    Finish(seq, scene, Ending::InputThenCallback, cleanup, std::move(callback));
}

void DelayEffect::Closed(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, false, callback);
    if (!seq) return;
    seq->AppendInterval(delayInterval);
    Finish(seq, scene, Ending::CallbackThenDestroy, nullptr, std::move(callback));
}
