#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <future>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

#if defined(__GLIBC__)
// Pixel buffers are large and come and go with scenes (a decode's surfaces, compositions, a board's
// pieces). glibc raises its mmap threshold each time such a block is freed, after which blocks of
// that size come from the heap and stay with the process once freed: every game then ends a little
// heavier than the last. A fixed threshold keeps every buffer of 128 KB or more (a picture, an
// atlas, a piece composed at a large size) in memory of its own, given back when it is freed;
// smaller ones share the heap, where the holes they leave would hold on to several megabytes.
[[maybe_unused]] const bool kLargeBuffersGoBack = [] {
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    return true;
}();
#endif

std::atomic<size_t> liveBytes{0};

size_t ByteCount(int width, int height, TextureFormat format) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) *
           static_cast<size_t>(BytesPerPixel(format));
}

Color32 Read(const uint8_t* p, TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8:
            return {255, 255, 255, p[0]};
        case TextureFormat::GreyAlpha16:
            return {p[0], p[0], p[0], p[1]};
        case TextureFormat::RGBA32:
            break;
    }
    return {p[0], p[1], p[2], p[3]};
}

void Write(uint8_t* p, TextureFormat format, Color32 c) {
    switch (format) {
        case TextureFormat::Alpha8:
            p[0] = c.a;
            return;
        case TextureFormat::GreyAlpha16:
            p[0] = c.r;
            p[1] = c.a;
            return;
        case TextureFormat::RGBA32:
            break;
    }
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      format_(format),
      pixels_(ByteCount(width_, height_, format), 0) {
    Account();
}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> pixelsTopRowFirst, TextureFormat format)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      format_(format),
      pixels_(std::move(pixelsTopRowFirst)) {
    assert(pixels_.size() == ByteCount(width_, height_, format_) && "pixel buffer does not match the size");
    pixels_.resize(ByteCount(width_, height_, format_), 0);
    Account();
}

void Texture2D::Account() const {
    const size_t now = pixels_.capacity();
    if (now >= accounted_)
        liveBytes.fetch_add(now - accounted_, std::memory_order_relaxed);
    else
        liveBytes.fetch_sub(accounted_ - now, std::memory_order_relaxed);
    accounted_ = now;
}

size_t Texture2D::LiveBytes() {
    return liveBytes.load(std::memory_order_relaxed);
}

struct Texture2D::Pending {
    std::future<DecodedImage> decoded;
    std::string error;
    std::once_flag once;
};

Texture2D::~Texture2D() {
    // A decode still running finishes before its texture goes (the future waits for it).
    if (pending_ && pending_->decoded.valid()) pending_->decoded.wait();
    liveBytes.fetch_sub(accounted_, std::memory_order_relaxed);
}

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Whether the file's compressed picture data can hold the pixels its header claims: deflate packs
// at most 1032 bytes into one, and a pixel takes at least one bit. A failed decode leaves a
// transparent texture of the header's size (readers already hold that size), so a small file that
// claims a large picture is refused here, before it costs the memory of one.
bool PngDataCanHold(const std::vector<uint8_t>& b, uint32_t w, uint32_t h) {
    static constexpr uint64_t kMaxDeflateRatio = 1032, kSlackBytes = 64;
    const uint8_t depth = b[24], colourType = b[25];
    const uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const uint64_t rawBytes =
        uint64_t{h} * (1 + (uint64_t{w} * channels * std::max<uint64_t>(depth, 1) + 7) / 8);
    uint64_t compressed = 0;
    for (size_t pos = 8; b.size() - pos >= 12;) {
        const uint32_t length = BigEndian32(&b[pos]);
        if (b.size() - pos - 12 < length) break;
        if (std::equal(b.begin() + pos + 4, b.begin() + pos + 8, "IDAT")) compressed += length;
        pos += 12 + size_t{length};
    }
    return (compressed + kSlackBytes) * kMaxDeflateRatio >= rawBytes;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::DecodeInBackground(std::vector<uint8_t> bytes, std::string name,
                                                         TextureFormat format) {
    // The signature, then the IHDR chunk: length 13, "IHDR", width, height.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
        return nullptr;
    const uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(ImageCodec::kMaxSide) ||
        h > static_cast<uint32_t>(ImageCodec::kMaxSide) || int64_t{w} * h > ImageCodec::kMaxPixels ||
        !PngDataCanHold(bytes, w, h))
        return nullptr;
    auto texture = std::make_shared<Texture2D>(0, 0);
    texture->width_ = static_cast<int>(w);
    texture->height_ = static_cast<int>(h);
    texture->format_ = format;
    texture->name = std::move(name);
    auto pending = std::make_shared<Pending>();
    Pending* raw = pending.get();
    pending->decoded = std::async(std::launch::async, [raw, format, bytes = std::move(bytes)] {
        DecodedImage image;
        if (!ImageCodec::Decode(bytes, image, raw->error, format)) image = {};
        return image;
    });
    texture->pending_ = std::move(pending);
    return texture;
}

void Texture2D::ResolveSlow() const {
    std::call_once(pending_->once, [this] {
        DecodedImage image = pending_->decoded.get();
        if (image.width == width_ && image.height == height_ && image.format == format_ &&
            image.rgba.size() == ByteCount(width_, height_, format_)) {
            pixels_ = std::move(image.rgba);
            Account();
        } else {
            if (pending_->error.empty()) pending_->error = "its size differs from what its header said";
            Log::Error(Format("the picture '{0}' could not be decoded: {1}", name, pending_->error));
            pixels_.assign(ByteCount(width_, height_, format_), 0);
            Account();
            decodeFailed_ = true;
        }
        resolved_.store(true, std::memory_order_release);
    });
}

bool Texture2D::WaitForPixels() const {
    Resolve();
    return !decodeFailed_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    Resolve();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Read(&pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * bytesPerPixel()], format_);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Resolve();
    Write(&pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * bytesPerPixel()], format_, c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    if (!std::isfinite(u)) u = 0;
    if (!std::isfinite(v)) v = 0;
    // Texel centres sit at (i + 0.5) / size.
    const float fx = std::clamp(u * width_ - 0.5f, 0.f, static_cast<float>(width_ - 1));
    const float fy = std::clamp(v * height_ - 0.5f, 0.f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - x0, ty = fy - y0;
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
}

void Texture2D::Fill(Color32 c) {
    Resolve();
    const size_t step = static_cast<size_t>(bytesPerPixel());
    for (size_t i = 0; i < pixels_.size(); i += step) Write(&pixels_[i], format_, c);
}

std::vector<uint8_t> Texture2D::ToRGBA32() const {
    Resolve();
    if (format_ == TextureFormat::RGBA32) return pixels_;
    std::vector<uint8_t> out(ByteCount(width_, height_, TextureFormat::RGBA32));
    const size_t step = static_cast<size_t>(bytesPerPixel());
    for (size_t i = 0, o = 0; i < pixels_.size(); i += step, o += 4)
        Write(&out[o], TextureFormat::RGBA32, Read(&pixels_[i], format_));
    return out;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    Resolve();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    format_ = format;
    // A fresh buffer: assigning in place would keep the old one's room (a texture emptied to give
    // its pixels back would give nothing back).
    std::vector<uint8_t>(ByteCount(width_, height_, format_), 0).swap(pixels_);
    Account();
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
    Resolve();
    DecodedImage image;
    std::string why;
    if (!ImageCodec::Decode(bytes, image, why)) {
        if (error) *error = std::move(why);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    format_ = TextureFormat::RGBA32;
    pixels_ = std::move(image.rgba);
    Account();
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    Resolve();
    if (format_ != TextureFormat::RGBA32) return ImageCodec::EncodePNG(width_, height_, ToRGBA32());
    return ImageCodec::EncodePNG(width_, height_, pixels_);
}

}  // namespace engine
