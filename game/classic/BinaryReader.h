#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// Reads the saved puzzle's values from bytes that came from disk, so nothing about them is
// trusted: every read checks what is left first, and a failed read leaves the reader failed (all
// later reads fail too) with the reason in `error()`. Lengths are checked against the caller's
// limit and against the bytes left before anything is allocated for them.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
    size_t position() const { return pos_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // Marks the reader failed with `why` (the first reason is kept); returns false.
    bool Fail(const std::string& why) {
        if (!failed_) {
            failed_ = true;
            error_ = why + " (at byte " + std::to_string(pos_) + ")";
        }
        return false;
    }

    bool ReadInt32(int32_t& out, const char* what) {
        uint32_t v = 0;
        if (!ReadU32(v, what)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool ReadFloat(float& out, const char* what) {
        uint32_t v = 0;
        if (!ReadU32(v, what)) return false;
        std::memcpy(&out, &v, sizeof out);
        return true;
    }
    // A 7-bit length of at most five bytes that fits in a signed 32-bit integer.
    bool Read7BitLength(uint32_t& out, const char* what) {
        uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (!Need(1, what)) return false;
            const uint8_t b = bytes_[pos_++];
            value |= uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) {
                if (value > 0x7FFFFFFFu) return Fail(std::string(what) + ": length out of range");
                out = static_cast<uint32_t>(value);
                return true;
            }
        }
        return Fail(std::string(what) + ": length runs past five bytes");
    }
    // A string of at most `maxBytes` bytes.
    bool ReadString(std::string& out, size_t maxBytes, const char* what) {
        uint32_t n = 0;
        if (!Read7BitLength(n, what)) return false;
        if (n > maxBytes)
            return Fail(std::string(what) + ": " + std::to_string(n) + " bytes, at most " +
                        std::to_string(maxBytes));
        if (!Need(n, what)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    // A view of the next `n` bytes (no copy).
    bool ReadSpan(std::span<const uint8_t>& out, size_t n, const char* what) {
        if (!Need(n, what)) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    bool Need(size_t n, const char* what) {
        if (failed_) return false;
        if (bytes_.size() - pos_ < n)
            return Fail(std::string(what) + ": needs " + std::to_string(n) + " bytes, " +
                        std::to_string(bytes_.size() - pos_) + " left");
        return true;
    }
    bool ReadU32(uint32_t& out, const char* what) {
        if (!Need(4, what)) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) out |= uint32_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
};
