#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

void Routine::await_suspend(Handle parent) {
    // The scheduler's loop resumes the child next (a trampoline, not a nested resume), so deep
    // chains of nested routines do not grow the stack.
    detail::RoutineTask* task = parent.promise().task;
    Handle child = Release();
    child.promise().task = task;
    task->stack.push_back(child);
    task->waiting = false;
}

void Wait::await_suspend(Routine::Handle h) const {
    detail::RoutineTask* task = h.promise().task;
    task->owner->gameObject()->world()->SetWait(task, *this);
}

}  // namespace engine
