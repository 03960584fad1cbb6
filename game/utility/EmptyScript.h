#pragma once

#include "engine/core/Behaviour.h"

namespace vantor {

// A component with no behaviour of its own: it hosts delayed routines for a plain object.
class EmptyScript : public engine::Behaviour {};

}  // namespace vantor
