// Sound headers: WAV, Ogg (Vorbis, Opus) and MP3 files probed for their format, rate, channels and
// length without decoding a sample; the silent device and the mixer's resampling trust what this
// says. A header that reads gives a rate and channel count a device can open and a finite,
// non-negative length that agrees with its sample count.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/AudioFileInfo.h"
#include "fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string error;
    const std::optional<engine::AudioFileInfo> info =
        engine::AudioFileInfo::Probe(fuzzing::AsBytes(data, size), error);
    if (!info) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(info->frequency >= 1 && info->frequency <= 384000);
    FUZZ_CHECK(info->channels >= 1 && info->channels <= 8);
    FUZZ_CHECK(info->samples >= 0);
    FUZZ_CHECK(std::isfinite(info->length) && info->length >= 0);
    FUZZ_CHECK(info->length == static_cast<double>(info->samples) / info->frequency);
    FUZZ_CHECK(engine::AudioFileFormatName(info->format)[0] != '?');
    return 0;
}
