/*
 * Keeps the tweens that play on their own and advances each by its own clock once per Update.
 * Tweens added while Update runs wait in a second list, and ended or nested ones are swept out
 * only after the loop, so callbacks may make and kill tweens freely. Kills and queries read both
 * lists through one filter for live, unnested tweens. The free functions look up the current
 * world's manager and cope with there being none.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::tween {

TweenManager::TweenManager() = default;

// Tweens still playing are dropped without callbacks: the world they animate is going away.
TweenManager::~TweenManager() {
    // Callers may still hold a TweenPtr; clearing the flag lets them see that the tween has ended.
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t && !t->parent_) t->active_ = false;
}

void TweenManager::Add(TweenPtr tween) {
    if (!tween) return;
    (updating_ ? pending_ : tweens_).push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // New tweens go to pending_ meanwhile, so this list does not move under the loop; killed ones
    // stay in it (inactive) until the sweep below.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        Tween* t = tweens_[i].get();
        // Tested at each step, because a callback run earlier in this loop may have killed this
        // tween or put it in a sequence.
        if (!t->active_ || t->parent_) continue;
        t->Tick(t->unscaled_ ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_ || t->parent_; });
    if (!pending_.empty()) {
        // Moving leaves null pointers behind, and ForEachLive dereferences entries without a
        // check, so pending_ must be emptied straight after.
        tweens_.insert(tweens_.end(), std::make_move_iterator(pending_.begin()),
                       std::make_move_iterator(pending_.end()));
        pending_.clear();
    }
}

template <class F>
void TweenManager::ForEachLive(F&& f) const {
    for (const auto* list : {&tweens_, &pending_})
        for (const auto& t : *list)
            if (t->active_ && !t->parent_) f(t);
}

// A null id matches every live tween. The result shares ownership, so its tweens outlast changes
// to the lists.
std::vector<TweenPtr> TweenManager::Matching(const std::string* id) const {
    std::vector<TweenPtr> out;
    ForEachLive([&](const TweenPtr& t) {
        if (!id || t->id_ == *id) out.push_back(t);
    });
    return out;
}

int TweenManager::Kill(const std::string& id, bool complete) {
    // Collected first: the callbacks of the killed tweens may make or kill tweens.
    auto victims = Matching(&id);
    int n = 0;
    // A callback of an earlier victim may already have ended this one; only those killed here are
    // counted.
    for (auto& t : victims)
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::KillAll(bool complete) {
    auto victims = Matching(nullptr);
    int n = 0;
    for (auto& t : victims)
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

std::vector<TweenPtr> TweenManager::TweensById(const std::string& id) const {
    return Matching(&id);
}

bool TweenManager::IsTweening(const std::string& id) const {
    bool found = false;
    ForEachLive([&](const TweenPtr& t) { found = found || (!t->paused_ && t->id_ == id); });
    return found;
}

int TweenManager::PlayingCount() const {
    int n = 0;
    ForEachLive([&](const TweenPtr& t) { n += t->paused_ ? 0 : 1; });
    return n;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    ForEachLive([&](const TweenPtr&) { ++n; });
    return n;
}

int Kill(const std::string& id, bool complete) {
    World* w = World::CurrentOrNull();
    return w ? w->tweens().Kill(id, complete) : 0;
}

int KillAll(bool complete) {
    World* w = World::CurrentOrNull();
    return w ? w->tweens().KillAll(complete) : 0;
}

bool IsTweening(const std::string& id) {
    World* w = World::CurrentOrNull();
    return w && w->tweens().IsTweening(id);
}

namespace detail {
void Launch(const TweenPtr& tween, bool useDefaultEase) {
    World* w = World::CurrentOrNull();
    if (!w) {
        Log::Error("A tween was made with no world to play it");
        return;
    }
    // Applied before the factory returns the tween, so a SetEase chained by the caller overrides
    // the default.
    if (useDefaultEase) tween->SetEase(w->tweens().defaultEase());
    w->tweens().Add(tween);
}
}  // namespace detail

}  // namespace engine::tween
