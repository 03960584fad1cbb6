/*
 * Start hands one randomly picked clip to the ambient sound, then loads the game scene whether or
 * not there was anything to play.
 */
#include "game/shell/GameApp.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"

void GameApp::PlaySceneAudio(std::shared_ptr<engine::AudioClip> clip) {
    if (vantor::AmbientSound* ambient = mAmbientSound.Get(); ambient && clip)
        ambient->Play(std::move(clip), 1.f, 1.f);
}

void GameApp::Start() {
    if (!mAudioClips.empty())
        PlaySceneAudio(
            mAudioClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(mAudioClips.size())))]);
    engine::World::Current().LoadScene(kGameScene);
}
