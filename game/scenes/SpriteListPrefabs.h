#pragma once

// The game's icon lists (SpriteManager assets), registered under the paths SpriteController
// loads them from: "SpriteManager/CardIcon" (the marks on picture cards: tick, lock, "NEW", the
// small coin), "SpriteManager/PetIcon" (the home screen's section icons) and
// "SpriteManager/InventoryItems" (coin, hint, video, trophy, gift, star). Skin sprites keep their
// skin name; glyph icons are drawn from the icon font, white, for the image colour to tint, and are
// left out (with a debug note in the log) where nothing can draw text.
class SpriteListPrefabs {
public:
    static void Register();
};
