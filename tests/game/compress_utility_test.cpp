/*
 * Checks that text survives compression to Base64-wrapped bzip2 and back, that bad input is
 * refused, and that MD5 digests match known values. The tests share no state and call the static
 * functions of CompressUtility directly. Failures are told apart by exception type:
 * invalid_argument when the Base64 layer cannot be read, runtime_error when the bytes beneath it
 * are not a complete bzip2 stream or grow past the limit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/utility/CompressUtility.h"
#include "game/utility/EncodeString.h"
#include "game/utility/TextEncoding.h"

namespace {

// The cases run from a single byte through multi-byte UTF-8 and JSON to a run of 200,004 bytes, so
// both tiny and highly repetitive input is covered.
TEST(CompressUtility, RoundTripsText) {
    const std::string cases[] = {
        "a",
        "hello world",
        "Xin ch\xC3\xA0o th\xE1\xBA\xBF gi\xE1\xBB\x9Bi \xE2\x80\x94 \xF0\x9F\x98\x80",
        R"({"coins":120,"levels":[{"url":"a/b.jpg","pieces":["TileGameObj_0_1"]}]})",
        std::string(200000, 'x') + "tail",
    };
    for (const auto& text : cases) {
        const std::string packed = CompressUtility::CompressString(text);
        EXPECT_TRUE(vantor::TextEncoding::FromBase64(packed)) << "not Base64";
        EXPECT_EQ(CompressUtility::DecompressString(packed), text);
    }
}

TEST(CompressUtility, EmptyInEmptyOut) {
    EXPECT_EQ(CompressUtility::CompressString(""), "");
    EXPECT_EQ(CompressUtility::DecompressString(""), "");
    EXPECT_EQ(CompressUtility::DecompressStringDecode(""), "");
}

// A bzip2 stream starts with "BZ" and then "h" for Huffman coding, so other bzip2 tools can
// recognise the decoded bytes.
TEST(CompressUtility, CompressedFormIsStandardBZip2) {
    const auto bytes = vantor::TextEncoding::FromBase64(CompressUtility::CompressString("some text"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 3), "BZh");
}

TEST(CompressUtility, InputThatIsNotBase64Throws) {
    EXPECT_THROW(CompressUtility::DecompressString("not base64!"), std::invalid_argument);
    EXPECT_THROW(CompressUtility::DecompressString(R"({"coins": 5})"), std::invalid_argument);
}

// Both inputs are valid Base64, so decoding gets past the first layer and the failure has to come
// from decompression: first on plain text, then on a real stream cut in half.
TEST(CompressUtility, InputThatIsNotBZip2Throws) {
    EXPECT_THROW(CompressUtility::DecompressString(vantor::TextEncoding::ToBase64("hello, world")),
                 std::runtime_error);
    const auto full =
        *vantor::TextEncoding::FromBase64(CompressUtility::CompressString(std::string(5000, 'q')));
    const auto truncated = vantor::TextEncoding::ToBase64(full.substr(0, full.size() / 2));
    EXPECT_THROW(CompressUtility::DecompressString(truncated), std::runtime_error);
}

TEST(CompressUtility, RefusesDataThatExpandsPastTheLimit) {
    // A few kilobytes that claim more than the limit of output.
    const std::string bomb =
        CompressUtility::CompressString(std::string(CompressUtility::kMaxDecompressedBytes + 1, 0));
    // Keeps the case meaningful: the input is small while its output would be one byte over the
    // limit.
    ASSERT_LT(bomb.size(), 100000u);
    EXPECT_THROW(CompressUtility::DecompressString(bomb), std::runtime_error);
}

TEST(CompressUtility, StoredStringFormatRoundTrips) {
    const std::string json = R"({"name":"Ng\u01b0\u1eddi ch\u01a1i","coins":75})";
    const std::string stored = EncodeString(CompressUtility::CompressString(json)).GetEncodedString();
    EXPECT_EQ(CompressUtility::DecompressStringDecode(stored), json);
}

// MD5 appends one marker byte and an eight-byte length: 55 + 1 + 8 fills a 64-byte block exactly,
// while 56 spills over.
TEST(CompressUtility, MD5OfKnownVectors) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},  // padding fits in the block
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},  // padding needs a second block
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"Xin ch\xC3\xA0o", "d507cf86fa25f6787e3fc5e5d61e00a3"},  // UTF-8 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(CompressUtility::MD5Hash(c.text), c.digest) << c.text;
}

}  // namespace
