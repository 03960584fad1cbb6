/*
 * Fixes the COMPLETED id at construction and overrides only the entry step.
 */
#pragma once

#include "game/play/JigsawGameState.h"

class StateCompleted : public JigsawGameState {
public:
    explicit StateCompleted(JigsawGame* game) : JigsawGameState(JigsawGameStates::COMPLETED, game) {}
    void Enter() override;
};
