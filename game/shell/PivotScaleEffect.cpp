/*
 * Closes a scene by swelling it to 1.1 in 0.1 seconds, then shrinking it to zero while it flies to
 * pivotPosition; Finish then calls back and destroys it.
 */
#include "game/shell/PivotScaleEffect.h"

#include <utility>

#include "engine/tween/Tweens.h"
#include "game/shell/BaseScene.h"

void PivotScaleEffect::Closed(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, tagged(), callback);
    if (!seq) return;
    engine::Transform* t = scene->GetSceneEffectTransform();
    seq->Append(engine::tween::DOScale(t, 1.1f, 0.1f));
    seq->Append(engine::tween::DOScale(t, 0.f, 0.3f))->Join(engine::tween::DOMove(t, pivotPosition, 0.3f));
    Finish(seq, scene, Ending::CallbackThenDestroy, nullptr, std::move(callback));
}
