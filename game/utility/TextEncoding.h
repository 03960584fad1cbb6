#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Byte-level text helpers shared by the Base64 extensions, the compressor and the stored-string
// encoding. Strings are UTF-8; "bytes" are std::string used as a byte buffer.
class TextEncoding {
public:
    // Standard Base64 (RFC 4648 alphabet, "=" padding).
    static std::string ToBase64(std::string_view bytes);
    // Strict standard Base64: whitespace is skipped, the rest must be whole padded quads with "=" only at
    // the end. None when the text is not Base64.
    static std::optional<std::string> FromBase64(std::string_view text);

    // Reads bytes as UTF-8 text: every ill-formed sequence becomes U+FFFD, so the result is always valid.
    static std::string RepairUtf8(std::string_view bytes);

    // Appends one code point as UTF-8.
    static void AppendUtf8(std::string& out, char32_t codePoint);

    // UTF-8 text to UTF-16LE bytes (ill-formed input becomes U+FFFD first).
    static std::string Utf8ToUtf16LE(std::string_view text);
    // UTF-16LE bytes to UTF-8 text; a lone surrogate or an odd trailing byte becomes U+FFFD.
    static std::string Utf16LEToUtf8(std::string_view bytes);
};

}  // namespace vantor
