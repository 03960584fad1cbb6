#pragma once

#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"

class GameplayController;
class TileMovement;
class TileMovementUI;

// Plays the open puzzle by itself through the same input a player gives: it presses a tray
// entry, drags it up to its piece's place and lets go, until the picture is complete, then closes
// the interstitial that may follow. Ads that come up meanwhile it puts away between drags. For
// headless runs, demos and tests.
class SelfPlay : public engine::Behaviour {
public:
    engine::Ref<GameplayController> scene;
    // Frames one drag takes from the tray to the board.
    int dragFrames = 8;
    // Frames between two pieces.
    int pauseFrames = 2;
    // Stop after this many pieces (all when negative).
    int maxPieces = -1;
    // Play with one finger instead of the mouse.
    bool useTouch = false;

    int piecesDropped() const { return dropped_; }
    bool finished() const { return finished_; }

    void Start() override;

    // The entry of the current tray view that is fully on screen and first in the strip.
    TileMovementUI* PickEntry() const;
    // Where the pointer must be let go so that the entry's piece lands on its place.
    engine::Vector2 DropPoint(const TileMovementUI& entry) const;

private:
    engine::Routine Run();
    engine::Routine Drag(engine::Vector2 from, engine::Vector2 to, int frames, int holdFrames = 0);
    // Picks up every piece lying loose on the board (a drop that missed its place) and sets it
    // down on its place, as a player would.
    engine::Routine PlaceLoosePieces();
    // Where the pointer takes hold of a loose piece and where it lets go so the piece lands on
    // its place.
    struct LooseMove {
        engine::Vector2 from, to;
        bool valid = false;
    };
    LooseMove LooseDrop(TileMovement& piece) const;
    // Pans the board (right-button drag) until `point`, a place to let go at, lies between the
    // tray and the top bar; gives up after three strokes (the board stops at its limits).
    engine::Routine BringIntoView(std::function<engine::Vector2()> point);
    // The screen heights (from the bottom) between the tray and the top bar where the board shows.
    std::pair<float, float> OpenBand() const;
    engine::Routine Frames(int count);
    // Taps what gets an ad out of the way (AdCloser), if anything: whether it did.
    bool TapAdAway();
    void Down(engine::Vector2 p);
    void Move(engine::Vector2 p);
    void Up(engine::Vector2 p);

    // How long it keeps looking for an interstitial to close after the last piece.
    static constexpr int kAdPatienceFrames = 60 * 20;
    // Taps at ads during the game, and how many before it plays on around one that stays.
    int adTaps_ = 0;
    static constexpr int kAdTaps = 20;
    int dropped_ = 0;
    bool finished_ = false;
};
