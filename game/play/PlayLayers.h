#pragma once

#include "engine/render/SortingLayers.h"

// The game's sorting layers, back to front: the board under the pieces, the loose pieces, the
// placed ones, the see-through view, effects, the scenes' canvases, the services' overlay. Named
// once here and handed to the engine where a program starts.
class PlayLayers {
public:
    static void Install() {
        engine::SortingLayers::SetNames({"Default", "Background", "Board", "Tiles", "TilesInPlace",
                                         "Transparent", "Effects", "UI", "Overlay"});
    }
};
