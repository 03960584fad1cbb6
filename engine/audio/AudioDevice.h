#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sound playing on a device; 0 is no voice. A device never reuses an id.
using VoiceId = std::uint64_t;

// Where sound goes: the SDL mixer in the game, a silent device that only keeps time otherwise.
// Called from the main thread. A voice lives from Play until it ends (a clip that does not loop
// ends when its length is up) or is stopped; calls with a voice that has ended are ignored.
class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // "silent", "SDL_mixer", ...
    virtual const char* name() const = 0;
    // True once the device is ready to play; false (with lastError set) when it cannot be.
    virtual bool Open() = 0;
    // Stops every voice and lets go of the output.
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;

    // Turns the bytes of a sound file (WAV, Ogg, MP3) into a clip this device can play. Null, with
    // an error in the log naming the clip and what is wrong, when it is not one.
    virtual std::shared_ptr<AudioClip> Decode(const std::string& clipName,
                                              std::span<const std::uint8_t> bytes) = 0;

    // Starts `clip` on a fresh voice; 0 when it cannot be played. Volumes are 0..1 and are
    // multiplied by the master volume. `pitch` speeds playback up where the device can.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, float pitch) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // True from Play until the voice ends or is stopped, paused or not.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (wrapping when it loops); 0 for a voice that has ended.
    virtual double Time(VoiceId voice) const = 0;

    // Why Open or the last Decode failed.
    const std::string& lastError() const { return lastError_; }
    // Unique to this device object, so a clip or a voice of another device is never mistaken for
    // one of this device (even one at the same address).
    std::uint64_t serial() const { return serial_; }

protected:
    std::string lastError_;

private:
    std::uint64_t serial_;
};

}  // namespace engine
