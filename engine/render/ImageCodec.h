#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels: RGBA8, top row first.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Where picture files become pixels. The SDL backend installs the real codec at start-up;
// without one every decode fails with a clear error.
class ImageCodec {
public:
    // Largest picture accepted: a side and a pixel count.
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 40'000'000;

    using DecodeFn = std::function<bool(std::span<const uint8_t>, DecodedImage&, std::string& error)>;
    using EncodeFn = std::function<std::vector<uint8_t>(int width, int height, std::span<const uint8_t> rgba)>;

    static void Install(DecodeFn decode, EncodeFn encodePng);
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
    static std::vector<uint8_t> EncodePNG(int width, int height, std::span<const uint8_t> rgba);
};

}  // namespace engine
