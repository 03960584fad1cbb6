/*
 * Converts between raw bytes, Base64, UTF-8 and UTF-16LE, keeping no state beyond constant tables.
 * Both readers of UTF-8, RepairUtf8 and Utf8ToUtf16LE, run through DecodeUtf8, which hands one
 * code point at a time to a callback that writes it out. Damaged UTF text does not fail but yields
 * U+FFFD, three bytes long once AppendUtf8 writes it. Base64 is the strict side, where FromBase64
 * returns nullopt for bad input.
 */
#include "game/utility/TextEncoding.h"

#include <array>
#include <cstdint>

namespace vantor {

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t kReplacement = 0xFFFD;

// Inverts the alphabet at compile time: 'A' maps to 0, '/' to 63, and bytes outside the alphabet
// to -1. The index goes through unsigned char because a plain char above 0x7F may be negative.
constexpr std::array<int8_t, 256> MakeBase64Values() {
    std::array<int8_t, 256> values{};
    for (auto& v : values) v = -1;
    for (size_t i = 0; i < kBase64Alphabet.size(); ++i)
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kBase64Values = MakeBase64Values();

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decodes UTF-8, replacing each maximal ill-formed subsequence by one U+FFFD (the usual practice, so a
// truncated character costs one replacement, not one per byte).
template <class Emit>
void DecodeUtf8(std::string_view s, Emit&& emit) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            emit(static_cast<char32_t>(c));
            ++i;
            continue;
        }
        int need;
        char32_t cp;
        // Bounds for the first continuation byte only; later ones may span 0x80 to 0xBF. Some lead
        // bytes narrow them below, so that a bad sequence already fails at its second byte.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
        } else {
            emit(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const auto d = static_cast<unsigned char>(s[j]);
            if (d < (k == 0 ? lo : 0x80) || d > (k == 0 ? hi : 0xBF)) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        emit(ok ? cp : kReplacement);
        // On failure j rests on the byte that did not fit, which is then read again as a possible
        // lead: E2 82 41 gives U+FFFD and then 'A'. Since j is at least i + 1, the loop always
        // moves on.
        i = j;
    }
}

void AppendUnit(std::string& out, uint16_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

}  // namespace

// Picks the length from the size of cp alone. The caller must pass a code point up to 0x10FFFF
// that is not a surrogate, as DecodeUtf8 and Utf16LEToUtf8 do.
void TextEncoding::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string TextEncoding::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // With one or two bytes left, zero bits fill the gap and one "=" stands for each missing byte.
    // "M" (0x4D) gives the values 19 and 16, then padding: "TQ==".
    if (rest > 0) {
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> TextEncoding::FromBase64(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (!IsBase64Space(c)) symbols += c;
    // Empty or all-whitespace text passes this test and decodes to an empty string, not to
    // nullopt.
    if (symbols.size() % 4 != 0) return std::nullopt;

    size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    const size_t dataEnd = symbols.size() - padding;

    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    // The low `bits` bits of acc are those not yet written. There are at most 12, so older bits
    // shifted out of the 32 do not matter. "TQ==" collects 12 bits: 8 become 'M' and the 4 left
    // over are dropped.
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < dataEnd; ++i) {
        const int8_t v = kBase64Values[static_cast<unsigned char>(symbols[i])];
        if (v < 0) return std::nullopt;  // also catches "=" in the middle and a third "="
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string TextEncoding::RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    DecodeUtf8(bytes, [&](char32_t cp) { TextEncoding::AppendUtf8(out, cp); });
    return out;
}

std::string TextEncoding::Utf8ToUtf16LE(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    DecodeUtf8(text, [&](char32_t cp) {
        if (cp >= 0x10000) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 leaves v = 0xF600, whose top
            // ten bits give 0xD83D and low ten 0xDE00, written as 3D D8 00 DE.
            const char32_t v = cp - 0x10000;
            AppendUnit(out, static_cast<uint16_t>(0xD800 | (v >> 10)));
            AppendUnit(out, static_cast<uint16_t>(0xDC00 | (v & 0x3FF)));
        } else {
            AppendUnit(out, static_cast<uint16_t>(cp));
        }
    });
    return out;
}

std::string TextEncoding::Utf16LEToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t k) {
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    for (size_t k = 0; k < units; ++k) {
        const uint16_t u = unitAt(k);
        // A high surrogate counts only with a low one right after it; otherwise it becomes U+FFFD
        // below and the next unit is still read by itself.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const uint16_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                TextEncoding::AppendUtf8(
                    out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (low - 0xDC00)));
                ++k;
                continue;
            }
        }
        TextEncoding::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : static_cast<char32_t>(u));
    }
    if (bytes.size() % 2 != 0) TextEncoding::AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace vantor
