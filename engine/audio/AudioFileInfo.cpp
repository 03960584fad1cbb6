/*
 * Finds a sound file's format, rate, channels and length from its headers, without decoding any
 * audio. Probe picks a parser by the first four bytes, and whatever is neither RIFF nor OggS goes
 * to the MP3 search. The parsers check ranges with Has or Match before they use the integer
 * readers, which do no checking themselves. Each ends in Make, which derives the length from a
 * sample count, or in Fail, which sets the error text and gives no result.
 */
#include "engine/audio/AudioFileInfo.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Compares against the space left instead of computing at + count, which could wrap around for
// huge values. The first test keeps the subtraction from going below zero.
bool Has(Bytes b, size_t at, size_t count) {
    return at <= b.size() && count <= b.size() - at;
}

// False when the tag would run past the end, so it can be called with any offset.
bool Match(Bytes b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return Has(b, at, n) && std::memcmp(b.data() + at, tag, n) == 0;
}

// This and the readers below index without a bounds check: the caller must have established that
// the bytes exist.
std::uint32_t Le16(Bytes b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t Le32(Bytes b, size_t at) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // run into the sign bit of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint64_t Le64(Bytes b, size_t at) {
    return Le32(b, at) | (static_cast<std::uint64_t>(Le32(b, at + 4)) << 32);
}
std::uint32_t Be32(Bytes b, size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Lets a parser set the message and return in one statement.
std::optional<AudioFileInfo> Fail(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

// `samples` counts per channel, so 88200 at 44100 Hz is 2 s in mono and stereo alike. The
// frequency must not be 0; the parsers check it or take it from a table.
AudioFileInfo Make(AudioFileFormat format, int frequency, int channels, std::int64_t samples) {
    AudioFileInfo info;
    info.format = format;
    info.frequency = frequency;
    info.channels = channels;
    info.samples = samples;
    info.length = static_cast<double>(samples) / frequency;
    return info;
}

// ---- WAV -------------------------------------------------------------------------------------

constexpr std::uint32_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kALaw = 6, kMuLaw = 7, kImaAdpcm = 0x11,
                        kExtensible = 0xFFFE;

std::optional<AudioFileInfo> ProbeWav(Bytes b, std::string& error) {
    // Bytes 4 to 7, the RIFF size, are not consulted; the chunk walk relies on the real file size.
    if (!Match(b, 8, "WAVE")) return Fail(error, "a RIFF file that is not WAVE");
    size_t fmt = 0, fmtSize = 0;
    bool haveFmt = false, haveData = false, haveFact = false;
    std::uint64_t dataSize = 0;
    std::uint32_t factSamples = 0;
    // Chunks may come in any order; a data chunk that claims more than the file holds plays what
    // is there, as decoders do with cut-off files.
    for (size_t pos = 12; Has(b, pos, 8);) {
        std::uint32_t size = Le32(b, pos + 4);
        size_t body = pos + 8;
        // Can't go below zero, as the loop condition has found the 8 header bytes.
        size_t available = b.size() - body;
        if (Match(b, pos, "fmt ")) {
            // 16 bytes cover the fields read after the loop, up to the bit depth at offset 14.
            if (size < 16 || size > available) return Fail(error, "WAV fmt chunk is cut short");
            fmt = body;
            fmtSize = size;
            haveFmt = true;
        } else if (Match(b, pos, "data")) {
            dataSize = size < available ? size : available;
            haveData = true;
        } else if (Match(b, pos, "fact") && size >= 4 && size <= available) {
            factSamples = Le32(b, body);
            haveFact = true;
        }
        // Such a chunk reaches past the end of the file, so there is no next chunk to find.
        if (size > available) break;
        // Chunks are padded to an even length that their size field leaves out: after a 5-byte
        // body the next header is 6 bytes on.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) return Fail(error, "WAV file without a fmt chunk");
    if (!haveData) return Fail(error, "WAV file without a data chunk");

    std::uint32_t tag = Le16(b, fmt);
    std::uint32_t channels = Le16(b, fmt + 2);
    std::uint32_t rate = Le32(b, fmt + 4);
    std::uint32_t blockAlign = Le16(b, fmt + 12);
    std::uint32_t bits = Le16(b, fmt + 14);
    if (tag == kExtensible) {
        if (fmtSize < 40) return Fail(error, "WAV extensible fmt chunk is cut short");
        // The extensible form keeps the real encoding in the first two bytes of its sub-format
        // field, at offset 24.
        tag = Le16(b, fmt + 24);
    }
    if (channels < 1 || channels > 8) return Fail(error, Format("WAV file with {0} channels", channels));
    if (rate < 1 || rate > 384000) return Fail(error, Format("WAV file at {0} Hz", rate));
    if (blockAlign == 0) return Fail(error, "WAV file with a block size of 0");

    std::int64_t frames = 0;
    switch (tag) {
        case kPcm:
        case kFloat:
        case kALaw:
        case kMuLaw: {
            bool bitsOk = tag == kPcm     ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                          : tag == kFloat ? (bits == 32 || bits == 64)
                                          : bits == 8;
            if (!bitsOk) return Fail(error, Format("WAV file with {0}-bit samples", bits));
            // One block has to be one sample for each channel, for instance 2 * 16 / 8 = 4 bytes,
            // because the division below takes blocks as frames. An incomplete block at the end is
            // dropped: 10 bytes of data give 2 frames.
            if (blockAlign != channels * bits / 8)
                return Fail(error, Format("WAV block size {0} does not fit {1} channels of {2} bits",
                                          blockAlign, channels, bits));
            frames = static_cast<std::int64_t>(dataSize / blockAlign);
            break;
        }
        case kMsAdpcm:
        case kImaAdpcm: {
            // The samples per block sit in the fmt chunk's extension. They are read when the chunk
            // is long enough and the extension's own size, at offset 16, says it holds at least 2
            // bytes.
            std::uint32_t perBlock = fmtSize >= 20 && Le16(b, fmt + 16) >= 2 ? Le16(b, fmt + 18) : 0;
            if (perBlock == 0) return Fail(error, "ADPCM WAV file without its samples per block");
            // The fact chunk is preferred because the last block may be partly filled. Without it
            // whole blocks are counted: 10 blocks of 505 samples give 5050.
            frames = haveFact ? factSamples : static_cast<std::int64_t>(dataSize / blockAlign) * perBlock;
            break;
        }
        default:
            return Fail(error, Format("WAV encoding {0} is not supported", tag));
    }
    return Make(AudioFileFormat::Wav, static_cast<int>(rate), static_cast<int>(channels), frames);
}

// ---- Ogg -------------------------------------------------------------------------------------

constexpr size_t kOggHeader = 27;

// The page starting at `at`, when a whole page header (with its segment table) is there.
bool OggPage(Bytes b, size_t at, size_t& bodyStart, size_t& bodySize) {
    // Doesn't check that the body fits in the file: ProbeOgg does that for the first page, and for
    // the last page the header is enough.
    if (!Match(b, at, "OggS") || !Has(b, at, kOggHeader) || b[at + 4] != 0) return false;
    size_t segments = b[at + 26];
    if (!Has(b, at + kOggHeader, segments)) return false;
    bodySize = 0;
    // Each table entry is a segment length of 0 to 255, and together they make up the body.
    for (size_t i = 0; i < segments; ++i) bodySize += b[at + kOggHeader + i];
    bodyStart = at + kOggHeader + segments;
    return true;
}

std::optional<AudioFileInfo> ProbeOgg(Bytes b, std::string& error) {
    size_t body = 0, bodySize = 0;
    if (!OggPage(b, 0, body, bodySize) || !Has(b, body, bodySize))
        return Fail(error, "Ogg file whose first page is cut short");
    // Identifies the stream, so that pages of another stream in the same file are passed over in
    // the search for the end.
    const std::uint32_t serial = Le32(b, 14);
    Bytes packet = b.subspan(body, bodySize);

    AudioFileFormat format;
    std::uint32_t rate = 0, channels = 0, preSkip = 0;
    // 30 bytes is the full Vorbis identification header; packet type 1 comes before the name.
    if (packet.size() >= 30 && packet[0] == 1 && Match(packet, 1, "vorbis")) {
        format = AudioFileFormat::OggVorbis;
        channels = packet[11];
        rate = Le32(packet, 12);
    } else if (packet.size() >= 19 && Match(packet, 0, "OpusHead")) {
        format = AudioFileFormat::OggOpus;
        channels = packet[9];
        // Samples the decoder drops at the start. The end position includes them, so they are
        // subtracted below.
        preSkip = Le16(packet, 10);
        rate = 48000;  // Opus always decodes at 48 kHz; the header's rate is only the source's
    } else {
        return Fail(error, "Ogg file that is neither Vorbis nor Opus");
    }
    if (channels < 1 || channels > 8) return Fail(error, Format("Ogg stream with {0} channels", channels));
    if (rate < 1 || rate > 384000) return Fail(error, Format("Ogg stream at {0} Hz", rate));

    // The length is the granule position of the stream's last page that has one.
    for (size_t at = b.size() >= kOggHeader ? b.size() - kOggHeader + 1 : 0; at-- > 0;) {
        // The single-byte test comes first, as it rules out most offsets cheaply.
        if (b[at] != 'O' || !OggPage(b, at, body, bodySize) || Le32(b, at + 14) != serial) continue;
        std::uint64_t granule = Le64(b, at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        if (granule > (std::uint64_t{1} << 48)) return Fail(error, "Ogg stream with an impossible length");
        // An Opus end position of 48312 with a pre-skip of 312 leaves 48000 samples, exactly 1 s.
        // A position below the pre-skip counts as empty.
        std::int64_t samples = static_cast<std::int64_t>(granule) - preSkip;
        return Make(format, static_cast<int>(rate), static_cast<int>(channels), samples > 0 ? samples : 0);
    }
    return Fail(error, "Ogg stream without an end position");
}

// ---- MP3 -------------------------------------------------------------------------------------

struct Mp3Frame {
    int version = 0;  // 1: MPEG-1, 2: MPEG-2, 3: MPEG-2.5
    int layer = 0;
    int rate = 0;
    int channels = 0;
    int size = 0;
    int samples = 0;
};

// Looks for 11 set bits and then unpacks the fields. `f` may be partly filled when this returns
// false, so use it after a true result.
bool Mp3Header(Bytes b, size_t at, Mp3Frame& f) {
    if (!Has(b, at, 4) || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return false;
    static constexpr int kVersion[4] = {3, 0, 2, 1};
    static constexpr int kLayer[4] = {0, 3, 2, 1};
    static constexpr int kRate[3] = {44100, 48000, 32000};
    static constexpr int kKbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
    };
    // The two-bit codes don't follow the version and layer numbers, so tables map them; 0 in
    // either table marks a reserved code.
    f.version = kVersion[(b[at + 1] >> 3) & 3];
    f.layer = kLayer[(b[at + 1] >> 1) & 3];
    int bitrateIndex = b[at + 2] >> 4;
    int rateIndex = (b[at + 2] >> 2) & 3;
    // Free-format frames have no size in their header; nobody ships them.
    if (f.version == 0 || f.layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    int padding = (b[at + 2] >> 1) & 1;
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 44100, 22050, 11025.
    f.rate = kRate[rateIndex] >> (f.version - 1);
    // Channel mode 3 is mono; the other modes carry two channels.
    f.channels = (b[at + 3] >> 6) == 3 ? 1 : 2;
    int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    int bitrate = kKbps[table][bitrateIndex] * 1000;
    if (f.layer == 1) {
        f.samples = 384;
        f.size = (12 * bitrate / f.rate + padding) * 4;
    } else {
        f.samples = f.layer == 3 && f.version != 1 ? 576 : 1152;
        // 1152 samples at 128 kbit/s and 44100 Hz give 144 * 128000 / 44100 = 417 bytes, or 418
        // with padding. The order matters: dividing by the rate last keeps the rounding to one
        // step.
        f.size = f.samples / 8 * bitrate / f.rate + padding;
    }
    // A frame is larger than its own header, so stepping by its size moves forward.
    return f.size > 4;
}

// Bitrate, padding and channel mode are left out because they may differ between frames of one
// stream.
bool SameStream(const Mp3Frame& a, const Mp3Frame& b) {
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
}

// The frame count of a Xing/Info or VBRI header in the first frame, or 0.
std::int64_t Mp3CountedFrames(Bytes b, size_t at, const Mp3Frame& f) {
    // The whole frame must lie inside the file, which ProbeMp3 has checked before calling.
    Bytes frame = b.subspan(at, static_cast<size_t>(f.size));
    // The Xing tag follows the 4-byte header and the Layer III side information, whose size
    // depends on version and channels: for MPEG-1 stereo it starts at 36.
    size_t side = f.version == 1 ? (f.channels == 1 ? 17 : 32) : (f.channels == 1 ? 9 : 17);
    size_t xing = 4 + side;
    // Bit 0 of the flags says that the frame count is present. If it isn't, the result is 0 and
    // the caller counts the frames itself.
    if ((Match(frame, xing, "Xing") || Match(frame, xing, "Info")) && Has(frame, xing, 12) &&
        (Be32(frame, xing + 4) & 1))
        return Be32(frame, xing + 8);
    if (Match(frame, 36, "VBRI") && Has(frame, 36, 18)) return Be32(frame, 36 + 14);
    return 0;
}

std::optional<AudioFileInfo> ProbeMp3(Bytes b, std::string& error) {
    size_t start = 0;
    // ID3v2 tags (there may be more than one) come before the first frame.
    while (Match(b, start, "ID3") && Has(b, start, 10)) {
        // Tag sizes use 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. The 10-byte header is
        // not included, nor is the optional 10-byte footer that flag 0x10 announces.
        size_t size = (b[start + 6] & 0x7F) << 21 | (b[start + 7] & 0x7F) << 14 | (b[start + 8] & 0x7F) << 7 |
                      (b[start + 9] & 0x7F);
        start += 10 + size + ((b[start + 5] & 0x10) ? 10 : 0);
    }
    // The first frame is a valid header whose frame fits and is followed by another frame of the
    // same stream (or by the end of the file): a lone sync pattern in junk is not enough.
    Mp3Frame first;
    size_t at = start;
    // Limits the search to 64 KB past the tags, so a large file of another kind is turned down
    // without being scanned to its end.
    const size_t searchEnd = start + 64 * 1024;
    for (; at < b.size() && at < searchEnd; ++at) {
        if (!Mp3Header(b, at, first) || !Has(b, at, static_cast<size_t>(first.size))) continue;
        size_t next = at + static_cast<size_t>(first.size);
        Mp3Frame second;
        if (next == b.size() || (Mp3Header(b, next, second) && SameStream(first, second))) break;
    }
    // The loop ran out without a break, so `first` holds no accepted frame.
    if (at >= b.size() || at >= searchEnd) return Fail(error, "not a WAV, Ogg or MP3 file");

    std::int64_t frames = Mp3CountedFrames(b, at, first);
    if (frames == 0) {
        Mp3Frame f;
        // Without a stored count, this steps from frame to frame and adds them up. It stops at the
        // first thing that isn't a complete frame of the same stream, such as a tag at the end of
        // the file.
        for (size_t p = at;
             Mp3Header(b, p, f) && SameStream(first, f) && Has(b, p, static_cast<size_t>(f.size));
             p += static_cast<size_t>(f.size))
            ++frames;
    }
    // 1000 Layer III frames of MPEG-1 are 1152000 samples, about 26.1 s at 44100 Hz.
    return Make(AudioFileFormat::Mp3, first.rate, first.channels, frames * first.samples);
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Probe(std::span<const std::uint8_t> bytes, std::string& error) {
    // Clears what an earlier call may have left, so the text is empty after a success.
    error.clear();
    if (bytes.empty()) return Fail(error, "empty file");
    if (Match(bytes, 0, "RIFF")) return ProbeWav(bytes, error);
    if (Match(bytes, 0, "OggS")) return ProbeOgg(bytes, error);
    return ProbeMp3(bytes, error);
}

const char* AudioFileFormatName(AudioFileFormat format) {
    switch (format) {
        case AudioFileFormat::Wav:
            return "WAV";
        case AudioFileFormat::OggVorbis:
            return "Ogg Vorbis";
        case AudioFileFormat::OggOpus:
            return "Ogg Opus";
        case AudioFileFormat::Mp3:
            return "MP3";
    }
    return "?";
}

}  // namespace engine
