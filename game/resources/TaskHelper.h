#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/resources/NormalTask.h"
#include "game/utility/DelayBehaviour.h"

namespace vantor {

// A serial queue of tasks on an object of its own that survives scene loads: tasks run one at a
// time, in order, and a task that ends without a result is run again on a later pass until it
// brings one. Queues are found by name; each runs independently of the others. Main thread only.
class TaskHelper : public DelayBehaviour {
public:
    static constexpr const char* kDownload = "Download";
    static constexpr const char* kMiniDownload = "MiniDownload";
    static constexpr const char* kLocal = "Local";

    std::vector<std::shared_ptr<NormalTask>> tasks;

    // Every queue made so far, by name.
    static inline std::map<std::string, engine::Ref<TaskHelper>> LoadingHelpers;

    // The queue of that name, made on first use.
    static TaskHelper* Get(const std::string& name);
    static TaskHelper* GetDownload() { return Get(kDownload); }
    static TaskHelper* GetMiniDownload() { return Get(kMiniDownload); }
    static TaskHelper* GetLocal() { return Get(kLocal); }
    // A queue of its own, under a new random GUID.
    static TaskHelper* Create();

    // Queues the task, unless one with the same id is queued already: that one is kept and
    // returned instead. At the end of the frame the kept task tells all its listeners where it
    // stands, and a queue pass follows.
    std::shared_ptr<NormalTask> AppendTask(std::shared_ptr<NormalTask> task);
    // Drops every task with that id, with all its listeners.
    void RemoveTask(const std::string& taskId);
    void remveAllTask();
    void RemoveTaskListeners(const std::string& taskId);
    void RemoveTaskListeners(const std::string& taskId, NormalTask::ListenerToken listener);
    // The queued task with that id, or a new empty one that is not queued.
    std::shared_ptr<NormalTask> GetTask(const std::string& taskId) const;

    void OnDestroy() override;

private:
    // Asks for a queue pass at the end of the frame: passes never run inside a task's own report,
    // so work that ends at once is tried again on the next frame, not in a loop.
    void DelayRun();
    void QueuePass();
    std::shared_ptr<NormalTask> Find(const std::string& taskId) const;

    std::string queueName_;
};

}  // namespace vantor
