#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/resources/AmbientSound.h"
#include "game/utility/Singleton.h"

// The first engine scene's component: starts the ambience and loads the game's own engine scene.
class GameApp : public Patterns::Singleton<GameApp> {
public:
    static constexpr const char* kGameScene = "Jigsaw";

    // Set by the engine scene.
    engine::Ref<vantor::AmbientSound> mAmbientSound;
    std::vector<std::shared_ptr<engine::AudioClip>> mAudioClips;

    void PlaySceneAudio(std::shared_ptr<engine::AudioClip> clip);
    void Start() override;
};
