#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/geometry/BoardGen.h"
#include "game/play/FiniteStateMachine.h"
#include "game/play/JigsawGameStates.h"

class GameplayController;
class Menu;
class TileMovement;
class LevelData;

// Runs one puzzle: builds the board, restores the pieces already placed, counts pieces reaching
// their places, and finishes with the closing animation. Its pieces are its own children.
class JigsawGame : public BoardGen {
public:
    // Set by the scene.
    engine::Ref<GameplayController> scene;
    engine::Ref<Menu> menu;
    engine::Ref<engine::SpriteRenderer> sprBg;
    engine::Ref<engine::SpriteRenderer> sprBorder;
    engine::Ref<engine::SpriteRenderer> finishImg;
    engine::Ref<engine::SpriteRenderer> hintImge;

    Patterns::FiniteStateMachine<JigsawGameStates>& Fsm() { return fsm_; }
    // The player's progress on this picture, fetched on first use.
    LevelData* curLevel = nullptr;

    // Called by the gameplay scene.
    void loadGamePLay();
    void OnClickBtnScramble();
    void hint();
    bool isOutOfCornor() const;
    void showCornor(bool isShowCornor);
    void setInDock();
    void addCoint(int value);

    // Called by the states.
    void LoadLevel();
    void OnFinishedLoading() override;
    void Shuffle();
    void StartTimer();
    void StopTimer();

    // Raised by each piece.
    void OnTileOnPlace(TileMovement* tm);

    // Hands every piece and tray entry back to its pool, for a scene about to close: the next
    // board then reuses them instead of building new ones.
    void ReturnPiecesToPools();

    // Pieces among this object's children, in child order.
    std::vector<TileMovement*> Pieces() const;
    // The same, remembered when the board was built (the order the board made them, which is
    // their child order): the drop test walks it at every release.
    const std::vector<engine::Ref<TileMovement>>& PieceList() const { return pieceList_; }
    int placedCount() const;

    void Update() override;
    void FixedUpdate() override;

protected:
    void ClearBoardPieceList(size_t capacity) override;
    void AddToBoardPieceList(const std::shared_ptr<Puzzle::Tile>& tile) override;
    void OnPieceCreated(const std::shared_ptr<Puzzle::Tile>& tile, engine::GameObject& piece) override;

private:
    engine::Routine DelayedPlay();
    engine::Routine ReportBoardDrawn();
    engine::Routine Timer();
    void FetchCurLevel();
    void BuildClosingAnimation();

    Patterns::FiniteStateMachine<JigsawGameStates> fsm_;
    std::vector<engine::Ref<TileMovement>> pieceList_;
    engine::RoutineHandle timer_{};
    bool timerRunning_ = false;
    double buildStartedMs_ = 0;
};
