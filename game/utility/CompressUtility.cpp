/*
 * Turns text into compact Base64 records and back, and computes MD5 digests. Compression runs the
 * text through BZip2 and then Base64; decompression undoes these in reverse order, and the
 * stored-string variant first removes the DecodeString layer. The BZip2 helpers throw on failure,
 * so no partial output reaches a caller. Calls share no mutable state.
 */
#include "game/utility/CompressUtility.h"

#include <bzlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "game/utility/DecodeString.h"
#include "game/utility/TextEncoding.h"

namespace {

// The largest BZip2 block, 900 kB. The decoder reads the size from the stream header, so changing
// this keeps existing records readable.
constexpr int kBlockSize100k = 9;

// The extra 1 in 601 covers the division rounding down: 250 bytes get 250 + 2 + 601 = 853, above
// the bound of 852.5.
std::string Compress(std::string_view bytes) {
    // The documented worst case: 1% larger plus 600 bytes.
    unsigned int capacity = static_cast<unsigned int>(bytes.size() + bytes.size() / 100 + 601);
    std::string out(capacity, '\0');
    // capacity goes in as the room available and comes back as the bytes written, which the resize
    // below relies on.
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &capacity, const_cast<char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size()), kBlockSize100k, 0, 0);
    if (rc != BZ_OK) throw std::runtime_error("BZip2 compression failed (" + std::to_string(rc) + ")");
    out.resize(capacity);
    return out;
}

// Decodes one BZip2 stream, refusing to produce more than the cap.
std::string Decompress(std::string_view data) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw std::runtime_error("BZip2 decoder unavailable");
    // Releases the decoder on return and on every throw below. It is declared after the init
    // check, so it only ends a stream that was started.
    struct End {
        bz_stream* s;
        ~End() { BZ2_bzDecompressEnd(s); }
    } end{&stream};

    stream.next_in = const_cast<char*>(data.data());
    stream.avail_in = static_cast<unsigned int>(data.size());
    std::string out;
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<unsigned int>(chunk.size());
        const int rc = BZ2_bzDecompress(&stream);
        if (rc != BZ_OK && rc != BZ_STREAM_END)
            throw std::runtime_error("not BZip2 data (" + std::to_string(rc) + ")");
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Checked before appending, so out never exceeds the cap: 1024 full chunks make exactly 64
        // MiB and pass, one more byte throws.
        if (out.size() + produced > CompressUtility::kMaxDecompressedBytes)
            throw std::runtime_error("BZip2 data expands beyond the size limit");
        out.append(chunk.data(), produced);
        if (rc == BZ_STREAM_END) return out;
        // No progress possible: the input ended before the stream did.
        if (stream.avail_in == 0 && produced == 0) throw std::runtime_error("truncated BZip2 data");
    }
}

// MD5 (RFC 1321).
class Md5 {
public:
    // Gathers input into 64-byte blocks; a partial block stays in buffer_ for the next call, so
    // text may arrive in pieces.
    void Update(std::string_view data) {
        for (char c : data) {
            buffer_[bufferLength_++] = static_cast<uint8_t>(c);
            if (bufferLength_ == 64) {
                Block(buffer_.data());
                bufferLength_ = 0;
            }
        }
        bitLength_ += static_cast<uint64_t>(data.size()) * 8;
    }

    std::array<uint8_t, 16> Final() {
        // Saved first, because the padding below goes through Update and would be counted as
        // message bits.
        const uint64_t bits = bitLength_;
        const uint8_t one = 0x80;
        Update(std::string_view(reinterpret_cast<const char*>(&one), 1));
        // Zeros run up to offset 56 so that the 8 length bytes complete a block. For "abc" that is
        // 3 + 1 + 52 + 8 = 64; a 60-byte message spills into a second block.
        const char zero = 0;
        while (bufferLength_ != 56) Update(std::string_view(&zero, 1));
        std::array<char, 8> length{};
        for (int i = 0; i < 8; ++i) length[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        Update(std::string_view(length.data(), length.size()));
        std::array<uint8_t, 16> digest{};
        // Words leave low byte first: 0x67452301 would become 01 23 45 67.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                digest[4 * i + k] = static_cast<uint8_t>((state_[i] >> (8 * k)) & 0xFF);
        return digest;
    }

private:
    // c must be 1 to 31, as a shift by 32 is undefined; the table S holds 4 to 23.
    static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void Block(const uint8_t* p) {
        static constexpr uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        // Built byte by byte, so the words are little-endian on every host.
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<uint32_t>(p[4 * i]) | (static_cast<uint32_t>(p[4 * i + 1]) << 8) |
                   (static_cast<uint32_t>(p[4 * i + 2]) << 16) | (static_cast<uint32_t>(p[4 * i + 3]) << 24);
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        // Each run of 16 steps uses every message word once, in its own order: the second run
        // starts with words 1, 6, 11, 0.
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            const uint32_t next = b + Rotl(a + f + K[i] + m[g], S[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    // Final leaves these changed, so an object serves for one digest.
    std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<uint8_t, 64> buffer_{};
    std::size_t bufferLength_ = 0;
    uint64_t bitLength_ = 0;
};

}  // namespace

std::string CompressUtility::CompressString(std::string_view text) {
    if (text.empty()) return {};
    return vantor::TextEncoding::ToBase64(Compress(text));
}

std::string CompressUtility::DecompressString(std::string_view text) {
    if (text.empty()) return {};
    auto bytes = vantor::TextEncoding::FromBase64(text);
    if (!bytes) throw std::invalid_argument("not Base64 text");
    return vantor::TextEncoding::RepairUtf8(Decompress(*bytes));
}

std::string CompressUtility::DecompressStringDecode(std::string_view text) {
    if (text.empty()) return {};
    // The outer layer decodes to the Base64 text that DecompressString expects.
    return DecompressString(DecodeString(text).GetDecoded());
}

std::string CompressUtility::MD5Hash(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The high half of each byte comes first and zeros are kept, so 0x0a gives "0a".
    for (uint8_t byte : md5.Final()) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}
