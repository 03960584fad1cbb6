#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Sound through SDL_mixer: each voice is a mixer channel playing a decoded chunk. WAV, Ogg and MP3
// files all decode with Mix_LoadWAV_RW into the opened output format.
//
// Only one can be open at a time (SDL_mixer is one global mixer). Pitch is accepted and ignored:
// SDL_mixer plays chunks at their own speed. A voice's time is real time since it started, less
// its pauses. The mixer tells us when a channel finishes, from its own thread; that is the only
// state it touches.
class SdlMixerDevice final : public AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        // Samples per output buffer: 1024 at 44.1 kHz is 23 ms, short enough for a click sound.
        int bufferSamples = 1024;
        // Mixer channels allocated at first; more are added (up to kMaxVoices) when all are busy.
        int voices = 16;
        // An SDL audio driver to use instead of SDL's own choice: "dummy" plays nowhere, in real
        // time (tests). Empty: SDL_AUDIODRIVER, else SDL's list.
        std::string driver;
    };
    static constexpr int kMaxVoices = 256;

    SdlMixerDevice();
    explicit SdlMixerDevice(Options options);
    ~SdlMixerDevice() override;

    const char* name() const override { return "SDL_mixer"; }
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
    void SetMasterVolume(float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    double Time(VoiceId voice) const override;

    // The output as opened (meaningful while open).
    const std::string& driver() const { return driver_; }
    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int mixerChannels() const { return allocated_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<void> chunk;  // kept alive while the mixer may read it
        double length = 0;
        bool loop = false;
        bool paused = false;
        Clock::time_point started{};
        double playedBefore = 0;  // seconds played before the last resume
    };

    // The channel `voice` plays on, or -1 once it has ended.
    int ChannelOf(VoiceId voice) const;
    int FreeChannel();
    double Elapsed(const Channel& c) const;
    void ForgetDriverHint();

    Options options_;
    bool open_ = false;
    std::string driver_;
    int frequency_ = 0;
    int outputChannels_ = 0;
    int bytesPerFrame_ = 0;
    int allocated_ = 0;
    float master_ = 1;
    std::uint64_t nextSerial_ = 1;
    // Per channel, the voice playing there; the mixer thread clears it when the channel finishes.
    std::unique_ptr<std::atomic<VoiceId>[]> live_;
    std::vector<Channel> channels_;
};

}  // namespace engine
