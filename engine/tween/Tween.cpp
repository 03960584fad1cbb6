/*
 * Holds the options of a tween and runs its life: delay, start, loops, completion and end. Tick
 * drives a tween that stands alone, going through StartNow and Goto and then End; a tween inside a
 * sequence gets StartNow and Goto from its parent instead. Goto splits a position into loop and
 * local time and leaves the visible work to the virtual Render and BeginLoop. User callbacks may
 * kill the tween at any point, so activity is checked again after each one that more work follows.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::tween {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool Alive(const Ref<Object>& ref) {
    Object* o = ref.Get();
    return o && !o->IsDestroying();
}
}  // namespace

// Negative and NaN durations become 0.
Tween::Tween(double duration) : duration_(duration > 0 ? duration : 0) {}

Tween::~Tween() = default;

// ---- Options -----------------------------------------------------------------------------------

TweenPtr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    // Inside a sequence the delay has already been turned into the step's start time, so a later
    // change would have no effect.
    if (started_ || parent_) {
        Log::Warning("Tween.SetDelay ignored: the tween has already started or belongs to a sequence");
    } else if (seconds > 0) {
        ApplyDelay(seconds);
    }
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Zero means one play, and any negative count is stored as -1, the mark for endless.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Ref<Object> target) {
    // A Transform is never queued for destruction itself; its GameObject is, so watch that.
    if (auto* t = dynamic_cast<Transform*>(target.Get()); t && t->gameObject()) target = t->gameObject();
    // The first target fills target_ and later ones go to the list. The Expired test keeps a lost
    // first target in place; overwriting it would make the tween look alive again.
    if (!target_ && !target_.Expired())
        target_ = std::move(target);
    else
        moreTargets_.push_back(std::move(target));
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    if (!SupportsValueOptions())
        Log::Warning("Tween.SetRelative only applies to value tweens");
    else if (started_)
        Log::Warning("Tween.SetRelative ignored: the tween has already started");
    else
        relative_ = relative;
    return shared_from_this();
}

TweenPtr Tween::From() {
    if (!SupportsValueOptions())
        Log::Warning("Tween.From only applies to value tweens");
    else if (started_)
        Log::Warning("Tween.From ignored: the tween has already started");
    else
        from_ = true;
    return shared_from_this();
}

TweenPtr Tween::OnStart(TweenCallback fn) {
    onStart_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(TweenCallback fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnStepComplete(TweenCallback fn) {
    onStepComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(TweenCallback fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(TweenCallback fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}

// ---- Control -----------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // A tween in a sequence has no life of its own, so the whole timeline is killed or completed.
    if (parent_) {
        Root()->Kill(complete);
        return;
    }
    // A Kill from inside the callbacks this Kill runs has nothing left to do.
    if (!active_ || killing_) return;
    killing_ = true;
    // Keep this tween alive through its own callbacks, whoever else lets go of it meanwhile.
    TweenPtr self = shared_from_this();
    if (complete) {
        CompleteNow();
        // Completing can already have ended the tween, through a lost target or a callback; End
        // must not run twice.
        if (!active_) return;
    }
    End(true);
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Pause() {
    // Pausing a child pauses its whole sequence, since only the root's flag is looked at.
    Root()->paused_ = true;
}
void Tween::Play() {
    Root()->paused_ = false;
}

// ---- State -------------------------------------------------------------------------------------

bool Tween::IsActive() const {
    return Root()->active_;
}

bool Tween::IsPlaying() const {
    const Tween* r = Root();
    return r->active_ && !r->paused_;
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || duration_ <= 0) return static_cast<float>(position_);
    // Time within the current loop: position 3 with duration 2 in loop 1 gives 1.
    return static_cast<float>(position_ - loop_ * duration_);
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : duration_);
}

int Tween::CompletedLoops() const {
    // An endless tween that was completed counts the loop it stopped in.
    return completed_ ? (loops_ < 0 ? loop_ + 1 : loops_) : loop_;
}

// ---- Playing -----------------------------------------------------------------------------------

Tween* Tween::Root() {
    // The walk ends because a sequence refuses to adopt one of its own ancestors.
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const Tween* Tween::Root() const {
    const Tween* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

double Tween::FullDuration() const {
    return loops_ < 0 ? kInfinity : duration_ * loops_;
}

bool Tween::TargetsAlive() const {
    // A target that was never set is fine; one that was set and has gone ends the tween.
    if (target_.Expired() || (target_ && target_->IsDestroying())) return false;
    for (const auto& t : moreTargets_)
        if (!Alive(t)) return false;
    return true;
}

void Tween::Fire(const TweenCallback& fn) {
    if (!fn) return;
    // The callback may kill the tween or replace itself, which would destroy the function while it
    // runs; the copy outlives that.
    TweenCallback copy = fn;
    copy();
}

void Tween::EndQuietly() {
    // A lost target in one child ends the whole sequence, without running OnKill.
    Tween* r = Root();
    if (!r->active_) return;
    r->End(false);
}

void Tween::End(bool runOnKill) {
    // Cleared before OnKill runs, so a Kill from that callback returns at once.
    active_ = false;
    if (runOnKill) Fire(onKill_);
    Release();
}

void Tween::Release() {
    // Frees what the callbacks captured, including a pointer to this very tween.
    onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
}

void Tween::Tick(float deltaSeconds) {
    // Checked before the pause, so a paused tween whose target is destroyed does not linger.
    if (!TargetsAlive()) {
        EndQuietly();
        return;
    }
    if (paused_) return;
    double dt = deltaSeconds > 0 ? deltaSeconds : 0;
    if (!started_) {
        // With delay 0.5, 0.4 already waited and a frame of 0.3, 0.1 goes to the delay and 0.2 is
        // played.
        double left = delay_ - delayElapsed_;
        if (dt < left) {
            delayElapsed_ += dt;
            return;
        }
        delayElapsed_ = delay_;
        // What is left of the frame after the delay already counts as playing time.
        if (left > 0) dt -= left;
        StartNow();
        if (!active_) return;
    }
    Goto(position_ + dt, false);
    // Only a ticked tween ends here. A finished child stays active in its sequence, which may
    // rewind it for another loop.
    if (active_ && completed_) End(true);
}

void Tween::StartNow() {
    // Set before Startup, so that options fixed at start are refused from here on.
    started_ = true;
    // An endless loop of nothing would never finish a frame.
    if (duration_ <= 0 && loops_ < 0) loops_ = 1;
    Startup();
    if (!IsActive()) return;
    Fire(onStart_);
}

void Tween::Goto(double position, bool forceComplete) {
    const bool endless = loops_ < 0;
    const double full = FullDuration();
    if (position < 0) position = 0;
    if (!endless && position > full) position = full;

    // Where the playhead lands: loop index and time within that loop.
    int newLoop;
    double newLocal;
    if (duration_ <= 0) {
        // Avoids dividing by a zero duration by going straight to the last loop.
        newLoop = endless ? loop_ : loops_ - 1;
        newLocal = 0;
    } else if (!endless && position >= full) {
        newLoop = loops_ - 1;
        newLocal = duration_;
    } else if (endless && forceComplete) {
        // Completing an endless loop stops at the end of the loop it is in.
        newLoop = loop_;
        newLocal = duration_;
    } else {
        newLoop = static_cast<int>(std::floor(position / duration_));
        // Rounding in the division can give one loop too many, or a local time slightly out of
        // range, so both are held to their limits.
        if (!endless && newLoop > loops_ - 1) newLoop = loops_ - 1;
        newLocal = position - newLoop * duration_;
        if (newLocal < 0) newLocal = 0;
        if (newLocal > duration_) newLocal = duration_;
    }

    // Each loop passed on the way is shown at its exact end before the next one begins, so the
    // time left over in this frame is spent in the next loop rather than lost.
    while (loop_ < newLoop) {
        Render(loop_, duration_);
        if (!IsActive()) return;
        // Updated before the callback, so Elapsed read inside it gives the exact end of the loop.
        position_ = (loop_ + 1) * duration_;
        Fire(onStepComplete_);
        if (!IsActive()) return;
        ++loop_;
        BeginLoop(loop_);
        if (!IsActive()) return;
    }
    // Going backwards (a parent sequence playing in reverse) needs no per-loop work.
    if (loop_ > newLoop) loop_ = newLoop;

    Render(loop_, newLocal);
    if (!IsActive()) return;
    position_ = endless || position < full ? position : full;
    Fire(onUpdate_);
    if (!IsActive()) return;

    bool done = forceComplete || (!endless && position >= full);
    if (!done) {
        // Moving back from the end, as in a reversed yoyo loop, lets the tween complete again
        // later.
        completed_ = false;
        return;
    }
    if (!completed_) {
        // Set before the callback, so a Complete() from inside it does not run OnComplete a second
        // time.
        completed_ = true;
        Fire(onComplete_);
    }
}

void Tween::CompleteNow() {
    if (!TargetsAlive()) {
        EndQuietly();
        return;
    }
    if (!started_) {
        // Completing early skips whatever is left of the delay, but the tween still starts
        // properly so its end value can be shown.
        delayElapsed_ = delay_;
        StartNow();
        if (!active_) return;
    }
    if (completed_) return;
    // For an endless tween this is the end of the current loop: loop 2 with duration 1.5 gives
    // 4.5.
    double end = loops_ < 0 ? (loop_ + 1) * duration_ : FullDuration();
    Goto(end, true);
}

// Shows the start again but leaves started_ set, so the next loop of a sequence reuses the start
// value already read and does not run OnStart again.
void Tween::Rewind() {
    if (!started_) return;
    loop_ = 0;
    position_ = 0;
    completed_ = false;
    Render(0, 0);
}

}  // namespace engine::tween
