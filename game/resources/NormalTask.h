#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/resources/TaskState.h"

namespace vantor {

// Raised with a task's result (or none) and its progress: a progress report while it runs, the
// outcome when it ends, and again whenever its queue re-announces it.
using TaskCompleted = engine::Event<std::shared_ptr<engine::Object>, float>;

// A piece of work that finishes later, run by a TaskHelper queue. The work is a function that
// takes a completion callback and returns the routine that does the work; the routine reports
// through the callback: (none, p < 1) is progress, anything else is the end.
//
// Tasks are shared between their queue and whoever asked for them: make them with
// std::make_shared, since a running task keeps itself alive through its routine.
class NormalTask : public std::enable_shared_from_this<NormalTask> {
public:
    using Completion = std::function<void(std::shared_ptr<engine::Object> result, float progress)>;
    using Work = std::function<engine::Routine(Completion)>;
    using Listener = TaskCompleted::Fn;
    using ListenerToken = TaskCompleted::Token;

    NormalTask() = default;
    NormalTask(std::string taskId, Work work) : TaskId(std::move(taskId)), DoSomething(std::move(work)) {}
    virtual ~NormalTask() = default;
    NormalTask(const NormalTask&) = delete;
    NormalTask& operator=(const NormalTask&) = delete;

    bool IsRetry = false;
    vantor::TaskState TaskState = vantor::TaskState::Ready;
    // The result, once the task has completed with one.
    std::shared_ptr<engine::Object> CacheObject;
    std::string TaskId;
    float Process = 0.f;
    bool IsStay = false;
    Work DoSomething;
    TaskCompleted Completed;

    // A null listener is ignored (and answers 0). One bound to `owner` stops once it is destroyed.
    ListenerToken AddListener(Listener listener);
    ListenerToken AddListener(engine::Object* owner, Listener listener);
    void RemoveListener(ListenerToken listener);
    void RemoveAllListeners();

    std::shared_ptr<NormalTask> SetStay(bool stay);
    std::shared_ptr<NormalTask> SetRetry(bool retry);

    // A task that completed goes back to Ready, to be run again.
    void TryRetry();
    // Tells every listener where the task stands: its result with progress 1, or none with 0.
    void TryCompleted();

    // Runs the work when the task is Ready (otherwise the routine does nothing); `onCompleted` runs
    // once the work reports its end. A task that is not held by a shared_ptr cannot run.
    engine::Routine RunTask(std::function<void()> onCompleted);

private:
    static engine::Routine Run(std::shared_ptr<NormalTask> task, std::function<void()> onCompleted);
    static void Report(const std::weak_ptr<NormalTask>& task, const std::function<void()>& onCompleted,
                       std::shared_ptr<engine::Object> result, float progress);
};

}  // namespace vantor
