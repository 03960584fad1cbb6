#pragma once

#include <cstdint>
#include <span>

namespace pictures {

// The smallest standard deviation of brightness (0..255) over square patches of the given side,
// taken every `step` pixels (side a multiple of step): how much a player has to go on in the
// calmest part of a picture.
float FlattestPatch(std::span<const uint8_t> rgba, int width, int height, int side, int step);

}  // namespace pictures
