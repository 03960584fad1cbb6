#pragma once

#include <string>

#include "game/scenes/skin/Skin.h"

// Draws the skin's sprites on the CPU from shapes and the palette: no image files, the same
// pixels on every run. Sizes are those of the 1080 x 1920 reference layout at 100 pixels per
// unit (one texture pixel per canvas unit); the whole set takes a few milliseconds.
class SkinFactory {
public:
    // Every sprite of the skin (names in Skin.h).
    static Skin Build();

    // The pieces Build uses, for sizes the standard set does not have. `diameter` is that of
    // the visible disc; badges add a little room for their shadow.
    static SkinSprite Circle(int diameter);
    static SkinSprite Ring(int diameter, float width);
    static SkinSprite Coin(int diameter);
    static SkinSprite TickBadge(int diameter);
    static SkinSprite LockBadge(int diameter);
    // The red "NEW" ribbon, `height` tall; drawn with the word unless `withWord` is false (the
    // blank one is sliced for any word laid over it).
    static SkinSprite NewBadge(int height, bool withWord);
};
