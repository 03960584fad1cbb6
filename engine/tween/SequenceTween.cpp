/*
 * Arranges child tweens and callbacks as timed steps on one timeline and plays them as a single
 * tween. The building calls fill the steps and extend the duration until the sequence starts;
 * Startup then sorts them and collects the moments where playback must stop. From there the base
 * class calls Render, which maps loop time to timeline time and sweeps the playhead there, moving
 * each child with StartNow and Goto. Callbacks may end the sequence at any stop, so the sweep
 * helpers return false to unwind at once.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

SequenceTween::SequenceTween() : Tween(0) {
    ease_ = Ease::Linear;
}

SequenceTween::~SequenceTween() {
    // Someone may still hold one of the tweens; it must not point back at a dead sequence.
    for (auto& s : steps_)
        if (s.tween) {
            s.tween->parent_ = nullptr;
            // Once detached, the tween is its own root; being inactive makes Kill and Adopt turn
            // it away.
            s.tween->active_ = false;
        }
}

SequencePtr SequenceTween::Self() {
    // Needs the sequence to be owned by a shared_ptr already, so it cannot be used from the
    // constructor.
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

// ---- Building ----------------------------------------------------------------------------------

bool SequenceTween::CanBuild(const char* operation) const {
    // Steps must not change during play: VisitStep holds a reference into steps_ while callbacks
    // run, and marks_ is computed once.
    if (started_ || !IsActive()) {
        Log::Warning(Format("Sequence.{0} ignored: the sequence has already started or ended", operation));
        return false;
    }
    return true;
}

bool SequenceTween::Adopt(const TweenPtr& tween, const char* operation) {
    if (!CanBuild(operation)) return false;
    // Only a fresh, unowned tween is accepted, as its time will come from this sequence alone.
    if (!tween || tween.get() == this || tween->parent_ || !tween->active_ || tween->started_) {
        Log::Warning(
            Format("Sequence.{0} ignored: the tween is missing, already in a sequence, started or ended",
                   operation));
        return false;
    }
    // Looks through the ancestors: if A holds B, adding A to B would make a ring of parents, and
    // Root() would never return.
    for (const Tween* p = parent_; p; p = p->parent_)
        if (p == tween.get()) {
            Log::Warning(Format("Sequence.{0} ignored: a sequence cannot contain itself", operation));
            return false;
        }
    tween->parent_ = this;
    // Inside a timeline an endless loop has no place to end; it plays once.
    if (tween->loops_ < 0) tween->loops_ = 1;
    return true;
}

// The tween's delay becomes part of the step's start and is cleared, so it is not counted twice.
// Placing at 2 a tween with delay 0.5, duration 1 and 2 loops gives a step from 2.5 to 4.5.
// lastInsert_ keeps 2, so a following Join lines up with the insertion point, before the delay.
void SequenceTween::Place(const TweenPtr& tween, double at) {
    Step s;
    s.start = at + tween->delay_;
    tween->delay_ = 0;
    s.end = s.start + tween->FullDuration();
    s.tween = tween;
    steps_.push_back(std::move(s));
    duration_ = std::max(duration_, steps_.back().end);
    lastInsert_ = at;
}

void SequenceTween::Shift(double seconds) {
    for (auto& s : steps_) {
        s.start += seconds;
        s.end += seconds;
    }
    duration_ += seconds;
    lastInsert_ += seconds;
}

SequencePtr SequenceTween::Append(TweenPtr tween) {
    if (Adopt(tween, "Append")) Place(tween, duration_);
    return Self();
}

SequencePtr SequenceTween::Join(TweenPtr tween) {
    if (Adopt(tween, "Join")) Place(tween, lastInsert_);
    return Self();
}

SequencePtr SequenceTween::Insert(float atPosition, TweenPtr tween) {
    if (Adopt(tween, "Insert")) Place(tween, std::max(0.f, atPosition));
    return Self();
}

SequencePtr SequenceTween::Prepend(TweenPtr tween) {
    if (Adopt(tween, "Prepend")) {
        // Room is made first, and the delay has to be read here because Place clears it.
        Shift(tween->delay_ + tween->FullDuration());
        Place(tween, 0);
    }
    return Self();
}

SequencePtr SequenceTween::AppendInterval(float seconds) {
    if (CanBuild("AppendInterval") && seconds > 0) {
        // An interval is only extra duration without a step. A Join after it starts together with
        // the interval, not after it.
        lastInsert_ = duration_;
        duration_ += seconds;
    }
    return Self();
}

SequencePtr SequenceTween::PrependInterval(float seconds) {
    if (CanBuild("PrependInterval") && seconds > 0) Shift(seconds);
    return Self();
}

SequencePtr SequenceTween::AppendCallback(TweenCallback fn) {
    return InsertCallback(static_cast<float>(duration_), std::move(fn));
}

SequencePtr SequenceTween::InsertCallback(float atPosition, TweenCallback fn) {
    if (!CanBuild("InsertCallback")) return Self();
    Step s;
    // A callback takes no time, but one placed beyond the end lengthens the timeline: at 3 in a 2
    // second sequence, the duration becomes 3.
    s.start = s.end = std::max(0.f, atPosition);
    s.callback = std::move(fn);
    steps_.push_back(std::move(s));
    duration_ = std::max(duration_, steps_.back().end);
    lastInsert_ = steps_.back().start;
    return Self();
}

SequencePtr SequenceTween::PrependCallback(TweenCallback fn) {
    return InsertCallback(0, std::move(fn));
}

// Reached from Tween::SetDelay. The delay becomes part of the timeline, so it is repeated in every
// loop, unlike the delay of a plain tween.
void SequenceTween::ApplyDelay(double seconds) {
    PrependInterval(static_cast<float>(seconds));
}

// ---- Options, returning the sequence -----------------------------------------------------------

SequencePtr SequenceTween::SetEase(Ease ease) {
    // These versions hide the base setters so that a chain keeps the sequence type and building
    // calls can follow.
    Tween::SetEase(ease);
    return Self();
}
SequencePtr SequenceTween::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return Self();
}
SequencePtr SequenceTween::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return Self();
}
SequencePtr SequenceTween::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return Self();
}
SequencePtr SequenceTween::SetId(std::string id) {
    Tween::SetId(std::move(id));
    return Self();
}
SequencePtr SequenceTween::SetTarget(Ref<Object> target) {
    Tween::SetTarget(std::move(target));
    return Self();
}
SequencePtr SequenceTween::OnStart(TweenCallback fn) {
    Tween::OnStart(std::move(fn));
    return Self();
}
SequencePtr SequenceTween::OnUpdate(TweenCallback fn) {
    Tween::OnUpdate(std::move(fn));
    return Self();
}
SequencePtr SequenceTween::OnStepComplete(TweenCallback fn) {
    Tween::OnStepComplete(std::move(fn));
    return Self();
}
SequencePtr SequenceTween::OnComplete(TweenCallback fn) {
    Tween::OnComplete(std::move(fn));
    return Self();
}
SequencePtr SequenceTween::OnKill(TweenCallback fn) {
    Tween::OnKill(std::move(fn));
    return Self();
}

// ---- Playing -----------------------------------------------------------------------------------

void SequenceTween::Startup() {
    // Timeline order; steps at the same moment keep the order they were added in.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.start < b.start; });
    marks_.clear();
    // A callback adds the same moment twice and steps often touch, so duplicates are removed after
    // sorting. Steps 0 to 1 and 0 to 0.5 with a callback at 1 leave 0, 0.5 and 1.
    for (const auto& s : steps_) {
        marks_.push_back(s.start);
        marks_.push_back(s.end);
    }
    std::sort(marks_.begin(), marks_.end());
    marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
    playhead_ = 0;
}

// Odd yoyo loops run backwards: with duration 2, local time 0.5 of loop 1 is timeline time 1.5.
// With an ease, the time is reversed before the curve is applied.
double SequenceTween::TimelineTime(int loop, double local) const {
    if (duration_ <= 0) return 0;
    bool reversed = loopType_ == LoopType::Yoyo && (loop & 1);
    double t;
    if (ease_ == Ease::Linear) {
        t = reversed ? duration_ - local : local;
    } else {
        float u = static_cast<float>(local / duration_);
        if (reversed) u = 1 - u;
        t = duration_ * EaseFunction(ease_, u);
    }
    // Back and Elastic leave 0..1; the timeline has nothing outside its ends, so it waits there.
    return std::clamp(t, 0.0, duration_);
}

void SequenceTween::Render(int loop, double local) {
    bool reversed = loopType_ == LoopType::Yoyo && (loop & 1);
    Sweep(playhead_, TimelineTime(loop, local), reversed);
}

void SequenceTween::Sweep(double from, double to, bool reversedLoop) {
    // Stop at every step start and end on the way, so each step crossed in one long frame is
    // played to its end before a later one starts.
    if (to >= from) {
        // Marks equal to `from` or `to` are left out: the first was handled by the previous sweep,
        // and the second by the final visit below. With marks 0, 0.25 and 0.35, going from 0.2 to
        // 0.3 stops at 0.25 and then 0.3.
        for (auto it = std::upper_bound(marks_.begin(), marks_.end(), from); it != marks_.end() && *it < to;
             ++it) {
            playhead_ = *it;
            if (!Visit(*it, true, reversedLoop)) return;
        }
    } else {
        auto it = std::lower_bound(marks_.begin(), marks_.end(), from);
        while (it != marks_.begin()) {
            --it;
            if (*it <= to) break;
            playhead_ = *it;
            if (!Visit(*it, false, reversedLoop)) return;
        }
    }
    playhead_ = to;
    // Runs even when nothing moved, which lets steps at 0 start on a first frame of no length.
    Visit(to, to >= from, reversedLoop);
}

// Steps are visited last to first when moving back, so where two drive the same property the
// earlier one writes last. False means the sequence ended on the way.
bool SequenceTween::Visit(double time, bool forward, bool reversedLoop) {
    if (forward) {
        for (size_t i = 0; i < steps_.size(); ++i)
            if (!VisitStep(steps_[i], time, reversedLoop)) return false;
    } else {
        for (size_t i = steps_.size(); i-- > 0;)
            if (!VisitStep(steps_[i], time, reversedLoop)) return false;
    }
    return true;
}

bool SequenceTween::VisitStep(Step& step, double time, bool reversedLoop) {
    if (!step.tween) {
        // Due once the playhead reaches the step from the side the loop comes from.
        if (step.fired || (reversedLoop ? step.start < time : step.start > time)) return true;
        // Marked before the call, so a Complete() from inside the callback, which sweeps on to the
        // end, does not run it again.
        step.fired = true;
        Fire(step.callback);
        return IsActive();
    }
    Tween& child = *step.tween;
    bool fresh = false;
    if (!child.started_) {
        if (time < step.start) return true;
        child.StartNow();
        if (!IsActive()) return false;
        // A child just started must be rendered even though its position already equals the target
        // 0.
        fresh = true;
    }
    const double full = child.FullDuration();
    // Time within the child, held to its ends: for a step from 1 to 3, time 2.5 gives 1.5. At the
    // end the full length is used directly, so rounding cannot leave the child just short of
    // completing.
    double target = time >= step.end ? full : (time <= step.start ? 0 : std::min(time - step.start, full));
    // Skips children already where they belong, so their callbacks do not repeat at every stop.
    if (!fresh && target == child.position_ && (target < full || child.completed_)) return true;
    child.Goto(target, false);
    return IsActive();
}

void SequenceTween::ResetCallbacks() {
    for (auto& s : steps_) s.fired = false;
}

void SequenceTween::BeginLoop(int loop) {
    (void)loop;
    ResetCallbacks();
    // A yoyo turns round where it is; any other loop starts over from the start values.
    if (loopType_ == LoopType::Yoyo) return;
    // Last to first, so the earliest step writes last: for scale 1 to 1.2 and then back to 1, the
    // rewinds write 1.2 and then 1.
    for (size_t i = steps_.size(); i-- > 0;)
        if (steps_[i].tween) steps_[i].tween->Rewind();
    // Without this the next Render would sweep backwards from the old end.
    playhead_ = 0;
}

// Used when an enclosing sequence restarts. Children restore their own start values, so no Render
// is needed; one not yet started has changed nothing and returns early.
void SequenceTween::Rewind() {
    if (!started_) return;
    for (size_t i = steps_.size(); i-- > 0;)
        if (steps_[i].tween) steps_[i].tween->Rewind();
    ResetCallbacks();
    playhead_ = 0;
    loop_ = 0;
    position_ = 0;
    completed_ = false;
}

// Covers steps not reached yet, and nested sequences through the virtual call.
bool SequenceTween::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    for (const auto& s : steps_)
        if (s.tween && !s.tween->TargetsAlive()) return false;
    return true;
}

// Clears callbacks throughout the tree, which also breaks ownership cycles where one captures its
// own sequence. The child tweens stay in their steps.
void SequenceTween::Release() {
    Tween::Release();
    for (auto& s : steps_) {
        s.callback = nullptr;
        if (s.tween) s.tween->Release();
    }
}

SequencePtr Sequence() {
    auto seq = std::make_shared<SequenceTween>();
    detail::Launch(seq, false);
    return seq;
}

}  // namespace engine::tween
