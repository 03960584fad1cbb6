/*
 * Defines the stages of a puzzle, which serve as keys for the state machine in JigsawGame.
 */
#pragma once

#include "game/utility/EnumUtility.h"

// The life of one puzzle, in order.
enum class JigsawGameStates { LOADING = 0, WAITING = 1, SCRAMBLING = 2, PLAYING = 3, COMPLETED = 4 };

// A stage added to the enum needs its own entry here.
VANTOR_ENUM_TABLE(JigsawGameStates, VANTOR_ENUM_ENTRY(JigsawGameStates, LOADING),
                  VANTOR_ENUM_ENTRY(JigsawGameStates, WAITING), VANTOR_ENUM_ENTRY(JigsawGameStates, SCRAMBLING),
                  VANTOR_ENUM_ENTRY(JigsawGameStates, PLAYING), VANTOR_ENUM_ENTRY(JigsawGameStates, COMPLETED));
