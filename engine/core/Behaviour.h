#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class World;

// A component with game logic. The World calls the lifecycle methods in the frame order;
// `enabled` gates the per-frame calls.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Pointer calls from a collider on this object (delivered by the input layer).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // Runs the routine up to its first wait now; it then resumes from the World's frame. Refused
    // (with a warning) when this behaviour is not active and enabled. The routine stops when this
    // behaviour is disabled, its object deactivated, or either destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int runningRoutineCount() const;

    // Named delayed calls on scaled time. They survive deactivation and end with this behaviour.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float repeatRate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

protected:
    Behaviour() { behaviour_ = this; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool active_ = false;  // between OnEnable and OnDisable
    bool startQueued_ = false;
    long updateSlot_ = -1;
};

}  // namespace engine
