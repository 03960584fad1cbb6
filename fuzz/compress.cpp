// The stored-string forms: standard Base64, BZip2 inside Base64 (capped as it expands), and the
// game's own six-bit encoding with its embedded marker, read the way a stored singleton is read.
// Whatever decodes encodes back to something that decodes to the same text; any text encodes to
// something that decodes to it (bytes that are not UTF-8 read as U+FFFD, as the encoder reads them).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "game/utility/CompressUtility.h"
#include "game/utility/DecodeString.h"
#include "game/utility/EncodeString.h"
#include "game/utility/SingletonStorage.h"
#include "game/utility/TextEncoding.h"

namespace {

using vantor::TextEncoding;

std::string Encode(const std::string& text) {
    return EncodeString(text).GetEncodedString();
}

std::string Decode(const std::string& text) {
    return DecodeString(text).GetDecoded();
}

void CheckBase64(const std::string& text) {
    const std::optional<std::string> bytes = TextEncoding::FromBase64(text);
    if (!bytes) return;
    const std::string written = TextEncoding::ToBase64(*bytes);
    FUZZ_CHECK(TextEncoding::FromBase64(written) == bytes);
}

void CheckCompressed(const std::string& text) {
    std::string plain;
    try {
        plain = CompressUtility::DecompressString(text);
    } catch (const std::invalid_argument&) {
        return;
    } catch (const std::runtime_error&) {
        return;
    }
    FUZZ_CHECK(plain.size() <= CompressUtility::kMaxDecompressedBytes);
    FUZZ_CHECK(TextEncoding::RepairUtf8(plain) == plain);
    FUZZ_CHECK(CompressUtility::DecompressString(CompressUtility::CompressString(plain)) == plain);
}

void CheckEncoded(const std::string& text) {
    const std::string decoded = Decode(text);
    FUZZ_CHECK(TextEncoding::RepairUtf8(decoded) == decoded);
    FUZZ_CHECK(Decode(Encode(decoded)) == decoded);
    FUZZ_CHECK(Decode(Encode(text)) == TextEncoding::RepairUtf8(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string text(fuzzing::AsText(data, size));
    CheckBase64(text);
    CheckCompressed(text);
    CheckEncoded(text);
    std::string stored;
    (void)vantor::SingletonStorage::DecodeStored(text, stored);
    return 0;
}
