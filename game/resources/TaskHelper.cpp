/*
 * Runs queued tasks one at a time through passes made at the end of a frame. AppendTask schedules
 * a report on the task's state, which in turn schedules a pass; the pass clears out finished
 * tasks, starts the next one, and hands it a callback that schedules another pass. LoadingHelpers
 * is shared by all queues and is kept in step by Get, which adds entries, and OnDestroy, which
 * removes them.
 */
#include "game/resources/TaskHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace vantor {

namespace {

// A version-4 GUID in its usual text form, from the engine's random source.
std::string NewGuid() {
    auto& engine = engine::Random::Engine();
    // Overwrites the version digit only: low bits 0xABCD become 0x4BCD. The next line forces the
    // top two bits to 10, so the fourth group starts with 8, 9, a or b.
    const std::uint64_t hi = (engine() & ~0xF000ull) | 0x4000ull;
    const std::uint64_t lo = (engine() & ~(3ull << 62)) | (2ull << 62);
    // 32 hex digits, 4 dashes and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace

TaskHelper* TaskHelper::Get(const std::string& name) {
    if (auto it = LoadingHelpers.find(name); it != LoadingHelpers.end()) {
        // An entry whose object is gone or being destroyed does not count; a new queue is made
        // below and takes over the name.
        if (TaskHelper* live = it->second.Get(); live && !live->IsDestroying()) return live;
    }
    engine::GameObject* go = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(go);
    TaskHelper* helper = go->AddComponent<TaskHelper>();
    // OnDestroy looks itself up by this name, so it must match the map key.
    helper->queueName_ = name;
    LoadingHelpers[name] = helper;
    return helper;
}

TaskHelper* TaskHelper::Create() {
    return Get(NewGuid());
}

void TaskHelper::OnDestroy() {
    // The entry may already belong to a successor made while this one was being destroyed; only
    // its own entry is erased.
    if (auto it = LoadingHelpers.find(queueName_); it != LoadingHelpers.end() && it->second.Get() == this)
        LoadingHelpers.erase(it);
}

std::shared_ptr<NormalTask> TaskHelper::Find(const std::string& taskId) const {
    for (const auto& task : tasks)
        if (task && task->TaskId == taskId) return task;
    return nullptr;
}

std::shared_ptr<NormalTask> TaskHelper::AppendTask(std::shared_ptr<NormalTask> task) {
    // Passes dereference queued tasks unchecked, so null must not get in.
    if (!task) return nullptr;
    std::shared_ptr<NormalTask> kept = Find(task->TaskId);
    if (!kept) {
        tasks.push_back(task);
        kept = std::move(task);
    }
    // The lambda shares ownership, so the task can still report if it is removed from the queue
    // before the frame ends.
    DelayEndFrame([this, kept] {
        kept->TryCompleted();
        DelayRun();
    });
    return kept;
}

void TaskHelper::DelayRun() {
    DelayEndFrame([this] { QueuePass(); });
}

void TaskHelper::QueuePass() {
    if (tasks.empty()) return;
    // A copy: listeners and retries run while the queue is walked.
    const std::vector<std::shared_ptr<NormalTask>> queued = tasks;
    for (const auto& task : queued) {
        if (task->TaskState != TaskState::Completed) continue;
        if (!task->CacheObject) {
            // The task keeps its place, so once it is Ready again it goes before those queued
            // after it.
            task->TryRetry();
        } else {
            task->RemoveAllListeners();
            std::erase(tasks, task);
        }
    }
    // One running task blocks any start; its own callback brings the next pass.
    for (const auto& task : tasks)
        if (task->TaskState == TaskState::Running) return;
    auto next = std::find_if(tasks.begin(), tasks.end(),
                             [](const auto& task) { return task->TaskState == TaskState::Ready; });
    if (next == tasks.end()) return;
    // Held here: the work may end at once, and its listeners may change the queue.
    const std::shared_ptr<NormalTask> task = *next;
    // The work may also keep its completion callback past this queue's life.
    engine::Ref<TaskHelper> self(this);
    StartRoutine(task->RunTask([self] {
        if (TaskHelper* live = self.Get()) live->DelayRun();
    }));
}

void TaskHelper::RemoveTask(const std::string& taskId) {
    std::erase_if(tasks, [&](const std::shared_ptr<NormalTask>& task) {
        if (task->TaskId != taskId) return false;
        task->RemoveAllListeners();
        return true;
    });
}

void TaskHelper::remveAllTask() {
    for (const auto& task : tasks) task->RemoveAllListeners();
    tasks.clear();
}

void TaskHelper::RemoveTaskListeners(const std::string& taskId) {
    for (const auto& task : tasks)
        if (task->TaskId == taskId) task->RemoveAllListeners();
}

void TaskHelper::RemoveTaskListeners(const std::string& taskId, NormalTask::ListenerToken listener) {
    for (const auto& task : tasks)
        if (task->TaskId == taskId) task->RemoveListener(listener);
}

std::shared_ptr<NormalTask> TaskHelper::GetTask(const std::string& taskId) const {
    if (auto found = Find(taskId)) return found;
    // Callers need no null check, but changes to this blank task never reach the queue.
    return std::make_shared<NormalTask>();
}

}  // namespace vantor
