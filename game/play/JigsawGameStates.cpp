/*
 * Switches camera panning, the menu, piece movement and the clock as a puzzle passes from one
 * state to the next. The states hold no data of their own and act through the JigsawGame they
 * serve, which also makes most of the transitions.
 */
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/StateCompleted.h"
#include "game/play/StateLoading.h"
#include "game/play/StatePlaying.h"
#include "game/play/StateScrambling.h"
#include "game/play/StateWaiting.h"
#include "game/play/CameraMovement.h"
#include "game/play/TileMovement.h"

namespace {

void SetPlayButton(JigsawGame* game, bool flag) {
    if (Menu* menu = game->menu.Get()) menu->SetActivePlayBtn(flag);
}

}  // namespace

void StateLoading::Enter() {
    JigsawGameState::Enter();
    // Input is switched off before LoadLevel, so nothing can be dragged or panned while the board
    // is being built.
    vantor::CameraMovement::SetCameraPanning(false);
    Menu::Enabled = false;
    TileMovement::SetTileMovementEnabled(false);
    SetPlayButton(Game, true);
    Game->LoadLevel();
}

void StateLoading::Tick() {
    JigsawGameState::Tick();
    if (Game->LoadingFinished()) Game->OnFinishedLoading();
}

void StateLoading::Exit() {
    JigsawGameState::Exit();
}

void StateWaiting::Enter() {
    JigsawGameState::Enter();
}

// Home and Reset, off since loading began, come back here when the player presses play.
void StateWaiting::Exit() {
    JigsawGameState::Exit();
    vantor::CameraMovement::SetCameraPanning(true);
    Menu::Enabled = true;
    SetPlayButton(Game, false);
}

void StateScrambling::Enter() {
    JigsawGameState::Enter();
    SetPlayButton(Game, false);
    Game->Shuffle();
}

void StatePlaying::Enter() {
    JigsawGameState::Enter();
    TileMovement::SetTileMovementEnabled(true);
    Game->StartTimer();
}

// Pairs with the StartTimer in Enter, so the clock runs only while this state is current.
void StatePlaying::Exit() {
    JigsawGameState::Exit();
    Game->StopTimer();
}

void StateCompleted::Enter() {
    JigsawGameState::Enter();
    SetPlayButton(Game, true);
}
