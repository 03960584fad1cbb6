#include "engine/render/ImageCodec.h"

#include <memory>
#include <mutex>

namespace engine {

namespace {

struct Codec {
    ImageCodec::DecodeFn decode;
    ImageCodec::EncodeFn encodePng;
};

std::mutex codecMutex;
std::shared_ptr<const Codec> installed;

// Decodes may run on worker threads while the codec is swapped (tests do that): each call works
// with the codec that was installed when it began.
std::shared_ptr<const Codec> Current() {
    std::lock_guard lock(codecMutex);
    return installed;
}

}  // namespace

void ImageCodec::Install(DecodeFn decode, EncodeFn encodePng) {
    auto codec = std::make_shared<Codec>(Codec{std::move(decode), std::move(encodePng)});
    std::lock_guard lock(codecMutex);
    installed = std::move(codec);
}

bool ImageCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    return Decode(bytes, out, error, TextureFormat::RGBA32);
}

void ImageCodec::Convert(DecodedImage& image, TextureFormat format) {
    if (image.format == format || image.format != TextureFormat::RGBA32) return;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    const size_t bpp = static_cast<size_t>(BytesPerPixel(format));
    // In place: each pixel's bytes land at or before where they were read.
    uint8_t* p = image.rgba.data();
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t r = p[i * 4], a = p[i * 4 + 3];
        if (format == TextureFormat::Alpha8) {
            p[i] = a;
        } else {
            p[i * bpp] = r;
            p[i * bpp + 1] = a;
        }
    }
    image.rgba.resize(pixels * bpp);
    image.rgba.shrink_to_fit();
    image.format = format;
}

bool ImageCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error,
                        TextureFormat format) {
    auto codec = Current();
    if (!codec || !codec->decode) {
        error = "no image codec is installed";
        return false;
    }
    if (bytes.empty()) {
        error = "no image data";
        return false;
    }
    DecodedImage image;
    // What the caller wants; the codec says what it delivered by leaving or changing it.
    image.format = format;
    if (!codec->decode(bytes, image, error)) {
        if (error.empty()) error = "the picture could not be decoded";
        return false;
    }
    // Whatever codec is installed, a texture never gets a buffer that disagrees with its size.
    const bool sane = image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
                      image.height <= kMaxSide && int64_t{image.width} * image.height <= kMaxPixels;
    const size_t pixels = sane ? static_cast<size_t>(image.width) * static_cast<size_t>(image.height) : 0;
    if (sane && image.format != TextureFormat::RGBA32 && image.rgba.size() == pixels * 4)
        image.format = TextureFormat::RGBA32;  // a codec that knows nothing of formats
    if (!sane || image.rgba.size() != pixels * static_cast<size_t>(BytesPerPixel(image.format))) {
        error = "the decoder returned a picture of an unexpected size";
        return false;
    }
    Convert(image, format);
    out = std::move(image);
    return true;
}

std::vector<uint8_t> ImageCodec::EncodePNG(int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    auto codec = Current();
    if (!codec || !codec->encodePng) return {};
    return codec->encodePng(width, height, rgba);
}

}  // namespace engine
