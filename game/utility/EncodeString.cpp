/*
 * Encodes text as UTF-16LE bytes, three at a time into four alphabet characters; the constructor
 * pads and sizes the bytes, and GetEncodedString adds the marker.
 */
#include "game/utility/EncodeString.h"

#include <cstdint>

#include "game/utility/TextEncoding.h"

static_assert(EncodeString::kAlphabet.size() == 64);
static_assert(EncodeString::kKeyHashed.size() == 21);

EncodeString::EncodeString(std::string_view text) : source(vantor::TextEncoding::Utf8ToUtf16LE(text)) {
    length = source.size();
    // Rounds up to whole blocks: "Hi" has 4 bytes, so length2 is 6, blockCount 2 and paddingCount
    // 2.
    length2 = (length + 2) / 3 * 3;
    blockCount = length2 / 3;
    paddingCount = length2 - length;
    source.append(paddingCount, '\0');
}

std::string EncodeString::GetEncodedString() const {
    std::string out;
    out.reserve(blockCount * 4 + keyHashed.size());
    for (std::size_t i = 0; i < blockCount; ++i) {
        const auto b0 = static_cast<uint8_t>(source[3 * i]);
        const auto b1 = static_cast<uint8_t>(source[3 * i + 1]);
        const auto b2 = static_cast<uint8_t>(source[3 * i + 2]);
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 << 2) & 63) | (b2 >> 6)];
        out += kAlphabet[b2 & 63];
    }
    // The characters replaced hold only padding bits, so no text is lost.
    if (paddingCount >= 1) out[out.size() - 1] = '=';
    if (paddingCount == 2) out[out.size() - 2] = '=';
    if (out.size() > kMarkerThreshold)
        out.insert(kMarkerIndex, keyHashed);
    else
        out += keyHashed;
    return out;
}
