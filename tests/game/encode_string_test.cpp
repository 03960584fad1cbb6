#include <gtest/gtest.h>

#include <set>

#include "game/utility/DecodeString.h"
#include "game/utility/EncodeString.h"

namespace {

const std::string kMarker(EncodeString::kKeyHashed);

std::string Encode(const std::string& text) {
    return EncodeString(text).GetEncodedString();
}
std::string Decode(const std::string& text) {
    return DecodeString(text).GetDecoded();
}

TEST(EncodeString, AlphabetAndMarkerAreWellFormed) {
    const std::set<char> distinct(EncodeString::kAlphabet.begin(), EncodeString::kAlphabet.end());
    EXPECT_EQ(distinct.size(), 64u);
    EXPECT_FALSE(distinct.contains('='));
    const std::string base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    EXPECT_EQ(kMarker.size(), 21u);
    for (char c : kMarker) EXPECT_NE(base64.find(c), std::string::npos) << c;
}

TEST(EncodeString, EmptyTextIsTheMarkerAlone) {
    EXPECT_EQ(Encode(""), kMarker);
    EXPECT_EQ(Decode(kMarker), "");
    EXPECT_EQ(Decode(""), "");
}

// Stored records depend on this exact output: a change here makes saved data unreadable.
TEST(EncodeString, KnownEncodings) {
    EXPECT_EQ(Encode("A"), "99p=" + kMarker);  // bytes 41 00 + one padding byte
    EXPECT_EQ(Encode("AB"), "99kcpp==" + kMarker);
    EXPECT_EQ(Decode("99p=" + kMarker), "A");
}

TEST(EncodeString, PaddingFollowsTheByteCount) {
    // UTF-16 gives 2 bytes per character: 1 char pads 1 byte, 2 chars pad 2, 3 chars pad none.
    const struct {
        const char* text;
        size_t equalsSigns;
    } cases[] = {{"A", 1}, {"AB", 2}, {"ABC", 0}, {"ABCD", 1}};
    for (const auto& c : cases) {
        const std::string encoded = Encode(c.text);
        const std::string body = encoded.substr(0, encoded.size() - kMarker.size());
        const size_t equals = body.size() - body.find_last_not_of('=') - 1;
        EXPECT_EQ(equals, c.equalsSigns) << c.text;
    }
}

TEST(EncodeString, MarkerIsAppendedUpToTwentyCharactersAndInsertedBeyond) {
    // 7 UTF-16 characters: 14 bytes, padded to 15, 20 encoded characters.
    const std::string seven = Encode("1234567");
    EXPECT_EQ(seven.size(), 20 + kMarker.size());
    EXPECT_EQ(seven.find(kMarker), 20u);
    // 8 characters: 16 bytes, padded to 18, 24 encoded characters.
    const std::string eight = Encode("12345678");
    EXPECT_EQ(eight.size(), 24 + kMarker.size());
    EXPECT_EQ(eight.find(kMarker), EncodeString::kMarkerIndex);
    EXPECT_EQ(eight.substr(eight.size() - 1), "=");  // padding stays at the very end
    EXPECT_EQ(Decode(seven), "1234567");
    EXPECT_EQ(Decode(eight), "12345678");
}

TEST(EncodeString, RoundTripsEveryLengthAndScript) {
    const std::string samples[] = {"x", "\xC3\xA9", "\xE1\xBA\xBF", "\xF0\x9F\x98\x80", "Z"};
    for (const auto& sample : samples) {
        std::string text;
        for (int n = 0; n <= 13; ++n) {
            EXPECT_EQ(Decode(Encode(text)), text) << n << " x " << sample;
            text += sample;
        }
    }
}

TEST(EncodeString, DecodeRemovesEveryCopyOfTheMarkerAndIgnoresUnknownCharacters) {
    const std::string encoded = Encode("marker twice");
    EXPECT_EQ(Decode(kMarker + encoded + kMarker), "marker twice");
    // Characters outside the alphabet count as zero: the text still decodes to something, never throws.
    EXPECT_NO_THROW(Decode("!!!!****~~~~"));
}

}  // namespace
