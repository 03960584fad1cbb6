#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// A RenderDevice on an SDL_Renderer (borrowed: the backend that made the renderer owns it).
// Textures are uploaded the first time they are drawn and again whenever their version changes;
// an upload whose texture has died is released at the end of the frame even without Forget.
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
    uint64_t uploadCount() const { return uploadCount_; }
    // Draw calls made so far that needed the general (triangle) path rather than a plain copy.
    uint64_t geometryDrawCount() const { return geometryDraws_; }

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        int instanceId = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1;  // 0 point, 1 bilinear, -1 not set yet
        std::weak_ptr<Liveness> alive;
    };

    SDL_Texture* Prepare(const Texture2D& texture);
    void SetFilter(Upload& up, FilterMode mode);
    void DrawOne(const DrawCommand& cmd);
    bool ApplyClip(const DrawCommand& cmd);
    void ReleaseDead();

    SDL_Renderer* renderer_;
    std::string rendererName_;
    bool software_ = false;
    std::unordered_map<const Texture2D*, Upload> uploads_;
    uint64_t uploadCount_ = 0;
    uint64_t geometryDraws_ = 0;
    bool clipOn_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
};

}  // namespace engine::sdl
