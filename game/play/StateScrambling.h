/*
 * Fixes the SCRAMBLING id at construction and overrides only the entry step.
 */
#pragma once

#include "game/play/JigsawGameState.h"

class StateScrambling : public JigsawGameState {
public:
    explicit StateScrambling(JigsawGame* game) : JigsawGameState(JigsawGameStates::SCRAMBLING, game) {}
    void Enter() override;
};
