#pragma once

#include "game/play/PeiceData.h"

// The templates of the two piece pools of every size ("TileObject_<k>" for board pieces,
// "TileUI/TileObject_UI_<k>" for tray entries), and the per-cell mask and shading sprites they
// show, cut from the prepared atlases in Masks/.
class PiecePrefabs {
public:
    // The tray's slot for one entry, in reference pixels.
    static constexpr float kSlotSize = 170.f;

    static void Register();
    // The sprites of one size index, loaded once per run; empty lists when the atlas is missing.
    static const PeiceData& Sprites(int sizeIndex);
};
