#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// Happenings of the application as a whole that do not belong to one object.
struct Application {
    // A file was dropped on the window (its full path).
    static inline Event<const std::string&> fileDropped;
};

}  // namespace engine
