/*
 * Fixes the PLAYING id at construction and overrides entry and exit.
 */
#pragma once

#include "game/play/JigsawGameState.h"

class StatePlaying : public JigsawGameState {
public:
    explicit StatePlaying(JigsawGame* game) : JigsawGameState(JigsawGameStates::PLAYING, game) {}
    void Enter() override;
    void Exit() override;
};
