/*
 * Backs the shape templates of the canvas with the work that needs no shape: sizing the buffer,
 * splitting a pass into bands of rows, fading shadows near the border and converting the result to
 * bytes. Painting passes write premultiplied floats; ToTexture only reads them, so it captures
 * whatever has been painted so far.
 */
#include "game/scenes/skin/SkinCanvas.h"

#include <cassert>
#include <cstdint>
#include <thread>
#include <vector>

SkinCanvas::SkinCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.f) {
    assert(width > 0 && height > 0 && "a skin canvas needs pixels");
}

int SkinCanvas::Bands() const {
    // Below this a pass takes well under a millisecond, less than starting threads would.
    constexpr int64_t kPixelsPerBand = 32 * 1024;
    const int64_t pixels = static_cast<int64_t>(width_) * height_;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With 8 cores, 256 x 256 pixels give 65536 / 32768 = 2 bands, while 160 x 168 divides to 0
    // and is raised to 1.
    return static_cast<int>(
        std::clamp<int64_t>(pixels / kPixelsPerBand, 1, std::min(8, std::max(1, cores / 2))));
}

// Needs n of at least 1. Bands run without locks, so they must not write the same pixels.
void SkinCanvas::ForEachBand(int n, const std::function<void(int)>& band) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(n - 1));
    for (int i = 1; i < n; ++i) threads.emplace_back(band, i);
    band(0);
    // The band function refers to the caller's locals, so no thread may outlive this call.
    for (std::thread& t : threads) t.join();
}

float SkinCanvas::EdgeFade(engine::Vector2 p) const {
    constexpr float kFade = 6.f;
    const float d = std::min(std::min(p.x, static_cast<float>(width_) - p.x),
                             std::min(p.y, static_cast<float>(height_) - p.y));
    // Smoothstep over the outer 6 pixels: 3 pixels in, t is 0.5 and so is the result.
    const float t = std::clamp(d / kFade, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

std::shared_ptr<engine::Texture2D> SkinCanvas::ToTexture(const std::string& name,
                                                         engine::Color fringe) const {
    auto texture = std::make_shared<engine::Texture2D>(width_, height_);
    texture->name = name;
    auto out = texture->mutableData();
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = 0; y < height_; ++y) {
        const float* src = &pixels_[static_cast<size_t>(y) * width_ * 4];
        // The texture stores its top row first.
        uint8_t* dst = &out[static_cast<size_t>(height_ - 1 - y) * width_ * 4];
        for (int x = 0; x < width_; ++x, src += 4, dst += 4) {
            // Testing the rounded alpha also keeps the division below away from zero.
            const uint8_t a = byte(src[3]);
            if (a == 0) {
                dst[0] = byte(fringe.r), dst[1] = byte(fringe.g), dst[2] = byte(fringe.b), dst[3] = 0;
                continue;
            }
            const float inv = 1.f / src[3];
            dst[0] = byte(src[0] * inv), dst[1] = byte(src[1] * inv), dst[2] = byte(src[2] * inv), dst[3] = a;
        }
    }
    texture->Apply();
    return texture;
}
