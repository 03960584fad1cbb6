#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class HelpOverlay;

// One line of the keys list: the key cap and what it does. The cap is `keys` as written ("H",
// "F11") unless `keysKey` names a language key (mouse gestures read differently by language).
struct HelpRow {
    std::string keys;
    std::string keysKey;
    std::string textKey;
};

// Builds the keys list over a screen: a dimmed cover that closes the list when clicked, a card
// with the title and one row per key, and the hint how to close it.
class HelpOverlayPrefabs {
public:
    static std::vector<HelpRow> PlayRows();
    static std::vector<HelpRow> HomeRows();

    // Adds the list to `canvasRoot` (hidden) and its HelpOverlay to `host`, which must stay active
    // for the keys to open it.
    static HelpOverlay* Build(engine::GameObject* host, engine::Transform* canvasRoot,
                              const std::vector<HelpRow>& rows);
};
