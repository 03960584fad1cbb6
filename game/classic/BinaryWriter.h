#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// Appends the saved puzzle's values to a byte buffer: 32-bit integers and reals little-endian,
// strings as their UTF-8 byte count in 7-bit groups (low group first, the high bit set on every
// byte but the last) followed by the bytes.
class BinaryWriter {
public:
    void WriteInt32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteFloat(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        WriteU32(bits);
    }
    void Write7BitLength(uint32_t n) {
        while (n >= 0x80) {
            bytes_.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        bytes_.push_back(static_cast<uint8_t>(n));
    }
    void WriteString(std::string_view s) {
        Write7BitLength(static_cast<uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void WriteBytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void WriteU32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};
