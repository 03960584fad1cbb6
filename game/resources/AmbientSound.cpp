/*
 * Plays looping ambience on two audio sources and swaps between them with overlapping volume
 * fades. The public Play picks the idle source, fades the other out and flips active1. Volume
 * changes go through Fade, which keeps one running routine per source so that two fades do not
 * pull at the same volume.
 */
#include "game/resources/AmbientSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Wait.h"

namespace vantor {

void AmbientSound::Awake() {
    if (!mAudioSource1) mAudioSource1 = gameObject()->AddComponent<engine::AudioSource>();
    if (!mAudioSource2) mAudioSource2 = gameObject()->AddComponent<engine::AudioSource>();
}

void AmbientSound::Play(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch) {
    // With active1 still true, the first call fades source 1 and starts the clip on source 2; the
    // second call goes back to source 1.
    engine::AudioSource* current = active1 ? mAudioSource1.Get() : mAudioSource2.Get();
    engine::AudioSource* next = active1 ? mAudioSource2.Get() : mAudioSource1.Get();
    if (current) Fade(current, 0.f);
    Play(next, std::move(clip), volume, pitch);
    active1 = !active1;
}

void AmbientSound::Play(engine::AudioSource* audioSource, std::shared_ptr<engine::AudioClip> clip,
                        float volume, float pitch) {
    if (!audioSource) return;
    audioSource->SetClip(std::move(clip));
    audioSource->SetPitch(pitch);
    // Silence is set before Play and Fade, because StartFade takes the current volume as its
    // starting point.
    audioSource->SetVolume(0);
    audioSource->SetLoop(true);
    audioSource->Play();
    // The listener volume is read once here; a later change does not move this target.
    Fade(audioSource, engine::AudioListener::volume() * volume);
}

void AmbientSound::Stop(engine::AudioSource* audioSource) {
    if (audioSource) Fade(audioSource, 0.f);
}

void AmbientSound::Fade(engine::AudioSource* audioSource, float targetVolume) {
    engine::RoutineHandle* slot = nullptr;
    if (audioSource == mAudioSource1.Get())
        slot = &fade1_;
    else if (audioSource == mAudioSource2.Get())
        slot = &fade2_;
    // The old fade is stopped where it stands and the new one continues from that volume, without
    // a jump.
    if (slot && *slot) StopRoutine(*slot);
    engine::RoutineHandle handle = StartRoutine(StartFade(audioSource, kCrossFadeSeconds, targetVolume));
    if (slot) *slot = handle;
}

engine::Routine AmbientSound::StartFade(engine::Ref<engine::AudioSource> audioSource, float duration,
                                        float targetVolume) {
    if (!audioSource) co_return;
    const float start = audioSource->volume();
    const engine::Wait nextFrame = engine::NextFrame();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime;
        // The source is checked again after each wait, since it may have been destroyed between
        // frames.
        if (!audioSource) co_return;
        // Going from 0.8 to 0 over one second, the volume is 0.6 after 0.25 seconds.
        audioSource->SetVolume(engine::Mathf::Lerp(start, targetVolume, elapsed / duration));
        co_await nextFrame;
    }
}

}  // namespace vantor
