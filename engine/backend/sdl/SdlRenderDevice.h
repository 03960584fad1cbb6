#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace engine::sdl {

// A RenderDevice on an SDL_Renderer (borrowed: the backend that made the renderer owns it).
// Textures are uploaded the first time they are drawn and again whenever their version changes;
// an upload whose texture has died is released at the end of the frame even without Forget, and
// one not drawn for `uploadKeepFrames` frames is released too (it is made again when next drawn).
//
// On the software renderer a scaled copy costs two to three times a plain one, and a small cut of
// a large texture (a piece's shading in its atlas) would keep the whole texture uploaded. There a
// region drawn at another size, or a small region of a large texture, is resized on the CPU once
// to the size it shows at and drawn 1:1 from a cache of such copies; the texture itself is then
// only uploaded if it is also drawn whole. A copy that is opaque all over is copied, not blended.
// A command with a mask (a cutout) is cut on the CPU at the size it shows at (at its own size on a
// GPU renderer) and kept only as that copy.
//
// The software renderer also keeps the frame's backdrop (DrawBackdrop) drawn in an off-screen
// texture: a frame whose backdrop is unchanged starts with one plain copy of it, and a change (a
// piece put in place) redraws only the area it touches.
class SdlRenderDevice : public RenderDevice {
public:
    // A rectangle of device pixels (top-left origin).
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // `targetFormat` is the pixel format of what the renderer draws into (an SDL_PIXELFORMAT_*
    // value; 0 for the window's default): the off-screen backdrop uses the same one, so that it
    // blends exactly as the screen would.
    explicit SdlRenderDevice(SDL_Renderer* renderer, uint32_t targetFormat = 0);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int width() const override;
    int height() const override;
    void BeginFrame(Color clear) override;
    void DrawBackdrop(std::span<const DrawCommand> commands) override;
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
    int uploadKeepFrames = 60;

    // The cache of copies resized to the size they show at (software renderer only).
    bool resizeCacheEnabled() const { return resizeCache_; }
    void SetResizeCacheEnabled(bool on);
    size_t resizedCopyCount() const { return resizedCount_; }
    size_t resizedPixels() const { return resizedPixels_; }
    uint64_t resizedCopiesMade() const { return resizedMade_; }
    // Copies larger than this many pixels are drawn scaled instead; the cache keeps at most
    // `maxResizedPixels` in all, dropping the least recently used, and drops a copy unused for
    // `resizedKeepFrames` frames. A region asked for at a new size drops its other sizes once they
    // go unused (a zoom leaves no trail of copies behind it).
    int maxResizedCopyPixels = 1024 * 1024;
    size_t maxResizedPixels = 6u * 1024u * 1024u;
    int resizedKeepFrames = 30;

    // The off-screen backdrop (on by default on the software renderer only: a GPU draws the
    // backdrop's quads faster than it would keep a copy of them).
    bool backdropCacheEnabled() const { return backdropCache_; }
    void SetBackdropCacheEnabled(bool on);
    // Backdrops drawn in full, and redrawn in part, since the device was made.
    uint64_t backdropRedraws() const { return backdropFullRedraws_; }
    uint64_t backdropPartialRedraws() const { return backdropPartialRedraws_; }
    // Pixels the off-screen backdrop holds (0 when there is none).
    size_t backdropPixels() const;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        int instanceId = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int filter = -1;  // 0 point, 1 bilinear, -1 not set yet
        uint64_t lastUsed = 0;
        std::weak_ptr<Liveness> alive;
        // Regions drawn 1:1 and whether every texel of each is opaque (see DrawOne).
        std::unordered_map<uint64_t, bool> opaqueRegions;
    };

    struct ResizeKey {
        const Texture2D* texture;
        int instanceId;
        uint64_t version;
        int sx, sy, sw, sh, dw, dh;
        // A cut through a mask (DrawCommand::mask): the mask and where it sits; none otherwise.
        const Texture2D* mask = nullptr;
        int maskInstanceId = 0;
        uint64_t maskVersion = 0;
        int maskX = 0, maskY = 0;
        bool operator==(const ResizeKey&) const = default;
    };
    struct ResizeKeyHash {
        size_t operator()(const ResizeKey& k) const;
    };
    struct Resized {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        size_t pixels = 0;
        // Made once and dropped for want of use: asked for again, it is made again at once (the
        // size was not an animation's).
        bool madeBefore = false;
        // Every pixel opaque: drawn untinted, it is copied rather than blended (same pixels).
        bool opaque = false;
        std::weak_ptr<Liveness> alive, maskAlive;
    };
    using ResizedMap = std::unordered_map<ResizeKey, Resized, ResizeKeyHash>;

    // What the off-screen backdrop shows: one hash and screen rectangle per command, in order.
    struct BackdropItem {
        uint64_t hash;
        int x0, y0, x1, y1;  // device pixels, clamped to the screen
    };

    SDL_Texture* Prepare(const Texture2D& texture);
    SDL_Texture* PrepareResized(const Texture2D& texture, const ResizeKey& key, bool now, bool* opaque);
    SDL_Texture* StoreResized(Resized& entry, const ResizeKey& key, const std::vector<uint8_t>& pixels,
                              bool* opaque);
    SDL_Texture* PrepareCutout(const Texture2D& texture, const Texture2D& mask, const ResizeKey& key,
                               bool* opaque);
    bool RegionOpaque(const Texture2D& source, int x, int y, int w, int h);
    void DrawCutout(const DrawCommand& cmd, const SDL_Color& color);
    void ReleaseUpload(Upload& up);
    void DropResized(ResizedMap::iterator it);
    void ReleaseResized(Resized& entry);
    void TrimResized();
    void DropSupersededSizes();
    void SetFilter(Upload& up, FilterMode mode);
    void DrawOne(const DrawCommand& cmd);
    bool ApplyClip(const DrawCommand& cmd);
    void ResetClip();
    void ReleaseDead();
    void DrawQuadGeometry(SDL_Texture* texture, const SDL_Vertex* v);
    void ClearIfNeeded();
    bool EnsureBackdropTarget(int w, int h);
    void RedrawBackdrop(std::span<const DrawCommand> commands, const Area* area);
    void DropBackdrop();

    SDL_Renderer* renderer_;
    std::string rendererName_;
    uint32_t targetFormat_ = 0;
    bool software_ = false;
    std::unordered_map<const Texture2D*, Upload> uploads_;
    uint64_t uploadCount_ = 0;
    size_t uploadedPixels_ = 0;
    uint64_t geometryDraws_ = 0;
    ResizedMap resized_;
    // Where large textures were last drawn smaller than they are (see DrawOne).
    struct LargeDraw {
        uint64_t frame = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<const Texture2D*, LargeDraw> largeDrawn_;
    size_t resizedPixels_ = 0;
    size_t resizedCount_ = 0;
    uint64_t resizedMade_ = 0;
    uint64_t resizedMadeAtTrim_ = 0;
    bool resizeCache_ = false;
    uint64_t frame_ = 0;
    bool clipOn_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    // While part of the backdrop is redrawn every command is clipped to that part as well.
    bool hasAreaClip_ = false;
    Area areaClip_{};
    // Set by DrawOne: a quad drawn scaled because its size has not been asked for twice yet, and a
    // quad SDL scaled, flipped or drew as triangles (whose pixels depend on where a clip starts).
    bool drewScaledWithoutCopy_ = false;
    bool drewClipSensitive_ = false;

    Color clear_{0, 0, 0, 1};
    bool cleared_ = false;

    bool backdropCache_ = false;
    SDL_Texture* backdrop_ = nullptr;
    int backdropW_ = 0, backdropH_ = 0;
    bool backdropValid_ = false;
    Color backdropClear_{};
    std::vector<BackdropItem> backdropItems_;
    // Drawn in the last redraw with a quad still waiting for its resized copy: drawn again next
    // frame, when the copy exists.
    bool provisional_ = false;
    Area provisionalArea_{};
    uint64_t backdropFullRedraws_ = 0, backdropPartialRedraws_ = 0;
};

}  // namespace engine::sdl
