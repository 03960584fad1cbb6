/*
 * Drives the game one frame at a time and owns its objects. Step advances the clocks, then runs
 * input, starts, fixed steps, updates, routines, delayed calls, tweens, late updates, rendering
 * and end-of-frame work in a set order. Callbacks may add or remove entries in the lists being
 * walked, so removal from the update, routine and delayed-call lists leaves a null slot or a flag,
 * and Compact tidies up late in the frame. A routine is a stack of coroutine frames: Drive resumes
 * the top one, SetWait records what it waits for, and Ready decides when it goes on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The world that Current returns. The constructor saves the earlier value in previous_ and the
// destructor restores it, so worlds can be nested if the inner one is destroyed first.
World* current = nullptr;

std::map<std::string, World::SceneBuilder>& SceneRegistry() {
    // Built on first use, so scenes can be registered during static initialisation in another
    // source file, whatever the order. It is shared by all worlds.
    static std::map<std::string, World::SceneBuilder> registry;
    return registry;
}
}  // namespace

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(current) {
    current = this;
    Time::Reset();
    MainThread::BindToCurrentThread();
    tweens_ = std::make_unique<tween::TweenManager>();
}

World::~World() {
    tearingDown_ = true;
    // Teardown runs OnDisable and OnDestroy, and those callbacks must find this world through
    // Current.
    current = this;
    // Roots last to first, each with its whole hierarchy, with the usual OnDisable/OnDestroy calls.
    while (!roots_.empty()) DestroyGameObjectNow(roots_.back());
    // A coroutine handle does not free its frame by itself, so unfinished tasks are ended before
    // their records are dropped.
    for (auto& t : routines_)
        if (!t->finished) FinishTask(t.get());
    routines_.clear();
    tweens_.reset();
    objects_.clear();
    current = previous_;
}

World& World::Current() { return *current; }
World* World::CurrentOrNull() { return current; }

// ---------------------------------------------------------------------------------------------
// The frame

void World::Step() { Step(static_cast<float>(clock_->NextDelta())); }

void World::BeginFrame(float dt) {
    if (dt < 0) dt = 0;
    Time::unscaledDeltaTime = dt;
    // The frame is clipped first and scaled second: a 0.5 s stall at timeScale 2 gives a deltaTime
    // of about 0.67, while the unscaled clocks take the full 0.5.
    Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::unscaledTimeAsDouble += dt;
    Time::timeAsDouble += Time::deltaTime;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::time = static_cast<float>(Time::timeAsDouble);
    clock_->Advance(dt);
    Time::realtimeSinceStartup = clock_->Now();
    ++Time::frameCount;
}

void World::Step(float deltaSeconds) {
    World* saved = current;
    // Callbacks in this frame reach this world through Current; the earlier one is put back at the
    // end.
    current = this;
    BeginFrame(deltaSeconds);

    phase_ = Phase::Input;
    MainThread::Drain();
    Input::ProcessFrame();
    ui::EventSystem::RunFrame();
    ColliderPointer::Dispatch();
    if (inputPhase) inputPhase();

    phase_ = Phase::Start;
    // Comes before the fixed and normal updates, which skip behaviours that have not started.
    RunStarts();

    phase_ = Phase::Fixed;
    RunFixed();

    phase_ = Phase::Update;
    RunUpdates(false);

    phase_ = Phase::Routines;
    // Runs after Update, so wait conditions see the values this frame's updates produced.
    RunRoutines(false);
    RunInvokes();

    phase_ = Phase::Tweens;
    tweens_->Update(Time::deltaTime, Time::unscaledDeltaTime);

    phase_ = Phase::LateUpdate;
    RunUpdates(true);

    phase_ = Phase::Render;
    if (renderPhase) renderPhase();

    phase_ = Phase::EndOfFrame;
    RunRoutines(true);

    phase_ = Phase::Destroy;
    // Compact goes last because both the destroy queue and a scene change leave empty slots for it
    // to close.
    RunDestroyQueue();
    RunPendingSceneLoad();
    Compact();

    phase_ = Phase::Idle;
    // The phase is already Idle here, so a LoadScene call from a service switches the scene at
    // once.
    for (auto& service : endOfFrameServices)
        if (service) service();
    current = saved ? saved : this;
}

void World::RunStarts() {
    // Starts queued by these Starts run now too: an object made in Start updates this frame.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i];
        // ForgetBehaviour blanks the entry of a behaviour destroyed while it was queued.
        if (!b) continue;
        b->startQueued_ = false;
        // A behaviour that is inactive now is dropped from the queue. With startQueued_ cleared,
        // BehaviourEnabled can queue it again later.
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so being disabled and enabled again inside Start does not queue a
        // second one.
        b->started_ = true;
        b->Start();
    }
    pendingStarts_.clear();
}

void World::RunFixed() {
    fixedAccumulator_ += Time::deltaTime;
    Time::inFixedTimeStep = true;
    // Time left over carries into the next frame: 0.05 s with a 0.02 step runs two steps and keeps
    // 0.01. The test for a positive step prevents an endless loop, as subtracting 0 would not
    // lower the total.
    while (fixedAccumulator_ >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        for (size_t i = 0; i < updatables_.size(); ++i) {
            Behaviour* b = updatables_[i];
            if (b && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
        }
    }
    Time::inFixedTimeStep = false;
}

void World::RunUpdates(bool late) {
    // Behaviours enabled during this loop are appended; they have not started, so they wait.
    for (size_t i = 0; i < updatables_.size(); ++i) {
        Behaviour* b = updatables_[i];
        if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
        if (late)
            b->LateUpdate();
        else
            b->Update();
    }
}

// Reaches active behaviours even if their Start has not run yet, unlike the update loops.
void World::ApplicationPause(bool paused) {
    for (size_t i = 0; i < updatables_.size(); ++i)
        if (Behaviour* b = updatables_[i]; b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    // After the game's own handlers, so what they stored on the way out is on disk.
    if (paused && PlayerPrefs::IsOpen()) PlayerPrefs::Save();
}

void World::ApplicationQuit() {
    if (quitSent_) return;
    quitSent_ = true;
    for (size_t i = 0; i < updatables_.size(); ++i)
        if (Behaviour* b = updatables_[i]; b && b->isActiveAndEnabled()) b->OnApplicationQuit();
    if (PlayerPrefs::IsOpen()) PlayerPrefs::Save();
    // Set after the handlers and the save, so a loop that stops on this flag does not cut them
    // short.
    quitRequested_ = true;
}

// ---------------------------------------------------------------------------------------------
// Objects

void World::Adopt(std::unique_ptr<GameObject> go) {
    // Lets DestroyGameObjectNow find the owning slot without a search; Compact rewrites it when
    // slots move.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
}

void World::AddRoot(GameObject* go) { roots_.push_back(go); }
void World::RemoveRoot(GameObject* go) { std::erase(roots_, go); }

void World::BehaviourEnabled(Behaviour* b) {
    // A negative slot means the behaviour is not in the list, so enabling it twice does not make
    // it update twice.
    if (b->updateSlot_ < 0) {
        b->updateSlot_ = static_cast<long>(updatables_.size());
        updatables_.push_back(b);
    }
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        pendingStarts_.push_back(b);
    }
}

void World::BehaviourDisabled(Behaviour* b) {
    if (b->updateSlot_ >= 0) {
        // Blanked rather than erased, so the slots of other behaviours and any loop in progress
        // stay correct. Enabling it again appends it, which moves it to the end of the update
        // order.
        updatables_[static_cast<size_t>(b->updateSlot_)] = nullptr;
        b->updateSlot_ = -1;
        ++updatableHoles_;
    }
    // Disabling ends routines but leaves delayed calls alone; those are cancelled in
    // ForgetBehaviour.
    StopAllRoutines(b);
}

void World::ForgetBehaviour(Behaviour* b) {
    BehaviourDisabled(b);
    // Replaced with null instead of erased because RunStarts may be walking this list.
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
    for (auto& inv : invokes_)
        if (inv.owner == b) inv.cancelled = true;
}

void World::QueueDestroy(Object* obj) {
    // Marking happens on the first request, so repeated requests for one object queue it once.
    if (obj->IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // The whole hierarchy stops receiving calls from now on.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->MarkDestroying();
            for (auto& c : g->components_) c->MarkDestroying();
            for (auto* child : g->transform()->children()) stack.push_back(child->gameObject());
        }
    } else if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    } else {
        obj->MarkDestroying();
    }
    destroyQueue_.emplace_back(obj);
}

void World::RunDestroyQueue() {
    // Destroying may queue more (an OnDestroy that destroys another object): run until empty.
    while (!destroyQueue_.empty()) {
        // Moving the queue out lets callbacks append new requests without disturbing the batch
        // being walked.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch)
            if (Object* obj = ref.Get()) DestroyNow(obj);
    }
}

void World::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->world_ == this) DestroyGameObjectNow(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (!go) return;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // The flag is cleared before OnDisable, so a nested path into this code cannot call it a
        // second time.
        if (b->active_) {
            b->active_ = false;
            b->OnDisable();
        }
        ForgetBehaviour(b);
        if (b->awakened_) b->OnDestroy();
        ForgetBehaviour(b);  // OnDestroy may have started something
    }
    // Find again: callbacks may have changed the list.
    it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning pointer is what frees the component, so c must not be used after this.
    if (it != list.end()) list.erase(it);
}

void World::DestroyGameObjectNow(GameObject* go) {
    go->MarkDestroying();
    // Children first, deepest first, last child first.
    while (!go->transform()->children().empty()) {
        GameObject* child = go->transform()->children().back()->gameObject();
        DestroyGameObjectNow(child);
    }
    // The first pass disables every behaviour before the second calls OnDestroy, so those handlers
    // run while the object's other components still exist but are no longer active.
    for (size_t i = go->components_.size(); i-- > 0;) {
        // A callback may have removed components, so the index is checked against the current
        // size.
        if (i >= go->components_.size()) continue;
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b) continue;
        b->MarkDestroying();
        if (b->active_) {
            b->active_ = false;
            b->OnDisable();
        }
        ForgetBehaviour(b);
    }
    for (size_t i = go->components_.size(); i-- > 0;) {
        if (i >= go->components_.size()) continue;
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (b && b->awakened_) {
            // Cleared first so that OnDestroy runs once, even if a callback leads back here.
            b->awakened_ = false;
            b->OnDestroy();
            ForgetBehaviour(b);
        }
    }
    // Children created by OnDestroy/OnDisable go too.
    while (!go->transform()->children().empty())
        DestroyGameObjectNow(go->transform()->children().back()->gameObject());

    Transform* parent = go->transform()->parent();
    if (parent)
        std::erase(parent->children_, go->transform());
    else
        RemoveRoot(go);
    // The object is out of its parent's list or the roots by now, so nothing in the hierarchy
    // points to it when it is freed.
    go->transform()->parent_ = nullptr;

    size_t index = go->worldIndex_;
    // Ownership leaves the list before the object is freed, so code run by its destructor sees an
    // empty slot instead of a half-destroyed object.
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Keep creation order: leave a hole and compact at the end of the frame.
    objects_[index] = nullptr;
    owned.reset();
}

void World::Compact() {
    // Rebuilds when there are more than 64 holes and they exceed a quarter of the list: 65 holes
    // among 200 slots qualify, among 300 they do not. Survivors keep their order and get new slot
    // numbers.
    if (updatableHoles_ > 64 && updatableHoles_ * 4 > updatables_.size()) {
        size_t w = 0;
        for (size_t r = 0; r < updatables_.size(); ++r)
            if (Behaviour* b = updatables_[r]) {
                b->updateSlot_ = static_cast<long>(w);
                updatables_[w++] = b;
            }
        updatables_.resize(w);
        updatableHoles_ = 0;
    }
    size_t w = 0;
    bool holes = false;
    for (auto& o : objects_)
        if (!o) {
            holes = true;
            break;
        }
    if (holes) {
        for (size_t r = 0; r < objects_.size(); ++r)
            if (objects_[r]) {
                objects_[r]->worldIndex_ = w;
                objects_[w++] = std::move(objects_[r]);
            }
        objects_.resize(w);
    }
    // Finished tasks stay until now because RunRoutines and Drive hold raw pointers to them while
    // callbacks run.
    std::erase_if(routines_, [](auto& t) { return t->finished; });
    std::erase_if(invokes_, [](auto& i) { return i.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    SceneRegistry()[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) { return SceneRegistry().count(name) > 0; }

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it has not been registered", name));
        return false;
    }
    // During a frame only the name is stored, so the last request wins and the current scene
    // survives until the destroy phase.
    pendingScene_ = name;
    if (phase_ == Phase::Idle) RunPendingSceneLoad();
    return true;
}

void World::RunPendingSceneLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    // Emptied before the builder runs, so a load requested from inside it is not wiped.
    pendingScene_.clear();
    auto roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        GameObject* go = *it;
        if (!go->dontDestroyOnLoad_ && std::find(roots_.begin(), roots_.end(), go) != roots_.end())
            DestroyGameObjectNow(go);
    }
    // Destroying the old roots may have queued further objects; they go before the builder runs.
    RunDestroyQueue();
    activeScene_ = name;
    // A copy, so registering the same name again during the build cannot replace the function
    // being run.
    auto builder = SceneRegistry()[name];
    if (builder) builder(*this);
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = ++nextRoutineId_;
    task->owner = owner;
    // The task's stack takes over the frame, and FinishTask or Drive destroys it.
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    detail::RoutineTask* raw = task.get();
    routines_.push_back(std::move(task));
    RoutineHandle handle{raw->id};
    // Runs the routine up to its first wait before returning. If it ends without waiting, the
    // handle returned names a task that is already finished.
    Drive(raw);
    return handle;
}

void World::SetWait(detail::RoutineTask* task, const Wait& w) {
    task->waiting = true;
    task->waitKind = w.kind();
    // Ready needs a later frame than this one for every kind but EndOfFrame, which is why a
    // zero-second wait still gives up the frame.
    task->waitFrame = Time::frameCount;
    task->predicate = nullptr;
    switch (w.kind()) {
        case Wait::Kind::NextFrame: break;
        // Asked for at 2.0, a 0.5 s wait ends at the first frame whose scaled time is at least
        // 2.5. While timeScale is 0 that clock stands still and so does the wait.
        case Wait::Kind::Seconds: task->waitUntil = Time::timeAsDouble + w.seconds(); break;
        case Wait::Kind::SecondsRealtime: task->waitUntil = Time::realtimeSinceStartup + w.seconds(); break;
        case Wait::Kind::EndOfFrame:
            // Asked for after this frame's end-of-frame pass started: the next frame's.
            if (phase_ == Phase::EndOfFrame || phase_ == Phase::Destroy || phase_ == Phase::Idle)
                task->waitFrame = Time::frameCount + 1;
            break;
        case Wait::Kind::Until:
        case Wait::Kind::While: task->predicate = w.predicate(); break;
    }
}

bool World::Ready(const detail::RoutineTask& t, bool endOfFrame) const {
    if (!t.waiting) return false;
    if (t.waitKind == Wait::Kind::EndOfFrame) return endOfFrame && Time::frameCount >= t.waitFrame;
    // A wait asked for in frame 10 is refused in frame 10 and first tested in frame 11, in the
    // normal pass.
    if (endOfFrame || Time::frameCount <= t.waitFrame) return false;
    switch (t.waitKind) {
        case Wait::Kind::NextFrame: return true;
        case Wait::Kind::Seconds: return Time::timeAsDouble >= t.waitUntil;
        case Wait::Kind::SecondsRealtime: return Time::realtimeSinceStartup >= t.waitUntil;
        // An empty predicate counts as met for both Until and While, so such a wait cannot hang.
        case Wait::Kind::Until: return !t.predicate || t.predicate();
        case Wait::Kind::While: return !t.predicate || !t.predicate();
        case Wait::Kind::EndOfFrame: return false;
    }
    return false;
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started during this pass ran to their first wait already; they are not resumed
    // again in the same pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineTask* t = routines_[i].get();
        if (t->finished || t->running) continue;
        // Ends the routine for good; enabling the owner again does not resume it.
        if (!t->owner->isActiveAndEnabled()) {
            FinishTask(t);
            continue;
        }
        if (Ready(*t, endOfFrame)) Drive(t);
    }
}

void World::Drive(detail::RoutineTask* task) {
    task->running = true;
    while (!task->stack.empty() && !task->stopRequested) {
        Routine::Handle h = task->stack.back();
        // Awaiting another routine pushes it onto the stack during resume. Depth 1 growing to 2
        // therefore means a child was added, while an unchanged depth means a real wait.
        size_t depth = task->stack.size();
        task->waiting = false;
        h.resume();
        if (h.done()) {
            // The error is stored in the promise, which lives inside the frame, so it is copied
            // out before the frame is destroyed.
            std::exception_ptr error = h.promise().error;
            task->stack.pop_back();
            h.destroy();
            if (error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    Log::Error(Format("Routine on '{0}' failed: {1}", task->owner->gameObject()->name, e.what()));
                } catch (...) {
                    Log::Error(Format("Routine on '{0}' failed", task->owner->gameObject()->name));
                }
                // An error in a nested routine is not passed to its parent; the whole stack is
                // dropped.
                task->stopRequested = true;
            }
            continue;  // the parent resumes at once
        }
        if (task->stack.size() > depth) continue;  // a nested routine was pushed: run it now
        break;                                     // suspended on a wait
    }
    task->running = false;
    // Handles a stop requested while the routine was running, now that it is suspended and its
    // frames can be destroyed.
    if (task->stopRequested || task->stack.empty()) FinishTask(task);
}

void World::FinishTask(detail::RoutineTask* task) {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a routine that stops
    // itself is only marked here and Drive finishes it.
    if (task->running) {
        task->stopRequested = true;  // destroyed once it suspends
        return;
    }
    task->finished = true;
    task->predicate = nullptr;
    // Innermost first, since a nested routine may hold references to its parent's locals.
    while (!task->stack.empty()) {
        Routine::Handle h = task->stack.back();
        task->stack.pop_back();
        h.destroy();
    }
}

void World::StopRoutine(Behaviour* owner, RoutineHandle h) {
    for (auto& t : routines_)
        if (t->id == h.id && t->owner == owner && !t->finished) FinishTask(t.get());
}

void World::StopAllRoutines(Behaviour* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        detail::RoutineTask* t = routines_[i].get();
        if (t->owner == owner && !t->finished) FinishTask(t);
    }
}

int World::RoutineCount(const Behaviour* owner) const {
    int n = 0;
    // A running task that has been told to stop no longer counts, although its frames still exist.
    for (auto& t : routines_) n += (t->owner == owner && !t->finished && !t->stopRequested) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(Behaviour* owner, const std::string& name, float delay, float repeat,
                      std::function<void()> fn) {
    if (owner->IsDestroying()) return;
    // A negative delay is treated as 0, and the stored frame number keeps even a zero delay from
    // firing before the next frame.
    invokes_.push_back(InvokeEntry{owner, name, Time::timeAsDouble + std::max(0.f, delay), repeat, Time::frameCount,
                                   std::move(fn)});
}

void World::CancelInvoke(Behaviour* owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool World::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto& inv : invokes_)
        if (inv.owner == owner && inv.name == name && !inv.cancelled) return true;
    return false;
}

void World::RunInvokes() {
    // Earliest first; calls added while running wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        auto& inv = invokes_[i];
        if (!inv.cancelled && inv.createdFrame < Time::frameCount && Time::timeAsDouble >= inv.due) due.push_back(i);
    }
    // Stable, so calls due at the same moment run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [this](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    for (size_t i : due) {
        auto& inv = invokes_[i];
        // The flag is tested before the owner is touched, because the owner of a cancelled entry
        // may already be gone.
        if (inv.cancelled || inv.owner->IsDestroying()) continue;
        auto fn = inv.fn;  // the call may add invokes and move the list
        // The next time counts from the planned one, so late frames cause no drift. Due at 1.0
        // with repeat 0.5, a frame at 2.2 runs it once and sets 1.5, and later frames catch up one
        // call each. Rescheduling before the call lets the function cancel itself.
        if (inv.repeat > 0)
            invokes_[i].due += inv.repeat;
        else
            invokes_[i].cancelled = true;
        if (fn) fn();
    }
}

}  // namespace engine
