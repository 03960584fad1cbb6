#pragma once

#include <cstdint>

namespace vantor {

// Where a queued task is: waiting for its turn, at work, or finished (with a result or not).
enum class TaskState : std::int32_t {
    Ready = 0,
    Running = 1,
    Completed = 2,
};

}  // namespace vantor
