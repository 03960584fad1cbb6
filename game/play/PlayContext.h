#pragma once

#include <memory>

#include "engine/core/Object.h"

class GameplayController;

// What the pieces and tray entries of one board need from the game around them, handed to each
// when the board builds it: the scene they call back into, the board's piece size and the
// player's options as they stood when the game was opened. The scene owns it; a piece keeps it
// until its next board.
struct PlayContext {
    engine::Ref<GameplayController> scene;
    // The board's piece-size index, fixed for the board's life.
    int sizeIndex = 0;
    // Pieces come turned by quarter turns and the player turns them back with a tap.
    bool rotateMode = false;
    // The tray can expand into a grid that drops several ticked pieces at once.
    bool multiSelect = false;

    // From the hand-over and the player's settings: the piece size the selection chose and the
    // "screenType" and "multiselect" preferences of the settings panel.
    static std::shared_ptr<PlayContext> FromSettings();

    // A piece or a tray entry was taken by the finger, or let go: camera gestures stop while
    // anything is held, so dragging a piece never pans the board.
    void PieceHeld() const;
    void PieceLetGo() const;

    // A new board starts with the gestures, the menu and the pieces' movement switched on,
    // whatever the last board left behind (a board closed mid-drag or at its end).
    static void ResetPlayFlags();
};
