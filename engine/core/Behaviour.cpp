/*
 * Keeps a behaviour's enabled and active flags in step with the World, and passes its routines and
 * named calls on to it. The World does the scheduling, with this behaviour as the owner of each
 * entry. The object is the way to the World, so routine calls check for one first.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* go = gameObject();
    // Before Awake or during destruction only the flag changes, with no callbacks.
    if (!go || !awakened_ || IsDestroying()) return;
    if (on && go->activeInHierarchy() && !active_) {
        // Set before OnEnable, so that routines started there are accepted.
        active_ = true;
        go->world()->BehaviourEnabled(this);
        OnEnable();
    } else if (!on && active_) {
        // Cleared before OnDisable, where isActiveAndEnabled() is thus already false and
        // StartRoutine refuses.
        active_ = false;
        go->world()->BehaviourDisabled(this);
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return active_ && !IsDestroying(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Awake runs as the object becomes active, just before OnEnable: a routine started there
    // belongs to a behaviour that is about to run.
    const bool awakening = enabled_ && !IsDestroying() && gameObject() && gameObject()->activeInHierarchy();
    if (!isActiveAndEnabled() && !awakening) {
        Log::Warning(Format("Routine couldn't be started because the game object '{0}' is inactive",
                            gameObject() ? gameObject()->name : std::string("?")));
        return {};
    }
    return gameObject()->world()->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // An empty handle is ignored.
    if (handle && gameObject()) gameObject()->world()->StopRoutine(this, handle);
}

void Behaviour::StopAllRoutines() {
    if (gameObject()) gameObject()->world()->StopAllRoutines(this);
}

int Behaviour::runningRoutineCount() const { return gameObject() ? gameObject()->world()->RoutineCount(this) : 0; }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    // The rate of -1 fills the slot where InvokeRepeating passes its interval. Named calls need an
    // attached object, as gameObject() is used unchecked.
    gameObject()->world()->AddInvoke(this, name, delay, -1.f, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> fn) {
    gameObject()->world()->AddInvoke(this, name, delay, repeatRate, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) { gameObject()->world()->CancelInvoke(this, &name); }
// Null stands in for the name when none is given.
void Behaviour::CancelInvoke() { gameObject()->world()->CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return gameObject()->world()->IsInvoking(this, name); }

}  // namespace engine
