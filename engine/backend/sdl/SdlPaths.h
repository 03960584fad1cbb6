#pragma once

#include <string>

namespace engine::sdl {

// The per-user folder SDL recommends for saved data (created if missing); empty when SDL has none.
std::string PrefPath(const std::string& organisation, const std::string& application);

}  // namespace engine::sdl
