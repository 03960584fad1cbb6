/*
 * Divides a picture into a grid of cells and makes a piece model and a piece object for each.
 * Every way of building ends in CreateTiles, which reads mBaseSpriteOpaque, so that sprite must be
 * set beforehand. BuildJigsawBoard fetches it from the resource manager and also fills the derived
 * class's piece list; the other ways leave that list alone.
 */
#include "game/geometry/BoardGen.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/geometry/SpriteUtils.h"
#include "game/resources/ResourceManager.h"

using engine::GameObject;

BoardGen::BoardGen()
    : BezCurve(std::make_shared<const std::vector<engine::Vector2>>(Puzzle::Tile::SampleControlPoints(Puzzle::Tile::rate()))) {}

std::shared_ptr<engine::Sprite> BoardGen::LoadBaseTexture() {
    return ResourceManager::Get()->curImage;
}

// Without a picture the hook still runs and loading still counts as finished, so an override of
// OnFinishedLoading must cope with zero tiles.
void BoardGen::BuildJigsawBoard() {
    mBaseSpriteOpaque = LoadBaseTexture();
    CreateTiles(true);
    OnFinishedLoading();
    loadingFinished_ = true;
}

void BoardGen::CreateTiles(bool addToSceneList) {
    const std::shared_ptr<engine::Texture2D> texture = mBaseSpriteOpaque ? mBaseSpriteOpaque->texture() : nullptr;
    if (!texture) {
        engine::Log::Error("BoardGen: no picture to build the board from");
        numTilesX_ = numTilesY_ = 0;
        mTiles.clear();
        mTileObjects.clear();
        return;
    }
    const int tileSize = Puzzle::Tile::TileSize();
    // Integer division drops a partial cell: at a tile size of 100, a width of 1050 gives 10
    // columns and none for the last 50 pixels.
    numTilesX_ = texture->width() / tileSize;
    numTilesY_ = texture->height() / tileSize;
    mTiles.assign(static_cast<size_t>(numTilesX_),
                  std::vector<std::shared_ptr<Puzzle::Tile>>(static_cast<size_t>(numTilesY_)));
    mTileObjects.assign(static_cast<size_t>(numTilesX_),
                        std::vector<engine::Ref<GameObject>>(static_cast<size_t>(numTilesY_)));

    if (addToSceneList) ClearBoardPieceList(static_cast<size_t>(numTilesX_ * numTilesY_));
    engine::Transform* parent = ParentForTiles.Get();
    // Columns are the outer loop, so the piece list runs column by column: with 3 rows, tile (1,
    // 2) is entry 1 * 3 + 2 = 5, counting from 0.
    for (int x = 0; x < numTilesX_; ++x) {
        for (int y = 0; y < numTilesY_; ++y) {
            auto tile = std::make_shared<Puzzle::Tile>(texture, BezCurve);
            tile->xIndex = x;
            tile->yIndex = y;
            mTiles[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
            if (addToSceneList) AddToBoardPieceList(tile);
            GameObject* go = Puzzle::Tile::CreatePieceObject(tile, parent);
            // The hook runs before the object is stored in mTileObjects, so an override must use
            // the reference it is given.
            if (go) OnPieceCreated(tile, *go);
            mTileObjects[static_cast<size_t>(x)][static_cast<size_t>(y)] = go;
            // Catches a piece that creation or the hook left under another parent.
            if (go && parent && go->transform()->parent() != parent) go->transform()->SetParent(parent, true);
        }
    }
}

void BoardGen::CreateJigsawTiles() {
    CreateTiles(false);
}

std::shared_ptr<engine::Sprite> BoardGen::CreateTransparentView() {
    return mBaseSpriteOpaque ? SpriteUtils::CreateTransparentView(*mBaseSpriteOpaque) : nullptr;
}

// The sprite is stored first because both the see-through copy and the tiles are made from it. The
// view object starts inactive.
void BoardGen::CreateJigsawBoard(std::shared_ptr<engine::Sprite> spr) {
    engine::Log::Info("create tile");
    mBaseSpriteOpaque = std::move(spr);
    mBaseSpriteTransparent = CreateTransparentView();
    GameObject* view = GameObject::Create(ImageFilename + "_Transparent");
    auto* renderer = view->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = mBaseSpriteTransparent;
    renderer->SetSortingLayerName("Transparent");
    view->SetActive(false);
    mTransparentObject = view;
    CreateJigsawTiles();
}

engine::Routine BoardGen::Routine_CreateJigsawTiles() {
    CreateJigsawTiles();
    co_await engine::NextFrame();
}

// Nothing here loads a picture, so mBaseSpriteOpaque must already be set. The pieces are all made
// before the one-frame wait, and the hook runs after it.
engine::Routine BoardGen::Routine_CreateJigsawBoard() {
    co_await Routine_CreateJigsawTiles();
    OnFinishedLoading();
    loadingFinished_ = true;
}
