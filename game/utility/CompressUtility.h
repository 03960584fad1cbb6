#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text compression for stored records (BZip2 inside standard Base64) and the MD5 digest.
//
// The decompressing operations throw when their input is not what they expect: std::invalid_argument
// for text that is not Base64, std::runtime_error for data that is not BZip2 or that would expand past
// kMaxDecompressedBytes. Callers reading stored records catch and treat the record as absent.
class CompressUtility {
public:
    // BZip2 output is refused beyond this size: a few hundred bytes of BZip2 can claim gigabytes.
    static constexpr std::size_t kMaxDecompressedBytes = 64u << 20;

    // The UTF-8 bytes, BZip2-compressed, as standard Base64. "" for "".
    static std::string CompressString(std::string_view text);
    // The reverse of CompressString. "" for "".
    static std::string DecompressString(std::string_view text);
    // DecodeString first, then DecompressString: the stored-string format. "" for "".
    static std::string DecompressStringDecode(std::string_view text);

    // The MD5 digest of the UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string MD5Hash(std::string_view text);
};
