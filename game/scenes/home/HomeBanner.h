#pragma once

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// The wide coloured banners of the library page that open a mode of their own (the classic cut,
// the player's photos): a card with a disc and its icon on the left, a title and a subtitle in
// the player's language, and a chevron on the right. The caller adds what is its own (a count)
// and what a tap does.
namespace HomeBanner {

struct Parts {
    engine::ui::Image* art = nullptr;
    engine::ui::Button* button = nullptr;
};

// `titleRight` is the room the title leaves on the right, for whatever the caller puts there.
Parts Build(engine::Transform* row, const char* name, engine::Color colour, const char* icon, const char* titleKey,
            const char* subtitleKey, float titleRight = 110);

}  // namespace HomeBanner
