#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays clips on the current audio device. Its sounds follow unscaled time (Time::timeScale does
// not slow them down) and stop when the source is disabled, its object deactivated, or either is
// destroyed.
//
// The main clip plays with Play; PlayOneShot adds sounds on top of it that Play does not cut off.
// Volume, mute and pitch apply to the sounds already playing; `loop` is read when Play starts the
// clip. The final volume of a sound is volume × its one-shot scale × AudioListener::volume(), 0
// when muted. The SDL mixer plays at the clip's own speed whatever the pitch; the silent device
// keeps time at the pitch's speed.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the main sound (one-shots carry on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // 1 is the clip's own speed; clamped at 0 (which holds the sound where it is).
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip each time the source is enabled.
    bool playOnAwake = false;

    // Starts the clip from the beginning (restarting it if it was playing). Refused, with a warning,
    // while the source is not active and enabled; nothing happens without a clip.
    void Play();
    // Plays `clip` once at volume × volumeScale, alongside whatever already plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // Stops every sound of the source.
    void Stop();
    // Holds every sound where it is; UnPause, Play or PlayOneShot carries on.
    void Pause();
    void UnPause();

    // A sound of the source is playing (not paused).
    bool isPlaying() const;
    // Seconds into the main clip (wrapping when it loops); 0 when it is not playing.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    bool CanPlay(const char* what) const;
    // The device our voices live on, or null when it was replaced (the voices died with it).
    AudioDevice* VoiceDevice() const;
    // The current device, forgetting voices that belonged to an earlier one.
    AudioDevice& PlayingDevice();
    float Effective(float scale) const;
    void ApplyVolumes();
    void EndPause(AudioDevice& device);
    void StopVoices();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    std::uint64_t voiceDevice_ = 0;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
