/*
 * Takes a piece's scene object from the pool of the current size and sets it up for its cell,
 * overwriting the name, place and picture an earlier use may have left.
 */
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/geometry/Tile.h"
#include "game/resources/PoolObject.h"
#include "game/resources/PiecePools.h"
#include "game/resources/ResourceManager.h"

namespace Puzzle {

engine::GameObject* Tile::CreatePieceObject(const std::shared_ptr<Tile>& tile, engine::Transform* ParentForTiles) {
    const std::string pool = PiecePools::Pieces(ResourceManager::curTileSizeIndex);
    auto* marker = ResourceManager::Get()->GetObjectFromPoolParent<PoolObject>(pool, ParentForTiles, false);
    // Without a pooled object the caller gets null and has to check for it.
    if (!marker) return nullptr;
    engine::GameObject* go = marker->gameObject();
    go->name = "TileGameObj_" + std::to_string(tile->xIndex) + "_" + std::to_string(tile->yIndex);
    const float T = static_cast<float>(TileSize());
    // Relative to the parent: at size 100 the piece in column 3, row 2 sits at (300, 200).
    go->transform()->SetLocalPosition({tile->xIndex * T, tile->yIndex * T, 0});
    if (go->transform()->childCount() > 0)
        if (auto* picture = go->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()) {
            picture->SetSortingLayerName("Tiles");
            picture->sprite = ResourceManager::Get()->curImage;
        }
    return go;
}

}  // namespace Puzzle
