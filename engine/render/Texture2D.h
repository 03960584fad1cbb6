#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Object.h"
#include "engine/render/TextureFormat.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// A picture on the CPU, RGBA8 unless made in a smaller format (TextureFormat). Pixel (0, 0) is
// the lower-left corner, as in world space; the buffer itself is stored top row first, the order
// of image files and of the GPU upload. Changes become visible to renderers after Apply() (which
// bumps `version`).
class Texture2D : public Object {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);  // transparent
    Texture2D(int width, int height, std::vector<uint8_t> pixelsTopRowFirst,
              TextureFormat format = TextureFormat::RGBA32);
    ~Texture2D() override;

    // A PNG whose size its header tells is decoded on a worker thread, straight into `format`: the
    // texture has its size at once, and the first read of its pixels (from any thread) waits for
    // the decode. Null for bytes that are not a PNG of an acceptable size, or too few to hold the
    // pixels their header claims (a failed decode still costs the full size). A picture that then
    // fails to decode leaves the texture transparent and says so in the log.
    static std::shared_ptr<Texture2D> DecodeInBackground(std::vector<uint8_t> pngBytes, std::string name = {},
                                                         TextureFormat format = TextureFormat::RGBA32);
    // Waits for a background decode, if any; false when it failed.
    bool WaitForPixels() const;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return BytesPerPixel(format_); }
    FilterMode filterMode = FilterMode::Bilinear;

    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
    // Bilinear sample at normalised coordinates (0..1, lower-left origin), clamped at the edges.
    Color GetPixelBilinear(float u, float v) const;
    void Fill(Color32 c);

    // Row-major pixels in the texture's format, top row first: width * height * bytesPerPixel().
    std::span<const uint8_t> data() const {
        Resolve();
        return pixels_;
    }
    std::span<uint8_t> mutableData() {
        Resolve();
        return pixels_;
    }

    // The pixels as RGBA8 (a copy; the buffer itself for an RGBA32 texture is data()).
    std::vector<uint8_t> ToRGBA32() const;

    // Resizes to width x height pixels of `format`, cleared.
    void Reinitialize(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    // Bytes of pixels held by every texture alive (for memory figures).
    static size_t LiveBytes();

    // Decodes PNG or JPEG bytes into this texture (resized to the picture). On failure the texture
    // is unchanged and `error` (when given) says why.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // PNG bytes of the current pixels; empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;

private:
    struct Pending;
    void Resolve() const {
        if (pending_ && !resolved_.load(std::memory_order_acquire)) ResolveSlow();
    }
    void ResolveSlow() const;
    // Brings LiveBytes() up to date with this texture's buffer.
    void Account() const;

    int width_, height_;
    TextureFormat format_ = TextureFormat::RGBA32;
    mutable std::vector<uint8_t> pixels_;
    mutable size_t accounted_ = 0;
    uint64_t version_ = 1;
    // Set once, before the texture is shared, by DecodeInBackground.
    std::shared_ptr<Pending> pending_;
    mutable std::atomic<bool> resolved_{false};
    mutable bool decodeFailed_ = false;
};

}  // namespace engine
