#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

size_t ByteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(ByteCount(width_, height_), 0) {}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgbaTopRowFirst)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgbaTopRowFirst)) {
    assert(pixels_.size() == ByteCount(width_, height_) && "pixel buffer does not match the size");
    pixels_.resize(ByteCount(width_, height_), 0);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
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
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(ByteCount(width_, height_), 0);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
    DecodedImage image;
    std::string why;
    if (!ImageCodec::Decode(bytes, image, why)) {
        if (error) *error = std::move(why);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.rgba);
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return ImageCodec::EncodePNG(width_, height_, pixels_);
}

}  // namespace engine
