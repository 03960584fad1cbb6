#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// A RenderDevice on an SDL_Renderer (borrowed: the backend that made the renderer owns it).
// Textures are uploaded the first time they are drawn and again whenever their version changes;
// an upload whose texture has died is released at the end of the frame even without Forget.
//
// On the software renderer a scaled copy costs two to three times a plain one, and a small cut of
// a large texture (a piece's shading in its atlas) would keep the whole texture uploaded. There a
// region drawn at another size, or a small region of a large texture, is resized on the CPU once
// to the size it shows at and drawn 1:1 from a cache of such copies; the texture itself is then
// only uploaded if it is also drawn whole.
class SdlRenderDevice : public RenderDevice {
public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int width() const override;
    int height() const override;
    void BeginFrame(Color clear) override;
    void Draw(std::span<const DrawCommand> commands) override;
    void EndFrame() override;
    bool ReadPixels(Texture2D& out) override;
    void Forget(const Texture2D* texture) override;
    const char* rendererName() const override { return rendererName_.c_str(); }

    // Drops every upload, e.g. after the graphics device was lost; textures upload again on use.
    void ForgetAll();

    SDL_Renderer* renderer() const { return renderer_; }
    // Textures currently held on the renderer, and how many uploads were made so far.
    size_t uploadedTextureCount() const { return uploads_.size(); }
    size_t uploadedPixels() const { return uploadedPixels_; }
    uint64_t uploadCount() const { return uploadCount_; }
    // Draw calls made so far that needed the general (triangle) path rather than a plain copy.
    uint64_t geometryDrawCount() const { return geometryDraws_; }

    // The cache of copies resized to the size they show at (software renderer only).
    bool resizeCacheEnabled() const { return resizeCache_; }
    void SetResizeCacheEnabled(bool on);
    size_t resizedCopyCount() const { return resized_.size(); }
    size_t resizedPixels() const { return resizedPixels_; }
    uint64_t resizedCopiesMade() const { return resizedMade_; }
    // Copies larger than this many pixels are drawn scaled instead; the cache keeps at most
    // `maxResizedPixels` in all, dropping the least recently used, and drops a copy unused for
    // `resizedKeepFrames` frames.
    int maxResizedCopyPixels = 1024 * 1024;
    size_t maxResizedPixels = 6u * 1024u * 1024u;
    int resizedKeepFrames = 30;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        int instanceId = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1;  // 0 point, 1 bilinear, -1 not set yet
        std::weak_ptr<Liveness> alive;
    };

    struct ResizeKey {
        const Texture2D* texture;
        int instanceId;
        uint64_t version;
        int sx, sy, sw, sh, dw, dh;
        bool operator==(const ResizeKey&) const = default;
    };
    struct ResizeKeyHash {
        size_t operator()(const ResizeKey& k) const;
    };
    struct Resized {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        size_t pixels = 0;
        std::weak_ptr<Liveness> alive;
    };

    SDL_Texture* Prepare(const Texture2D& texture);
    SDL_Texture* PrepareResized(const Texture2D& texture, const ResizeKey& key, bool now);
    void ReleaseUpload(Upload& up);
    void DropResized(std::unordered_map<ResizeKey, Resized, ResizeKeyHash>::iterator it);
    void TrimResized();
    void SetFilter(Upload& up, FilterMode mode);
    void DrawOne(const DrawCommand& cmd);
    bool ApplyClip(const DrawCommand& cmd);
    void ReleaseDead();

    SDL_Renderer* renderer_;
    std::string rendererName_;
    bool software_ = false;
    std::unordered_map<const Texture2D*, Upload> uploads_;
    uint64_t uploadCount_ = 0;
    size_t uploadedPixels_ = 0;
    uint64_t geometryDraws_ = 0;
    std::unordered_map<ResizeKey, Resized, ResizeKeyHash> resized_;
    size_t resizedPixels_ = 0;
    uint64_t resizedMade_ = 0;
    bool resizeCache_ = false;
    uint64_t frame_ = 0;
    bool clipOn_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
};

}  // namespace engine::sdl
