#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class SequenceTween;
using SequencePtr = std::shared_ptr<SequenceTween>;

// A timeline of tweens, intervals and callbacks, played as one tween. Build it right after creating
// it (it starts playing with the next tween update):
//
//     auto seq = tween::Sequence();
//     seq->Append(DOScaleX(t, 1.2f, 0.25f))->Join(DOScaleY(t, 1.2f, 0.2f));
//     seq->Append(DOScaleX(t, 1.f, 0.1f))->Join(DOScaleY(t, 1.f, 0.15f));
//     seq->SetUpdate(true)->SetId(tag)->OnComplete(done);
//
// The tweens added are owned and played by the sequence. Each step starts when the timeline reaches
// it and reads its start value then. A long frame plays every step it crosses in order, each one to
// its exact end, so the timeline does not drift with the frame rate; callbacks run in timeline order,
// once per loop. The ease of a sequence applies to its whole timeline and is Linear unless set.
// A sequence ends quietly when a target of any of its tweens is destroyed.
class SequenceTween final : public Tween {
public:
    SequenceTween();
    ~SequenceTween() override;

    // ---- Building (before the sequence starts) -------------------------------------------------
    // At the end of the timeline (plus the tween's own delay).
    SequencePtr Append(TweenPtr tween);
    // At the same time as the last step appended, joined or inserted (plus the tween's own delay).
    SequencePtr Join(TweenPtr tween);
    // At `atPosition` seconds into the timeline (plus the tween's own delay).
    SequencePtr Insert(float atPosition, TweenPtr tween);
    // At the start; everything else moves later by the tween's length.
    SequencePtr Prepend(TweenPtr tween);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(TweenCallback fn);
    SequencePtr InsertCallback(float atPosition, TweenCallback fn);
    SequencePtr PrependCallback(TweenCallback fn);

    // ---- The tween options, returning the sequence ---------------------------------------------
    SequencePtr SetEase(Ease ease);
    // Inserts an idle interval at the start: delays add up before the first step.
    SequencePtr SetDelay(float seconds);
    SequencePtr SetLoops(int loops, LoopType type = LoopType::Restart);
    SequencePtr SetUpdate(bool unscaledTime);
    SequencePtr SetId(std::string id);
    SequencePtr SetTarget(Ref<Object> target);
    SequencePtr OnStart(TweenCallback fn);
    SequencePtr OnUpdate(TweenCallback fn);
    SequencePtr OnStepComplete(TweenCallback fn);
    SequencePtr OnComplete(TweenCallback fn);
    SequencePtr OnKill(TweenCallback fn);

    int stepCount() const { return static_cast<int>(steps_.size()); }

protected:
    void Startup() override;
    void Render(int loop, double local) override;
    void BeginLoop(int loop) override;
    void Rewind() override;
    bool TargetsAlive() const override;
    void ApplyDelay(double seconds) override;
    void Release() override;

private:
    struct Step {
        double start = 0;
        double end = 0;
        TweenPtr tween;  // null for a callback
        TweenCallback callback;
        bool fired = false;  // callbacks: already run in this loop
    };

    SequencePtr Self();
    bool CanBuild(const char* operation) const;
    bool Adopt(const TweenPtr& tween, const char* operation);
    void Place(const TweenPtr& tween, double at);
    void Shift(double seconds);
    double TimelineTime(int loop, double local) const;
    void Sweep(double from, double to, bool reversedLoop);
    bool Visit(double time, bool forward, bool reversedLoop);
    bool VisitStep(Step& step, double time, bool reversedLoop);
    void ResetCallbacks();

    std::vector<Step> steps_;
    // Every step start and end, sorted: the moments a sweep must stop at.
    std::vector<double> marks_;
    double lastInsert_ = 0;
    double playhead_ = 0;
};

// A new, empty sequence in the current world's tween manager.
SequencePtr Sequence();

}  // namespace engine::tween
