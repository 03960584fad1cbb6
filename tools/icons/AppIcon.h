#pragma once

#include <cstdint>
#include <vector>

// The game's icon: one jigsaw piece, bevelled and casting a shadow, on a rounded tile in the
// game's colours. Straight-alpha RGBA, top row first, `size` × `size` pixels.
namespace AppIcon {

std::vector<uint8_t> Render(int size);

}  // namespace AppIcon
