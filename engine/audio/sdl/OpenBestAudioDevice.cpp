#include "engine/audio/sdl/OpenBestAudioDevice.h"

#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/sdl/SdlMixerDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenBestAudioDevice(bool wantSound) {
    if (!wantSound) {
        Log::Info("Audio: silent device (no sound for this run)");
        return std::make_unique<SilentAudioDevice>();
    }
    auto mixer = std::make_unique<SdlMixerDevice>();
    if (mixer->Open()) {
        Log::Info(Format("Audio: SDL_mixer on the {0} driver, {1} Hz, {2} channels", mixer->driver(),
                         mixer->frequency(), mixer->outputChannels()));
        return mixer;
    }
    // Machines without a sound card, or where ALSA has no default device, still run the game.
    Log::Info(Format("Audio: silent device, {0}", mixer->lastError()));
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
