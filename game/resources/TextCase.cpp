/*
 * Changes the case of UTF-8 text by decoding one code point at a time, mapping it with range
 * arithmetic and encoding it again. DecodeAt feeds MapInto, which the whole-text functions reach
 * through Map and the word-wise ones through CapitaliseInto. Convert chains ExpandLineBreaks and
 * Apply, and Apply picks the function for a rule. No state is kept between calls. Trim alone
 * returns a view into its argument, so that text must outlive the result.
 */
#include "game/resources/TextCase.h"

#include <cstdint>

#include "game/utility/TextEncoding.h"

namespace vantor::textcase {

namespace {

// One decoded character: its code point, or none when the byte at the position starts no valid UTF-8
// sequence (it is then copied as it is).
struct Decoded {
    char32_t cp = 0;
    // One even when invalid, so a caller stepping by length always moves on, past just the bad
    // byte.
    size_t length = 1;
    bool valid = false;
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Needs i < s.size(). Later bytes are read only after the check on what is left, so a sequence cut
// off at the end comes back invalid.
Decoded DecodeAt(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    const size_t left = s.size() - i;
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. Example:
    // C6 A1 gives 0x06 << 6 | 0x21 = 0x01A1.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left >= 2 && IsContinuation(at(1))) return {char32_t((b0 & 0x1F) << 6 | (at(1) & 0x3F)), 2, true};
        return {};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2))) return {};
        if (b0 == 0xE0 && at(1) < 0xA0) return {};  // overlong
        if (b0 == 0xED && at(1) > 0x9F) return {};  // surrogate
        return {char32_t((b0 & 0x0F) << 12 | (at(1) & 0x3F) << 6 | (at(2) & 0x3F)), 3, true};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3))) return {};
        if (b0 == 0xF0 && at(1) < 0x90) return {};  // overlong
        if (b0 == 0xF4 && at(1) > 0x8F) return {};  // beyond U+10FFFF
        return {char32_t((b0 & 0x07) << 18 | (at(1) & 0x3F) << 12 | (at(2) & 0x3F) << 6 | (at(3) & 0x3F)), 4,
                true};
    }
    return {};
}

bool Between(char32_t cp, char32_t first, char32_t last) {
    return cp >= first && cp <= last;
}

// Ranges where capitals sit on even code points and their small letters right after them.
bool InEvenUpperPairs(char32_t cp) {
    // The gaps are deliberate: code points such as 0x0130, 0x0131, 0x0138 and 0x0149 break the
    // even/odd pattern and would be mapped to unrelated letters.
    return Between(cp, 0x0100, 0x012F) || Between(cp, 0x0132, 0x0137) || Between(cp, 0x014A, 0x0177) ||
           Between(cp, 0x1E00, 0x1E95) || Between(cp, 0x1EA0, 0x1EFF);
}
// Ranges where capitals sit on odd code points.
bool InOddUpperPairs(char32_t cp) {
    return Between(cp, 0x0139, 0x0148) || Between(cp, 0x0179, 0x017E);
}

char32_t UpperOf(char32_t cp) {
    if (Between(cp, 'a', 'z')) return cp - 0x20;
    if (cp < 0x80) return cp;
    // 0x00F7 is the division sign, sitting among the letters; 0x00D7, the multiplication sign, is
    // its counterpart in LowerOf.
    if (Between(cp, 0x00E0, 0x00FE) && cp != 0x00F7) return cp - 0x20;
    if (cp == 0x00FF) return 0x0178;                  // ÿ → Ÿ
    if (cp == 0x0131) return 'I';                     // dotless ı
    if (cp == 0x017F) return 'S';                     // long s
    if (cp == 0x01A1 || cp == 0x01B0) return cp - 1;  // ơ → Ơ, ư → Ư
    // Clearing the low bit turns 0x0103 into 0x0102 and leaves a capital, already even, alone.
    if (InEvenUpperPairs(cp)) return cp & ~char32_t{1};
    // Here the small letter is the even one: 0x013A becomes 0x0139.
    if (InOddUpperPairs(cp)) return (cp & 1) ? cp : cp - 1;
    return cp;
}

// Not an exact inverse of UpperOf: dotless ı goes up to I, which comes down as a plain i.
char32_t LowerOf(char32_t cp) {
    if (Between(cp, 'A', 'Z')) return cp + 0x20;
    if (cp < 0x80) return cp;
    if (Between(cp, 0x00C0, 0x00DE) && cp != 0x00D7) return cp + 0x20;
    if (cp == 0x0178) return 0x00FF;
    if (cp == 0x0130) return 'i';                     // İ
    if (cp == 0x1E9E) return 0x00DF;                  // capital sharp s
    if (cp == 0x01A0 || cp == 0x01AF) return cp + 1;  // Ơ → ơ, Ư → ư
    if (InEvenUpperPairs(cp)) return cp | 1;
    if (InOddUpperPairs(cp)) return (cp & 1) ? cp + 1 : cp;
    return cp;
}

enum class Mapping { Upper, Lower, Keep };

// Maps the characters of `s` from byte `from` on, appending to `out`.
void MapInto(std::string& out, std::string_view s, size_t from, Mapping mapping) {
    for (size_t i = from; i < s.size();) {
        const Decoded d = DecodeAt(s, i);
        if (!d.valid || mapping == Mapping::Keep) {
            out.append(s.substr(i, d.length));
        } else {
            TextEncoding::AppendUtf8(out, mapping == Mapping::Upper ? UpperOf(d.cp) : LowerOf(d.cp));
        }
        // Steps by the length read, not written: the two can differ, as when the two bytes of ı
        // become a one-byte I.
        i += d.length;
    }
}

std::string Map(std::string_view s, Mapping mapping) {
    std::string out;
    // Enough for the whole result, since no mapping here makes a character longer.
    out.reserve(s.size());
    MapInto(out, s, 0, mapping);
    return out;
}

// The first character upper, the rest lower.
void CapitaliseInto(std::string& out, std::string_view word) {
    // DecodeAt reads the byte at 0, and doubled, leading or trailing spaces do produce empty
    // words.
    if (word.empty()) return;
    const Decoded first = DecodeAt(word, 0);
    if (first.valid)
        TextEncoding::AppendUtf8(out, UpperOf(first.cp));
    else
        out.append(word.substr(0, first.length));
    // An invalid first byte still counts as the first character, so the letter after it is
    // lowered, not capitalised.
    MapInto(out, word, first.length, Mapping::Lower);
}

}  // namespace

std::string ToUpper(std::string_view utf8) {
    return Map(utf8, Mapping::Upper);
}

std::string ToLower(std::string_view utf8) {
    return Map(utf8, Mapping::Lower);
}

std::string UppercaseFirstWord(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    CapitaliseInto(out, utf8);
    return out;
}

std::string UppercaseFirstSpaceWords(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t start = 0;
    while (true) {
        const size_t space = utf8.find(' ', start);
        // Only a space separates words; a letter after a tab or line break is lowered. With two
        // spaces, "aN  b" splits into "aN", "" and "b" and gives "An  B". After a trailing space,
        // start equals the size, which substr accepts.
        CapitaliseInto(out, utf8.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos) break;
        out += ' ';
        start = space + 1;
    }
    // Trim's view points into out, so it is copied before out goes away.
    return std::string(Trim(out));
}

std::string Apply(std::string_view text, TextCase rule) {
    switch (rule) {
        case TextCase::UpperCase:
            return ToUpper(text);
        case TextCase::LowerCase:
            return ToLower(text);
        case TextCase::UperFirstWord:
            return UppercaseFirstWord(text);
        case TextCase::UpperFirstSpaceWord:
            return UppercaseFirstSpaceWords(text);
        case TextCase::Normal:
            break;
    }
    // Reached by Normal and by stored values that match no case.
    return std::string(text);
}

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept. There is no escape for the pair: of two backslashes
        // before an n, the first is copied and the second still makes a break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Convert(std::string_view text, TextCase rule) {
    // The expanded temporary lives until Apply has returned its own string. As breaks are real by
    // then, UpperFirstSpaceWord also trims those at either end.
    return Apply(ExpandLineBreaks(text), rule);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    // Empty or all-white text ends here, so last is always found below. For "  ab " first is 2 and
    // last is 3, giving a length of 2.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace vantor::textcase
