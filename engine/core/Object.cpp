/*
 * Gives each object a unique number and a shared liveness record; the destructor clears its
 * target, which makes every remaining Ref read as null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string n)
    : name(std::move(n)), instanceId_(nextInstanceId.fetch_add(1)), liveness_(std::make_shared<Liveness>()) {
    liveness_->target = this;
}

Object::~Object() { liveness_->target = nullptr; }

}  // namespace engine
