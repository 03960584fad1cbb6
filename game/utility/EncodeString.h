#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The reversible text encoding of stored records: the text's UTF-16LE bytes in six-bit groups through
// the game's own alphabet, "=" padded, with a fixed marker embedded. DecodeString reverses it.
class EncodeString {
public:
    // 64 distinct characters, without "=" and without "+", so the marker's "+" can only ever come from
    // the marker and stripping it is exact.
    static constexpr std::string_view kAlphabet =
        "pkceEK-8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT_sOBV73wtXJzQr";
    // 21 characters of the standard Base64 alphabet.
    static constexpr std::string_view kKeyHashed = "qa6tcVy4D+HkmLrDzq9qS";
    // Encoded texts longer than this carry the marker at kMarkerIndex; shorter ones end with it.
    static constexpr std::size_t kMarkerThreshold = 20;
    static constexpr std::size_t kMarkerIndex = 15;

    explicit EncodeString(std::string_view text);

    std::string GetEncodedString() const;

private:
    std::string source;        // the UTF-16LE bytes, zero-padded to length2
    std::size_t length;        // bytes before padding
    std::size_t length2;       // rounded up to a multiple of 3
    std::size_t blockCount;    // length2 / 3
    std::size_t paddingCount;  // 0, 1 or 2 zero bytes added
    std::string_view keyHashed = kKeyHashed;
};
