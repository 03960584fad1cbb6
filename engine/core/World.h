#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"

namespace engine {

class Behaviour;
namespace tween {
class TweenManager;
}

namespace detail {
struct RoutineTask {
    unsigned long long id = 0;
    Behaviour* owner = nullptr;
    std::vector<Routine::Handle> stack;  // innermost routine last
    Wait::Kind waitKind = Wait::Kind::NextFrame;
    bool waiting = false;
    int waitFrame = 0;
    double waitUntil = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};
}  // namespace detail

// Where the frame runs: owns every GameObject, and steps them through the frame in a fixed order.
// One World is current at a time (the last one constructed); engine calls without an explicit
// world go to it.
class World {
public:
    enum class Phase { Idle, Input, Start, Fixed, Update, Routines, Tweens, LateUpdate, Render, EndOfFrame, Destroy };

    explicit World(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // One frame that simulates `deltaSeconds` of unscaled time.
    void Step(float deltaSeconds);
    // One frame whose length the clock decides.
    void Step();

    Clock& clock() { return *clock_; }
    Phase phase() const { return phase_; }

    // Hooks: after the engine's own input handling (the UI event system, say), and drawing after
    // LateUpdate.
    std::function<void()> inputPhase;
    std::function<void()> renderPhase;
    // Called after the destroy queue each frame (storage flushes, for instance).
    std::vector<std::function<void()>> endOfFrameServices;

    void ApplicationPause(bool paused);
    // Tells every behaviour the application is quitting (once, however often it is called).
    void ApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Engine scenes: named builders; loading one destroys every root that is not kept across loads.
    using SceneBuilder = std::function<void(World&)>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Loads at the end of the current frame (or now, between frames). False for an unknown name.
    bool LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Every live object in creation order.
    template <class F>
    void ForEachObject(F&& f) const {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i] && !objects_[i]->IsDestroying()) f(objects_[i].get());
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    tween::TweenManager& tweens() { return *tweens_; }

    // Used by GameObject and Behaviour.
    void Adopt(std::unique_ptr<GameObject> go);
    void QueueDestroy(Object* obj);
    void DestroyNow(Object* obj);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void BehaviourEnabled(Behaviour* b);
    void BehaviourDisabled(Behaviour* b);
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, RoutineHandle h);
    void StopAllRoutines(Behaviour* owner);
    int RoutineCount(const Behaviour* owner) const;
    void SetWait(detail::RoutineTask* task, const Wait& w);
    void AddInvoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;

private:
    struct InvokeEntry {
        Behaviour* owner;
        std::string name;
        double due;
        float repeat;
        int createdFrame;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void BeginFrame(float dt);
    void RunStarts();
    void RunFixed();
    void RunUpdates(bool late);
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void RunDestroyQueue();
    void RunPendingSceneLoad();
    void Drive(detail::RoutineTask* task);
    void FinishTask(detail::RoutineTask* task);
    bool Ready(const detail::RoutineTask& t, bool endOfFrame) const;
    void Compact();
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ForgetBehaviour(Behaviour* b);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<tween::TweenManager> tweens_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> updatables_;
    size_t updatableHoles_ = 0;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<std::unique_ptr<detail::RoutineTask>> routines_;
    unsigned long long nextRoutineId_ = 0;
    std::vector<InvokeEntry> invokes_;
    std::vector<Ref<Object>> destroyQueue_;
    std::string pendingScene_;
    std::string activeScene_;
    Phase phase_ = Phase::Idle;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool tearingDown_ = false;
    World* previous_ = nullptr;
};

}  // namespace engine
