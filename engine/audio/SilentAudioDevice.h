#pragma once

#include <functional>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// A device that plays nothing but keeps time, so game code behaves as with sound: a voice lasts
// its clip's length (divided by its pitch) and then ends, unless it loops. Used headless, in tests,
// and whenever no sound output opens.
//
// Time is the engine's unscaled time (Time::unscaledTimeAsDouble) unless another clock is given:
// sound does not slow down with Time::timeScale, and it moves frame by frame, so a voice ends in
// the first frame at which its clip's length is up. Clips are decoded by reading their headers
// only (AudioFileInfo).
class SilentAudioDevice final : public AudioDevice {
public:
    using Clock = std::function<double()>;
    explicit SilentAudioDevice(Clock clock = {});

    const char* name() const override { return "silent"; }
    bool Open() override;
    void Close() override;
    bool isOpen() const override { return open_; }

    std::shared_ptr<AudioClip> Decode(const std::string& clipName,
                                      std::span<const std::uint8_t> bytes) override;

    VoiceId Play(const AudioClip& clip, float volume, bool loop, float pitch) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetMasterVolume(float volume) override { master_ = volume; }
    bool IsPlaying(VoiceId voice) const override;
    double Time(VoiceId voice) const override;

    // What a player would hear, for tests and diagnostics.
    int voiceCount() const;
    float volumeOf(VoiceId voice) const;  // the voice's own volume, before the master volume
    bool IsPaused(VoiceId voice) const;
    float masterVolume() const { return master_; }

private:
    struct Voice {
        double length;
        double position;  // seconds into the clip (not wrapped) at `anchor`
        double anchor;
        float volume;
        float pitch;
        bool loop;
        bool paused = false;
    };

    double Now() const;
    double Position(const Voice& v) const;
    bool Ended(const Voice& v) const;
    // The live voice, or null once it has ended.
    const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id);
    void Rebase(Voice& v);
    void DropEnded();

    Clock clock_;
    bool open_ = true;  // nothing to set up
    float master_ = 1;
    VoiceId nextVoice_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
