#pragma once

#include <cstdint>
#include <vector>

#include "Synth.h"

namespace sounds {

// A 16-bit PCM mono WAV file of `samples` (full scale is ±1; beyond is clipped).
std::vector<std::uint8_t> EncodeWav(const Samples& samples, int sampleRate);

}  // namespace sounds
