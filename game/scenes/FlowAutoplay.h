#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"

class SelectImageScene;
class GameplayController;

// Plays the game from launch as a player would, through injected pointer input only: the
// tutorial on a first run, a picture from the home screen's grid (or the suggestion the last game
// offered), a piece count, the game to its end and its coins, back home, the next picture; then
// it quits. Headless with the fast clock it is a soak, in a window a demo. Prints one line per
// game; a step that never comes (a screen that does not open, a game that does not end) fails
// the run instead of hanging it.
class FlowAutoplay : public engine::Behaviour {
public:
    // Games to play before quitting.
    int games = 1;
    // Picks pictures and piece counts; the same seed plays the same games.
    unsigned seed = 1;
    // A piece-size index every game is played at; each game draws one when negative.
    int sizeIndex = -1;
    // Cumulative milliseconds the engine spent on frames (without drawing), for the per-game line;
    // set by the app. Without it the line leaves the figure out.
    static inline std::function<double()> engineMilliseconds;
    // Set when a step never came; the app then exits with a failure.
    static inline bool failed = false;

    int gamesPlayed() const { return played_; }

    void Start() override;
    void Update() override { ++frames_; }

private:
    engine::Routine Run();
    engine::Routine ReachHome();
    engine::Routine PlayTutorial();
    // Closes what may cover the home screen: an interstitial, the daily reward.
    engine::Routine ClearPopups();
    engine::Routine ChooseFromGrid();
    engine::Routine ChooseCountAndPlay();
    engine::Routine PlayGame();
    engine::Routine Tap(engine::Vector2 at);
    engine::Routine Frames(int count);
    // Waits up to `frames` for `done`; on a timeout marks the run failed, with `what` in the log.
    // Meanwhile taps any ad out of the way now and then, unless someone else has the pointer.
    engine::Routine WaitFor(std::function<bool()> done, int frames, std::string what, bool closeAds = true);
    void CloseAd();
    void Report(const std::string& picture, int pieces);
    void Fail(const std::string& what);

    unsigned next_ = 0;
    unsigned Random(unsigned below);
    bool stuck_ = false;
    int played_ = 0;
    long long frames_ = 0;
    long long gameStartFrame_ = 0;
    double gameStartEngineMs_ = 0;
    bool fromSuggestion_ = false;
};
