/*
 * Runs one piece of asynchronous work and tells listeners how it went. RunTask starts Run, which
 * takes a Ready task to Running and gives DoSomething a completion. Calls of that completion land
 * in Report, which passes on progress or moves the task to Completed and keeps the result in
 * CacheObject. TryRetry puts a completed task back to Ready so that it can run again.
 */
#include "game/resources/NormalTask.h"

#include <utility>

#include "engine/core/Log.h"

namespace vantor {

NormalTask::ListenerToken NormalTask::AddListener(Listener listener) {
    // An empty listener is not registered and yields token 0, which RemoveListener ignores.
    return listener ? Completed.AddListener(std::move(listener)) : 0;
}

NormalTask::ListenerToken NormalTask::AddListener(engine::Object* owner, Listener listener) {
    return listener ? Completed.AddListener(owner, std::move(listener)) : 0;
}

void NormalTask::RemoveListener(ListenerToken listener) {
    if (listener != 0) Completed.RemoveListener(listener);
}

void NormalTask::RemoveAllListeners() {
    Completed.RemoveAllListeners();
}

std::shared_ptr<NormalTask> NormalTask::SetStay(bool stay) {
    IsStay = stay;
    return shared_from_this();
}

std::shared_ptr<NormalTask> NormalTask::SetRetry(bool retry) {
    IsRetry = retry;
    return shared_from_this();
}

void NormalTask::TryRetry() {
    // A running task is left alone, so its work is not started a second time.
    if (TaskState == vantor::TaskState::Completed) TaskState = vantor::TaskState::Ready;
}

void NormalTask::TryCompleted() {
    // A copy: a listener may drop the task's result or the task itself.
    std::shared_ptr<engine::Object> result = CacheObject;
    const float progress = result ? 1.f : 0.f;
    Completed.Invoke(std::move(result), progress);
}

engine::Routine NormalTask::RunTask(std::function<void()> onCompleted) {
    // lock() gives null for a task no shared_ptr owns, where shared_from_this would throw; Run
    // then ends without calling onCompleted.
    std::shared_ptr<NormalTask> self = weak_from_this().lock();
    if (!self) engine::Log::Error("NormalTask \"" + TaskId + "\" cannot run: it is not held by a shared_ptr");
    return Run(std::move(self), std::move(onCompleted));
}

engine::Routine NormalTask::Run(std::shared_ptr<NormalTask> task, std::function<void()> onCompleted) {
    if (!task || task->TaskState != vantor::TaskState::Ready) co_return;
    task->TaskState = vantor::TaskState::Running;
    if (!task->DoSomething) {
        // Nothing to do: it ends at once without a result, as failed work would.
        Report(task, onCompleted, nullptr, 1.f);
        co_return;
    }
    // The completion holds the task weakly, so work that keeps the completion does not keep the
    // task alive.
    std::weak_ptr<NormalTask> weak = task;
    Completion done = [weak, onCompleted](std::shared_ptr<engine::Object> result, float progress) {
        Report(weak, onCompleted, std::move(result), progress);
    };
    engine::Routine work = task->DoSomething(std::move(done));
    co_await work;
}

void NormalTask::Report(const std::weak_ptr<NormalTask>& weak, const std::function<void()>& onCompleted,
                        std::shared_ptr<engine::Object> result, float progress) {
    std::shared_ptr<NormalTask> task = weak.lock();
    // Only a running task reports: a second end from the same work changes nothing.
    if (!task || task->TaskState != vantor::TaskState::Running) return;
    task->Process = progress;
    // A null result at 0.4 is progress and the task stays Running; null at 1 is a failed end, and
    // a non-null result ends the task at any progress.
    if (!result && progress < 1.f) {
        task->Completed.Invoke(nullptr, progress);
        return;
    }
    // State and cache are set before the listeners run, so a listener may already call TryRetry;
    // onCompleted comes last.
    task->TaskState = vantor::TaskState::Completed;
    task->CacheObject = result;
    task->Completed.Invoke(std::move(result), progress);
    if (onCompleted) onCompleted();
}

}  // namespace vantor
