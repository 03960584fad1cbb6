#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

class Tween;
class SequenceTween;
class TweenManager;

using TweenPtr = std::shared_ptr<Tween>;
using TweenCallback = std::function<void()>;

// What a tween does when one loop ends and the next begins.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play the next loop backwards (with the ease mirrored)
    Incremental,  // carry on from the end value by the same change (sequences treat it as Restart)
};

// Something that plays over time: a value change (Tweener<T>) or a timeline of them (SequenceTween).
//
// A tween starts playing in the frame it is created (made through the factories: To, DOMove,
// Sequence()...), so options are set right away with the fluent setters, which return the tween:
//
//     DOMove(t, to, 0.5f)->SetEase(Ease::OutBack)->SetDelay(0.1f)->OnComplete(fn);
//
// The start value is read when the tween actually starts (after its delay), so several tweens of
// one property can be chained. When it ends (completed or killed) it is dropped by its manager and
// lets go of its callbacks. A tween holds Refs to its targets: once one is destroyed (or queued for
// destruction), the tween ends quietly, with no callback at all.
//
// Tweens added to a sequence belong to it: the manager no longer plays them, their own SetUpdate is
// ignored, and Kill, Complete, Pause or Play on one of them acts on the outermost sequence. Set a
// tween's options (duration, loops, delay) before adding it: its place on the timeline is fixed then.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- Options -------------------------------------------------------------------------------
    TweenPtr SetEase(Ease ease);
    // A single tween waits this long before starting; a sequence gets an idle interval at its start
    // instead (so successive delays on a sequence add up). Inside a sequence, a tween's delay moves
    // its step later on the timeline.
    TweenPtr SetDelay(float seconds);
    // Number of loops (1 = play once; -1 = forever; inside a sequence, forever counts as once).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: driven by unscaled time (keeps running while Time::timeScale is 0).
    TweenPtr SetUpdate(bool unscaledTime);
    // A tag for TweenManager::Kill(tag) and friends.
    TweenPtr SetId(std::string id);
    // Adds a target; the tween ends quietly once any target is destroyed. A Transform is watched
    // through its GameObject, so a tween on it stops as soon as the object is queued for destruction.
    TweenPtr SetTarget(Ref<Object> target);
    // The end value is an offset from the start value (value tweens only).
    TweenPtr SetRelative(bool relative = true);
    // Plays from the end value to the value found at start instead (value tweens only). The
    // property jumps to the given value when the tween starts.
    TweenPtr From();

    // ---- Callbacks (one of each; setting one again replaces it) --------------------------------
    TweenPtr OnStart(TweenCallback fn);         // once, when the tween starts (after its delay)
    TweenPtr OnUpdate(TweenCallback fn);        // after every change of the value
    TweenPtr OnStepComplete(TweenCallback fn);  // at the end of each loop but the last
    TweenPtr OnComplete(TweenCallback fn);      // when the last loop ends (or on Complete / Kill(true))
    TweenPtr OnKill(TweenCallback fn);  // when the tween ends: completed or killed, not when a target dies

    // ---- Control -------------------------------------------------------------------------------
    // Ends the tween. With complete = true it first jumps to its end (an endless loop to the end of
    // the current loop) and runs OnComplete. Safe from inside any callback, this tween's included.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete and ends: Kill(true).
    void Complete();
    void Pause();
    void Play();

    // ---- State ---------------------------------------------------------------------------------
    // Not yet ended (for a tween inside a sequence: its outermost sequence has not ended).
    bool IsActive() const;
    // Active and not paused (waiting out its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return parent_ != nullptr; }
    bool HasStarted() const { return started_; }
    // Time played, delay excluded; with includeLoops = false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinity for an endless loop).
    float Duration(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    int CompletedLoops() const;
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    const std::string& id() const { return id_; }
    bool isUnscaled() const { return unscaled_; }

protected:
    explicit Tween(double duration);

    // Reads start values; called once, when the tween first starts.
    virtual void Startup() {}
    // Shows the tween at `local` seconds into loop `loop` (0 <= local <= one loop's duration).
    virtual void Render(int loop, double local) = 0;
    // A new loop begins (after the previous one was shown at its end).
    virtual void BeginLoop(int loop) { (void)loop; }
    // Back to the start values, quietly, ready to play again.
    virtual void Rewind();
    virtual bool TargetsAlive() const;
    virtual void ApplyDelay(double seconds) { delay_ += seconds; }
    virtual bool SupportsValueOptions() const { return false; }
    // Drops callbacks (and what they captured) once the tween has ended.
    virtual void Release();

    // Ends the outermost tween at once with no callbacks (a target is gone).
    void EndQuietly();
    // Runs a callback through a copy, so it may replace or release itself safely.
    static void Fire(const TweenCallback& fn);

    double duration_;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool from_ = false;

private:
    friend class TweenManager;
    friend class SequenceTween;

    Tween* Root();
    const Tween* Root() const;
    double FullDuration() const;
    // Called by the manager once per frame for a tween that is not inside a sequence.
    void Tick(float deltaSeconds);
    void StartNow();
    // Moves the playhead to `position` (loops included), carrying through loop ends, firing
    // callbacks in order. Used per frame and by a parent sequence.
    void Goto(double position, bool forceComplete);
    void CompleteNow();
    void End(bool runOnKill);

    double delay_ = 0;
    double delayElapsed_ = 0;
    double position_ = 0;
    int loop_ = 0;
    bool unscaled_ = false;
    bool active_ = true;
    bool paused_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killing_ = false;
    std::string id_;
    Ref<Object> target_;
    std::vector<Ref<Object>> moreTargets_;
    TweenCallback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
    Tween* parent_ = nullptr;
};

}  // namespace engine::tween
