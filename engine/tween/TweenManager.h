#pragma once

#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// Plays every tween of one World. The World owns it and calls Update once per frame, after routines
// and before LateUpdate; World::Current().tweens() reaches it.
//
// A tween made before the tween phase of a frame (in a Behaviour's Update, say) plays its first step
// in that frame; one made while Update runs (from a tween callback) is first played in the next
// frame. Kill and the queries only see tweens that are not inside a sequence.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Plays every tween by its own clock: scaled time, or unscaled for SetUpdate(true).
    void Update(float deltaTime, float unscaledDeltaTime);

    // Starts playing a tween made by hand (the factories do this themselves).
    void Add(TweenPtr tween);

    // Kills every tween tagged `id`; with complete = false none of their completion callbacks run.
    // Returns how many were killed.
    int Kill(const std::string& id, bool complete = false);
    int KillAll(bool complete = false);
    // Completes (jumps to the end, runs OnComplete) every tween tagged `id`.
    int Complete(const std::string& id) { return Kill(id, true); }

    std::vector<TweenPtr> TweensById(const std::string& id) const;
    // True when a tween tagged `id` is active and not paused.
    bool IsTweening(const std::string& id) const;
    // Active, unpaused tweens.
    int PlayingCount() const;
    // Active tweens, paused ones included.
    int ActiveCount() const;

    // The ease new value tweens get (sequences start Linear).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease defaultEase() const { return defaultEase_; }

private:
    template <class F>
    void ForEachLive(F&& f) const;
    std::vector<TweenPtr> Matching(const std::string* id) const;

    std::vector<TweenPtr> tweens_;
    // Made during Update; joined to tweens_ when it ends.
    std::vector<TweenPtr> pending_;
    bool updating_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

// The same on the current world's manager.
int Kill(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const std::string& id);

namespace detail {
// Registers a new tween with the current world's manager; value tweens take its default ease.
void Launch(const TweenPtr& tween, bool useDefaultEase);
}  // namespace detail

}  // namespace engine::tween
