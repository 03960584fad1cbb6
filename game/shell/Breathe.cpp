/*
 * Builds one looping sequence of three steps, each moving the x and y scale together. Start
 * reaches startAnim directly or through a named delayed call, so stopping has to deal with both
 * the waiting call and the running sequence.
 */
#include "game/shell/Breathe.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

using namespace engine::tween;

void Breathe::Start() {
    if (delay <= 0) {
        startAnim();
        return;
    }
    Invoke("startAnim", delay, [this] { startAnim(); });
}

bool Breathe::Running() const {
    return sequence && sequence->IsActive();
}

void Breathe::startAnim() {
    // The second test keeps a component already being removed from starting a new pulse.
    if (Running() || IsDestroying()) return;
    engine::Transform* t = transform();
    // With the defaults a beat lasts 0.2 + 0.4 + 0.2 = 0.8 s: to (0.97, 1.02), then (1.03, 0.98),
    // then back to (1, 1).
    auto beat = Sequence();
    beat->Append(DOScaleX(t, minScaleX, timeLoop))->Join(DOScaleY(t, maxScaleY, timeLoop));
    beat->Append(DOScaleX(t, maxScaleX, 2 * timeLoop))->Join(DOScaleY(t, minScaleY, 2 * timeLoop));
    beat->Append(DOScaleX(t, normalSizeScale.x, timeLoop))->Join(DOScaleY(t, normalSizeScale.y, timeLoop));
    beat->SetLoops(-1);
    sequence = beat;
}

void Breathe::stopSequence() {
    // A stop during the delay would otherwise be followed by the pulse starting anyway.
    CancelInvoke("startAnim");
    if (sequence) sequence->Kill();
    sequence.reset();
    // A pulse stopped mid-beat would leave the button squeezed.
    engine::Vector3 s = transform()->localScale();
    // The pulse changes only x and y, so z keeps its present value.
    transform()->SetLocalScale({normalSizeScale.x, normalSizeScale.y, s.z});
    engine::Destroy(this);
}

void Breathe::OnDestroy() {
    if (sequence) sequence->Kill();
    sequence.reset();
}
