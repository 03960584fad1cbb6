#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// A sound that can be played: its length and format, and whatever the audio device that decoded
// it keeps for playing it (the mixer's samples; nothing on the silent device). Loaded with
// Resources::Load<AudioClip> and shared by every source that plays it. Its name is the file's name
// without the extension ("button" for "Audios/button.mp3").
class AudioClip : public Object {
public:
    // A clip that is only a length (no samples): what the silent device makes, and what tests use.
    AudioClip(std::string clipName, double lengthSeconds, int frequency = 0, int channels = 0,
              std::int64_t samples = 0)
        : Object(std::move(clipName)),
          length_(lengthSeconds > 0 ? lengthSeconds : 0),
          frequency_(frequency),
          channels_(channels),
          samples_(samples) {}

    // Seconds.
    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }
    // As the file says (0 when unknown).
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel (0 when unknown).
    std::int64_t samples() const { return samples_; }

    // The device that decoded the clip stores its own data here; another device cannot use it.
    void SetDeviceData(std::uint64_t deviceSerial, std::shared_ptr<void> data) {
        deviceSerial_ = deviceSerial;
        deviceData_ = std::move(data);
    }
    const std::shared_ptr<void>& deviceData() const { return deviceData_; }
    std::uint64_t deviceSerial() const { return deviceSerial_; }

private:
    double length_;
    int frequency_;
    int channels_;
    std::int64_t samples_;
    std::uint64_t deviceSerial_ = 0;
    std::shared_ptr<void> deviceData_;
};

}  // namespace engine
