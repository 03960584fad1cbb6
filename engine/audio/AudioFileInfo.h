#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

enum class AudioFileFormat { Wav, OggVorbis, OggOpus, Mp3 };

// What the header of a sound file says: its format, rate, channels and length, read without
// decoding a sample. This is how the silent device knows how long a clip lasts, and how the mixer
// gets the exact length of a clip it resamples.
//
// WAV lengths are exact (data size / block size, or the sample count of compressed WAVs). Ogg
// lengths are exact (the last page's granule position). MP3 lengths count frames (a Xing, Info or
// VBRI header's count when there is one), so they include the encoder's padding, as a decoder's
// output does.
struct AudioFileInfo {
    AudioFileFormat format = AudioFileFormat::Wav;
    int frequency = 0;
    int channels = 0;
    // Sample frames per channel.
    std::int64_t samples = 0;
    double length = 0;

    // Reads the header of a WAV, Ogg (Vorbis or Opus) or MP3 file. Nullopt when the bytes are not
    // one or the header is broken; `error` then says what is wrong.
    static std::optional<AudioFileInfo> Probe(std::span<const std::uint8_t> bytes, std::string& error);
};

const char* AudioFileFormatName(AudioFileFormat format);

}  // namespace engine
