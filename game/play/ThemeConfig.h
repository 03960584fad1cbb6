#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

// One board theme: the sprite each themed element shows, by the element's position in the list
// (the positions are listed in game/scenes/skin/Themes.h). Every theme has the same positions.
struct ThemeConfig {
    std::vector<std::shared_ptr<engine::Sprite>> lstSpr;
};
