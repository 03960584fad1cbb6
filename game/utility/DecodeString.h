#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/utility/EncodeString.h"

// Reads the encoding written by EncodeString: strips the marker, maps characters back to six-bit values
// ("=" and unknown characters count as 0) and reads the bytes as UTF-16LE text.
class DecodeString {
public:
    explicit DecodeString(std::string_view text);

    std::string GetDecoded() const;

private:
    std::string source;        // the input without any copy of the marker
    std::size_t length;        // its characters
    std::size_t blockCount;    // length / 4
    std::size_t paddingCount;  // "=" among the last two characters
    std::size_t length2;       // blockCount * 3
    std::size_t length3;       // length2 - paddingCount
    std::string_view keyHashed = EncodeString::kKeyHashed;
};
