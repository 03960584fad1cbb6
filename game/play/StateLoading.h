/*
 * Fixes the LOADING id at construction and overrides entry, tick and exit.
 */
#pragma once

#include "game/play/JigsawGameState.h"

class StateLoading : public JigsawGameState {
public:
    explicit StateLoading(JigsawGame* game) : JigsawGameState(JigsawGameStates::LOADING, game) {}
    void Enter() override;
    void Tick() override;
    void Exit() override;
};
