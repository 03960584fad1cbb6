/*
 * Builds the names of the piece and tray-entry pools for a size index, and clears the pools of the
 * other sizes through ResourceManager.
 */
#include "game/resources/PiecePools.h"

#include "game/catalog/PieceSizes.h"
#include "game/resources/ResourceManager.h"

std::string PiecePools::Pieces(int sizeIndex) {
    return "TileObject_" + std::to_string(sizeIndex);
}

std::string PiecePools::Entries(int sizeIndex) {
    return "TileUI/TileObject_UI_" + std::to_string(sizeIndex);
}

void PiecePools::KeepOnly(int sizeIndex) {
    ResourceManager* rm = ResourceManager::Get();
    if (!rm) return;
    for (int k = 0; k < PieceSizes::kCount; ++k) {
        // An index outside 0 to kCount - 1 matches nothing here, so the pools of all sizes are
        // cleared.
        if (k == sizeIndex) continue;
        rm->ClearPool(Pieces(k));
        rm->ClearPool(Entries(k));
    }
}
