/*
 * Fixes the WAITING id at construction and overrides entry and exit.
 */
#pragma once

#include "game/play/JigsawGameState.h"

class StateWaiting : public JigsawGameState {
public:
    explicit StateWaiting(JigsawGame* game) : JigsawGameState(JigsawGameStates::WAITING, game) {}
    void Enter() override;
    void Exit() override;
};
