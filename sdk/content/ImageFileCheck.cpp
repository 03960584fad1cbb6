/*
 * Tells a whole PNG or JPEG from a cut one by structure alone: the first bytes choose the format,
 * then a PNG is walked chunk by chunk and a JPEG is judged by its tail. Nothing is decoded and no
 * CRC is compared, so true means the end is present, not that the picture will decode.
 */
#include "sdk/content/ImageFileCheck.h"

#include <array>
#include <cstring>

namespace sdk::content {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
    return bytes.size() >= N && std::memcmp(bytes.data(), prefix.data(), N) == 0;
}

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Chunk by chunk: length, type, data, CRC. A file cut anywhere ends inside a chunk or before IEND.
bool PngReachesEnd(std::span<const std::uint8_t> b) {
    std::size_t pos = kPngSignature.size();
    // Length, type and CRC take 4 bytes each, hence 12. An 8-byte signature plus an empty IEND is
    // 20 bytes: 20 - 8 = 12 just passes.
    while (b.size() - pos >= 12) {
        const std::uint64_t length = Be32(&b[pos]);
        // Subtracting instead of adding to pos avoids overflow with a huge length, and keeps pos
        // within the file.
        if (b.size() - pos - 12 < length) return false;
        if (std::memcmp(&b[pos + 4], "IEND", 4) == 0) return true;
        pos += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// Some writers pad a JPEG with zeros after its end marker.
bool JpegHasEndMarker(std::span<const std::uint8_t> b) {
    std::size_t end = b.size();
    while (end > 0 && b[end - 1] == 0) --end;
    return end >= kJpegSignature.size() + 2 && b[end - 2] == 0xFF && b[end - 1] == 0xD9;
}

}  // namespace

bool IsCompleteImageFile(std::span<const std::uint8_t> bytes, std::string& why) {
    if (StartsWith(bytes, kPngSignature)) {
        if (PngReachesEnd(bytes)) return true;
        why = "the PNG file is cut short (no IEND chunk)";
        return false;
    }
    if (StartsWith(bytes, kJpegSignature)) {
        if (JpegHasEndMarker(bytes)) return true;
        why = "the JPEG file is cut short (no end-of-image marker)";
        return false;
    }
    why = "not a PNG or JPEG file";
    return false;
}

}  // namespace sdk::content
