#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/TextureFormat.h"

namespace engine {

// Decoded pixels, top row first, in `format` (RGBA8 unless a decode asked for another: a codec
// that can deliver the format asked for straight from the file sets it, any other leaves RGBA32).
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    TextureFormat format = TextureFormat::RGBA32;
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
    // The same into `format`: a mask decodes into one byte a pixel without ever being RGBA8 when
    // the codec can (a grey file gives its grey levels as alpha, a file with alpha its alpha).
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error,
                       TextureFormat format);
    // `image` (RGBA8) turned into `format`: alpha for Alpha8; red and alpha for GreyAlpha16.
    static void Convert(DecodedImage& image, TextureFormat format);
    static std::vector<uint8_t> EncodePNG(int width, int height, std::span<const uint8_t> rgba);
};

}  // namespace engine
