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
    if (!codec->decode(bytes, image, error)) {
        if (error.empty()) error = "the picture could not be decoded";
        return false;
    }
    // Whatever codec is installed, a texture never gets a buffer that disagrees with its size.
    const bool sane = image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
                      image.height <= kMaxSide && int64_t{image.width} * image.height <= kMaxPixels &&
                      image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
    if (!sane) {
        error = "the decoder returned a picture of an unexpected size";
        return false;
    }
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
