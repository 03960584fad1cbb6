#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The SDL mixer when sound is wanted and an output opens, the silent device otherwise (no sound
// card, no driver, headless). Logs one info line saying which device and why. Use it with
// Audio::SetDevice before loading clips.
std::unique_ptr<AudioDevice> OpenBestAudioDevice(bool wantSound);

}  // namespace engine
