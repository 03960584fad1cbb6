#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The audio device the engine plays through: one at a time, the silent device until the app picks
// another (OpenBestAudioDevice in engine/audio/sdl).
//
// Open the device before loading clips: a clip belongs to the device that decoded it, and after a
// switch the previous device's clips and voices are gone (sources treat their voices as ended).
class Audio {
public:
    static AudioDevice& device();
    // Closes the previous device and makes `device` current, opening it if needed; a null device,
    // or one that does not open, is replaced by a silent one. The listener volume carries over.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // Closes the device and goes back to a fresh silent one (at quit, and between tests).
    static void Shutdown();
};

}  // namespace engine
