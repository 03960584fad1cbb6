#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Clips everything under it to its rectangle (axis-aligned, in screen space).
class RectMask2D : public Behaviour {};

}  // namespace engine::ui
