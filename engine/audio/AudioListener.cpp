#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
float masterVolume = 1;
}

float AudioListener::volume() {
    return masterVolume;
}

void AudioListener::SetVolume(float volume) {
    // NaN falls to 0 rather than through the clamp.
    masterVolume = volume > 0 ? std::min(volume, 1.f) : 0.f;
    Audio::device().SetMasterVolume(masterVolume);
}

}  // namespace engine
