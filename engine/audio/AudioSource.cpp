/*
 * Keeps one main voice and a list of one-shot voices on an audio device, and passes volume, mute,
 * pitch and pause changes on to them. Voice ids mean something only on the device whose serial is
 * in voiceDevice_. Calls on existing voices therefore go through VoiceDevice, which gives null
 * after a device change, while starting a sound goes through PlayingDevice, which adopts the new
 * device first. An id can outlive its sound, so the device is asked whether it still plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// NaN falls to 0 rather than through the clamp.
float Clamp01(float v) {
    return v > 0 ? std::min(v, 1.f) : 0.f;
}
}  // namespace

AudioSource::~AudioSource() {
    // The voices live on the device and would sound on without their source.
    StopVoices();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (AudioDevice* d = VoiceDevice(); d && main_) d->Stop(main_);
    main_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyVolumes();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch > 0 ? pitch : 0.f;
    AudioDevice* d = VoiceDevice();
    if (!d) return;
    if (main_) d->SetPitch(main_, pitch_);
    for (const auto& shot : oneShots_) d->SetPitch(shot.voice, pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolumes();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(Format("AudioSource.{0}: cannot play a disabled audio source ({1})", what,
                        gameObject() ? gameObject()->name : std::string("?")));
    return false;
}

AudioDevice* AudioSource::VoiceDevice() const {
    AudioDevice& d = Audio::device();
    return d.serial() == voiceDevice_ ? &d : nullptr;
}

AudioDevice& AudioSource::PlayingDevice() {
    AudioDevice& d = Audio::device();
    if (d.serial() != voiceDevice_) {
        voiceDevice_ = d.serial();
        // The new device may hand out the same ids for other sounds, so the old ones are
        // forgotten, not stopped.
        main_ = 0;
        oneShots_.clear();
        paused_ = false;
    }
    return d;
}

float AudioSource::Effective(float scale) const {
    // The product is clamped, not the scale: volume 0.5 at scale 3 plays at 1, and lowering the
    // volume to 0.25 then gives 0.75.
    return mute_ ? 0.f : Clamp01(volume_ * scale);
}

void AudioSource::ApplyVolumes() {
    AudioDevice* d = VoiceDevice();
    if (!d) return;
    if (main_) d->SetVolume(main_, Effective(1));
    for (const auto& shot : oneShots_) d->SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::EndPause(AudioDevice& d) {
    if (!paused_) return;
    paused_ = false;
    if (main_) d.Resume(main_);
    for (const auto& shot : oneShots_) d.Resume(shot.voice);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        Log::Debug(Format("AudioSource.Play: no clip on {0}", gameObject()->name));
        return;
    }
    AudioDevice& d = PlayingDevice();
    // Stopped before EndPause, which resumes main_ too; the other way round the old sound could be
    // heard again for a moment.
    if (main_) d.Stop(main_);
    EndPause(d);
    main_ = d.Play(*clip_, Effective(1), loop_, pitch_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Log::Warning(Format("AudioSource.PlayOneShot: no clip given ({0})", gameObject()->name));
        return;
    }
    AudioDevice& d = PlayingDevice();
    EndPause(d);
    // Ended one-shots are pruned when another starts, so the list does not grow with each sound
    // ever played.
    std::erase_if(oneShots_, [&d](const OneShot& shot) { return !d.IsPlaying(shot.voice); });
    float scale = volumeScale > 0 ? volumeScale : 0.f;
    // A voice of 0 means the device did not start the sound, so there is nothing to track.
    if (VoiceId voice = d.Play(*clip, Effective(scale), false, pitch_)) oneShots_.push_back({voice, scale});
}

void AudioSource::StopVoices() {
    if (AudioDevice* d = VoiceDevice()) {
        if (main_) d->Stop(main_);
        for (const auto& shot : oneShots_) d->Stop(shot.voice);
    }
    main_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    AudioDevice* d = VoiceDevice();
    if (!d || paused_) return;
    paused_ = true;
    if (main_) d->Pause(main_);
    for (const auto& shot : oneShots_) d->Pause(shot.voice);
}

void AudioSource::UnPause() {
    if (AudioDevice* d = VoiceDevice()) EndPause(*d);
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = VoiceDevice();
    if (!d || paused_) return false;
    if (main_ && d->IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [d](const OneShot& shot) { return d->IsPlaying(shot.voice); });
}

float AudioSource::time() const {
    AudioDevice* d = VoiceDevice();
    return d && main_ ? static_cast<float>(d->Time(main_)) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
}

}  // namespace engine
