#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::unique_ptr<AudioDevice>& Current() {
    // Never destroyed: sources and clips held by other statics may still talk to it at exit. The
    // app closes it with Shutdown.
    static auto* current = new std::unique_ptr<AudioDevice>(std::make_unique<SilentAudioDevice>());
    return *current;
}

}  // namespace

AudioDevice& Audio::device() {
    return *Current();
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (device && !device->isOpen() && !device->Open()) {
        Log::Warning(Format("Audio: the {0} device did not open ({1}); sound is off", device->name(),
                            device->lastError()));
        device.reset();
    }
    if (!device) {
        device = std::make_unique<SilentAudioDevice>();
        device->Open();
    }
    device->SetMasterVolume(AudioListener::volume());
    std::unique_ptr<AudioDevice> previous = std::move(Current());
    Current() = std::move(device);
    if (previous) previous->Close();
}

void Audio::Shutdown() {
    SetDevice(nullptr);
}

}  // namespace engine
