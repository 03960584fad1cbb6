#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/classic/SplitImage.h"
#include "game/play/FiniteStateMachine.h"

namespace engine {
class Material;
class SpriteRenderer;
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// The classic cut mode's game: the picture is cut at run time (SplitImage), the pieces wait on
// their places until the play button shuffles them into `mRegions`, the player drags them back
// (SplitTile), and the game is won when every piece stands exactly on its place.
//
// LOADING resumes the saved game (straight to PLAYING) or cuts a fresh one and waits for the play
// button; SHUFFLING scatters the pieces and plays after 1 s; WIN shows the play button again.
// The unfinished game is saved when the component goes (its scene closes, the application quits
// or is sent to the background) while a game is on the table.
class Jigsaw : public engine::Behaviour {
public:
    enum class GameStates { LOADING = 0, SHUFFLING = 1, PLAYING = 2, WIN = 3, SHOW_SOLUTION = 4 };

    static constexpr float kShuffleMoveSeconds = 1.f;
    static constexpr float kShuffleDelaySeconds = 1.f;

    std::unique_ptr<SplitImage> mSplitImage = std::make_unique<SplitImage>();
    // Set by the scene. An empty name resumes whatever game is saved, else cuts
    // `mFallbackImageFilename`.
    std::string mImageFilename;
    std::string mFallbackImageFilename;
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    engine::Ref<engine::Transform> TilesParent;
    engine::Ref<engine::ui::Button> mPlayButton;
    // Where shuffled pieces may land: rectangles of the pieces' positions, in board units.
    std::vector<engine::Rect> mRegions;
    std::shared_ptr<engine::Material> mShadowMaterial;
    Patterns::FiniteStateMachine<GameStates> mFsm;

    // Raised once the table is laid (a game resumed or a picture cut), and on every state entered.
    engine::Event<> onBoardReady;
    engine::Event<GameStates> onStateEntered;

    GameStates state() const;
    // Saves when a game is on the table and it changed since it was last saved or loaded.
    void SaveIfNeeded();

    void OnClicplPlayButton();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void EnterLoading();
    void EnterShuffling();
    void TickPlaying();
    void EnterWin();
    void ShowPlayButton(bool on);
    void Enter(GameStates id);

    engine::Routine Shuffle();
    engine::Routine PlayAfterShuffle();
    engine::Routine MoveTo(engine::Ref<engine::Transform> piece, engine::Vector3 end, float duration);

    bool started_ = false;
    bool boardReady_ = false;
    // The table differs from the file: set by a move, cleared by a save or a load.
    bool unsaved_ = false;
};
