#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "game/geometry/Tile.h"

// Turns the current picture and piece size into a board: the piece models, one piece object per
// cell, and the gameplay scene's list of board pieces. The jigsaw controller derives from it.
class BoardGen : public engine::Behaviour {
public:
    // Samples the edge template at the size current now: a board is built at one size.
    BoardGen();

    std::string ImageFilename;
    // Parent of every piece object; the controller finds its pieces among these children.
    engine::Ref<engine::Transform> ParentForTiles;

    bool LoadingFinished() const { return loadingFinished_; }
    int NumTilesX() const { return numTilesX_; }
    int NumTilesY() const { return numTilesY_; }

    std::shared_ptr<engine::Sprite> mBaseSpriteOpaque;
    std::shared_ptr<engine::Sprite> mBaseSpriteTransparent;
    engine::Ref<engine::GameObject> mTransparentObject;
    std::shared_ptr<const std::vector<engine::Vector2>> BezCurve;
    // [column][row]
    std::vector<std::vector<std::shared_ptr<Puzzle::Tile>>> mTiles;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> mTileObjects;

    // Builds the whole board from the current picture within the call, then runs the hook.
    void BuildJigsawBoard();
    // Runs once, after the last piece exists and before LoadingFinished turns true.
    virtual void OnFinishedLoading() {}

    // Other ways to build: from a given sprite with its see-through copy, or over two frames.
    void CreateJigsawBoard(std::shared_ptr<engine::Sprite> spr);
    void CreateJigsawTiles();
    std::shared_ptr<engine::Sprite> CreateTransparentView();
    std::shared_ptr<engine::Sprite> LoadBaseTexture();
    engine::Routine Routine_CreateJigsawBoard();
    engine::Routine Routine_CreateJigsawTiles();

protected:
    void CreateTiles(bool addToSceneList);

    // The gameplay scene's list of board pieces lives above this layer: the controller that
    // derives from the board keeps it. The list is cleared, then filled in creation order.
    virtual void ClearBoardPieceList(size_t /*capacity*/) {}
    virtual void AddToBoardPieceList(const std::shared_ptr<Puzzle::Tile>& /*tile*/) {}
    // A piece object fresh from its pool, named, placed and showing the picture, still inactive:
    // the controller gives it what its movement needs and shows it when it should show. A plain
    // board shows every piece at once.
    virtual void OnPieceCreated(const std::shared_ptr<Puzzle::Tile>& /*tile*/, engine::GameObject& piece) {
        piece.SetActive(true);
    }

    bool loadingFinished_ = false;
    int numTilesX_ = 0;
    int numTilesY_ = 0;
};
