#pragma once

#include "engine/core/Object.h"
#include "game/play/JigsawGameStates.h"
#include "game/play/State.h"

class JigsawGame;

// A state of the puzzle bound to the controller it serves.
class JigsawGameState : public Patterns::State<JigsawGameStates> {
public:
    JigsawGameState(JigsawGameStates id, JigsawGame* game) : Patterns::State<JigsawGameStates>(id), Game(game) {}

    // The controller owns the machine that owns this state, so it outlives it.
    JigsawGame* Game;
};
