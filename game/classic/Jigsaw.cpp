/*
 * Runs the classic game as a state machine, with SplitImage holding the pieces and the saved game.
 * Start registers the states and enters LOADING, which either resumes into PLAYING or leaves a
 * fresh cut waiting for the play button. The button starts two routines, one scattering pieces and
 * one timing the switch to PLAYING, where each tick checks for the win. Moves are noted in
 * `unsaved_`, and every save goes through SaveIfNeeded.
 */
#include "game/classic/Jigsaw.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Wait.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

using State = Patterns::State<Jigsaw::GameStates>;

Jigsaw::GameStates Jigsaw::state() const {
    const State* current = mFsm.GetCurrentState();
    // With no state set yet this reports LOADING, which SaveIfNeeded never saves.
    return current ? current->ID() : GameStates::LOADING;
}

void Jigsaw::Start() {
    // SplitImage works from its own fields, so they are filled before LOADING loads or cuts with
    // them.
    mSplitImage->mImageFilename = mImageFilename;
    mSplitImage->mSpriteRenderer = mSpriteRenderer;
    mSplitImage->TilesParent = TilesParent;
    mSplitImage->mShadowMaterial = mShadowMaterial;

    mFsm.Add(std::make_unique<State>(GameStates::LOADING, [this] { EnterLoading(); }));
    mFsm.Add(std::make_unique<State>(GameStates::SHUFFLING, [this] { EnterShuffling(); }));
    // The win check ticks in PLAYING alone: a fresh cut has every piece at home and would
    // otherwise win at once.
    mFsm.Add(std::make_unique<State>(
        GameStates::PLAYING, [this] { Enter(GameStates::PLAYING); }, Patterns::DelegateNoArg{},
        [this] { TickPlaying(); }));
    mFsm.Add(std::make_unique<State>(GameStates::WIN, [this] { EnterWin(); }));
    mFsm.Add(
        std::make_unique<State>(GameStates::SHOW_SOLUTION, [this] { Enter(GameStates::SHOW_SOLUTION); }));
    if (engine::ui::Button* button = mPlayButton.Get())
        button->onClick.AddListener(this, [this] { OnClicplPlayButton(); });
    started_ = true;
    mFsm.SetCurrentState(GameStates::LOADING);
}

void Jigsaw::Update() {
    mFsm.Tick();
}

void Jigsaw::LateUpdate() {
    // Only ever sets the flag: a later frame without a move must not hide an earlier unsaved one.
    if (mSplitImage->RememberPositions()) unsaved_ = true;
}

void Jigsaw::Enter(GameStates id) {
    onStateEntered.Invoke(id);
}

void Jigsaw::ShowPlayButton(bool on) {
    if (engine::ui::Button* button = mPlayButton.Get()) button->gameObject()->SetActive(on);
}

void Jigsaw::EnterLoading() {
    Enter(GameStates::LOADING);
    ShowPlayButton(true);
    if (mSplitImage->LoadGame()) {
        // The saved game decides the picture, and the name is copied back before onBoardReady
        // because listeners read it from here.
        mImageFilename = mSplitImage->mImageFilename;
        unsaved_ = false;
        boardReady_ = true;
        onBoardReady.Invoke();
        // A resumed game skips PlayAfterShuffle, which hides the button otherwise.
        ShowPlayButton(false);
        mFsm.SetCurrentState(GameStates::PLAYING);
        return;
    }
    if (mSplitImage->mImageFilename.empty()) mSplitImage->mImageFilename = mFallbackImageFilename;
    mSplitImage->CreateJigsawTiles();
    mImageFilename = mSplitImage->mImageFilename;
    unsaved_ = false;
    boardReady_ = true;
    onBoardReady.Invoke();
}

void Jigsaw::OnClicplPlayButton() {
    if (!started_ || mSplitImage->PieceCount() == 0) return;
    mFsm.SetCurrentState(GameStates::SHUFFLING);
}

void Jigsaw::EnterShuffling() {
    Enter(GameStates::SHUFFLING);
    // The routines run side by side: the one-second timer does not wait for the scatter, so with
    // many pieces some may still be moving when PLAYING begins.
    StartRoutine(Shuffle());
    StartRoutine(PlayAfterShuffle());
}

engine::Routine Jigsaw::Shuffle() {
    if (mRegions.empty()) {
        engine::Log::Warning("Jigsaw: no regions to shuffle the pieces into");
        co_return;
    }
    // One piece a frame, column by column.
    for (size_t i = 0; i < mSplitImage->mTileObjects.size(); ++i)
        for (size_t j = 0; j < mSplitImage->mTileObjects[i].size(); ++j) {
            engine::GameObject* piece = mSplitImage->mTileObjects[i][j].Get();
            if (piece) {
                // A region is picked first and a point inside it second, so its size does not
                // affect how often it is chosen.
                const engine::Rect& region = mRegions[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(mRegions.size())))];
                const float x = engine::Random::Range(region.xMin(), region.xMax());
                const float y = engine::Random::Range(region.yMin(), region.yMax());
                StartRoutine(MoveTo(piece->transform(), engine::Vector3{x, y, 0}, kShuffleMoveSeconds));
            }
            co_await engine::NextFrame();
        }
}

engine::Routine Jigsaw::PlayAfterShuffle() {
    co_await engine::WaitForSeconds(kShuffleDelaySeconds);
    ShowPlayButton(false);
    mFsm.SetCurrentState(GameStates::PLAYING);
}

engine::Routine Jigsaw::MoveTo(engine::Ref<engine::Transform> piece, engine::Vector3 end, float duration) {
    engine::Transform* t = piece.Get();
    if (!t) co_return;
    const engine::Vector3 start = t->localPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::WaitForEndOfFrame();
        // The piece may be destroyed while the routine is suspended, so the reference is resolved
        // again after each wait.
        t = piece.Get();
        if (!t) co_return;
        const float k = std::clamp(elapsed / duration, 0.f, 1.f);
        t->SetLocalPosition(start + (end - start) * k);
        elapsed += engine::Time::deltaTime;
    }
    // The loop stops short of the end: with a duration of 1 and frames of 0.4, k is 0, 0.4 and
    // 0.8, then elapsed reaches 1.2. This step lands the piece exactly.
    if ((t = piece.Get())) t->SetLocalPosition(end);
}

void Jigsaw::TickPlaying() {
    if (mSplitImage->AllInPlace()) mFsm.SetCurrentState(GameStates::WIN);
}

void Jigsaw::EnterWin() {
    Enter(GameStates::WIN);
    ShowPlayButton(true);
    // The file holds the finished game from now on, not the last one left half done.
    SaveIfNeeded();
}

void Jigsaw::SaveIfNeeded() {
    if (!boardReady_) return;
    // Picks up moves made since the last LateUpdate, which would otherwise be missed here.
    if (mSplitImage->RememberPositions()) unsaved_ = true;
    const GameStates s = state();
    // Skipping LOADING means that merely opening a picture, without pressing play, does not write
    // over the saved game.
    if (!unsaved_ || s == GameStates::LOADING || s == GameStates::SHOW_SOLUTION) return;
    // A failed save leaves the flag set, so the next call tries again.
    if (mSplitImage->SaveGame()) unsaved_ = false;
}

void Jigsaw::OnDestroy() {
    SaveIfNeeded();
}

void Jigsaw::OnApplicationPause(bool paused) {
    if (paused) SaveIfNeeded();
}

void Jigsaw::OnApplicationQuit() {
    SaveIfNeeded();
}
