/*
 * Turns samples into a complete mono 16-bit WAV image in memory. The buffer is allocated at its
 * final size, then a writer with a moving cursor fills it front to back, so the order of the write
 * calls is the file layout.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sounds {

namespace {

// Writes little-endian fields into a buffer sized beforehand.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void U16(std::uint32_t v) {
        out_[at_++] = static_cast<std::uint8_t>(v & 0xFF);
        out_[at_++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(tag[i]);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Samples& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    constexpr std::uint32_t kHeaderSize = 44;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> out(kHeaderSize + dataSize);
    Writer w(out);
    w.Tag("RIFF");
    // The RIFF size leaves out the tag and this field, 8 bytes together: 3 samples give 6 data
    // bytes and 42 here.
    w.U32(kHeaderSize - 8 + dataSize);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(kChannels);
    w.U32(static_cast<std::uint32_t>(sampleRate));
    w.U32(static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample);
    w.U16(kChannels * kBytesPerSample);
    w.U16(16);
    w.Tag("data");
    w.U32(dataSize);
    for (double s : samples) {
        // Scaling by 32767 keeps +1 within int16 range; -1 becomes -32767, and 0.5 gives 16383.5,
        // which rounds to 16384.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace sounds
