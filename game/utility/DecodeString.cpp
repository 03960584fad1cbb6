/*
 * Reverses the marked six-bit encoding in two phases: the constructor strips the marker and works
 * out the sizes, then GetDecoded turns each four characters into three bytes, cuts the padding and
 * converts UTF-16LE to UTF-8.
 */
#include "game/utility/DecodeString.h"

#include <array>
#include <cstdint>

#include "game/utility/TextEncoding.h"

namespace {

// Characters outside the alphabet keep 0, which is also the value of its first letter, so only
// paddingCount tells "=" filler from data.
constexpr std::array<uint8_t, 256> MakeValues() {
    std::array<uint8_t, 256> values{};
    for (std::size_t i = 0; i < EncodeString::kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(EncodeString::kAlphabet[i])] = static_cast<uint8_t>(i);
    return values;
}
constexpr std::array<uint8_t, 256> kValues = MakeValues();

}  // namespace

DecodeString::DecodeString(std::string_view text) {
    source.reserve(text.size());
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(keyHashed, at);
        source.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) break;
        at = found + keyHashed.size();
    }
    length = source.size();
    blockCount = length / 4;
    paddingCount = 0;
    for (std::size_t k = 1; k <= 2 && k <= length; ++k)
        if (source[length - k] == '=') ++paddingCount;
    length2 = blockCount * 3;
    // The guard keeps the unsigned subtraction from wrapping: "==" alone has no block, so length2
    // is 0 and paddingCount 2.
    length3 = length2 > paddingCount ? length2 - paddingCount : 0;
}

std::string DecodeString::GetDecoded() const {
    std::string bytes;
    bytes.reserve(length2);
    auto value = [&](std::size_t at) { return kValues[static_cast<unsigned char>(source[at])]; };
    for (std::size_t i = 0; i < blockCount; ++i) {
        const uint8_t s0 = value(4 * i), s1 = value(4 * i + 1), s2 = value(4 * i + 2), s3 = value(4 * i + 3);
        bytes += static_cast<char>(static_cast<uint8_t>((s0 << 2) | ((s1 >> 4) & 3)));
        // The cast drops the bits of s1 already used in the byte before.
        bytes += static_cast<char>(static_cast<uint8_t>((s1 << 4) | ((s2 >> 2) & 15)));
        bytes += static_cast<char>(static_cast<uint8_t>((s2 << 6) | s3));
    }
    bytes.resize(length3);
    return vantor::TextEncoding::Utf16LEToUtf8(bytes);
}
