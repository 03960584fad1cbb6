/*
 * Pins the conversions between UTF-8 and little-endian UTF-16 and the repair of malformed input,
 * comparing exact bytes.
 */
#include <gtest/gtest.h>

#include "game/utility/TextEncoding.h"

namespace {

using vantor::TextEncoding;

// Appending byte by byte keeps embedded zeros, which a string built from a plain literal would
// lose at the first 0x00.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(TextEncoding, Utf16LittleEndianIncludingSurrogatePairs) {
    // A, the euro sign, and U+1F600 (a surrogate pair).
    const std::string text = "A\xE2\x82\xAC\xF0\x9F\x98\x80";
    // U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00; each is stored low byte first.
    const std::string utf16 = Bytes({0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE});
    EXPECT_EQ(TextEncoding::Utf8ToUtf16LE(text), utf16);
    EXPECT_EQ(TextEncoding::Utf16LEToUtf8(utf16), text);
}

TEST(TextEncoding, BrokenUtf16BecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(TextEncoding::Utf16LEToUtf8(Bytes({0x3D, 0xD8, 0x41, 0x00})), replacement + "A");  // lone high
    EXPECT_EQ(TextEncoding::Utf16LEToUtf8(Bytes({0x00, 0xDE})), replacement);                    // lone low
    EXPECT_EQ(TextEncoding::Utf16LEToUtf8(Bytes({0x41, 0x00, 0x42})), "A" + replacement);        // odd byte
}

TEST(TextEncoding, RepairUtf8ReplacesEachIllFormedSequenceOnce) {
    const std::string r = "\xEF\xBF\xBD";
    // E2 82 is a valid start cut short, so it becomes one replacement. A0 can't follow ED, so each
    // byte of ED A0 80 is replaced separately.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"a\xC3", "a" + r},  // truncated two-byte character
        {"\xE2\x82"
         "b",
         r + "b"},                            // truncated three-byte character: one replacement
        {"\xC0\xAF", r + r},                  // overlong form
        {"\xED\xA0\x80", r + r + r},          // an encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
        {"\xFF", r},
    };
    for (const auto& c : cases) EXPECT_EQ(TextEncoding::RepairUtf8(c.input), c.expected);
}

}  // namespace
