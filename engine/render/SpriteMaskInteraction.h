/*
 * Names the ways a renderer's sprite can respond to masks.
 */
#pragma once

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

}  // namespace engine
