#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vantor {

// A looping ambience that cross-fades between two sources, so a new clip comes in over one second
// while the old one goes out. Sources not set by the scene are added to this object.
class AmbientSound : public engine::Behaviour {
public:
    static constexpr float kCrossFadeSeconds = 1.f;

    engine::Ref<engine::AudioSource> mAudioSource1;
    engine::Ref<engine::AudioSource> mAudioSource2;
    // Source 1 is the one playing.
    bool active1 = true;

    void Awake() override;

    // Fades the playing source out and `clip` in on the other one, at `volume` of the listener's.
    void Play(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch);
    // Starts `clip` looping on `audioSource` from silence and fades it in.
    void Play(engine::AudioSource* audioSource, std::shared_ptr<engine::AudioClip> clip, float volume,
              float pitch);
    // Fades the source out; it keeps running silently.
    void Stop(engine::AudioSource* audioSource);

    // Moves the source's volume in a straight line to `targetVolume` over `duration` seconds of game
    // time; ends at once for no source.
    engine::Routine StartFade(engine::Ref<engine::AudioSource> audioSource, float duration,
                              float targetVolume);

private:
    // One fade at a time per source: a new one replaces the one under way.
    void Fade(engine::AudioSource* audioSource, float targetVolume);

    engine::RoutineHandle fade1_;
    engine::RoutineHandle fade2_;
};

}  // namespace vantor
