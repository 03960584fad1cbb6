/*
 * Numbers devices from 1, because 0 marks a clip without device data.
 */
#include "engine/audio/AudioDevice.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

AudioDevice::AudioDevice() : serial_(nextSerial.fetch_add(1)) {}

}  // namespace engine
