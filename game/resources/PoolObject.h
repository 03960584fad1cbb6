#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// Marks an object as a copy belonging to a pool, so it can be handed back to the right one.
class PoolObject : public engine::Behaviour {
public:
    // The pool it belongs to (also the resource path of the pool's template).
    std::string poolName;
    // True while it lies free in its pool.
    bool isPooled = false;
    // Its place on its pool's list of copies handed out, -1 while free.
    int inUseSlot = -1;
};
