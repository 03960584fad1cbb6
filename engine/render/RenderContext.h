#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

class SpriteMask;

// Per-frame figures of the render pipeline.
struct RenderStats {
    int renderers = 0;         // drawn this frame
    int culled = 0;            // outside the camera
    int commands = 0;          // quads sent to the device
    int backdropCommands = 0;  // of those, the frame's backdrop (RenderDevice::DrawBackdrop)
    int compositionHits = 0;   // masked or shaded sprites served from the cache
    int compositionMisses = 0;
    double buildMs = 0;    // collecting, sorting and building commands (engine CPU time)
    double composeMs = 0;  // composing masks and shader looks (part of buildMs)
    double rasterMs = 0;   // the device drawing and presenting
};

// A sprite as it looks through its masks and material, composed on the CPU once and reused
// while nothing about it changes (the sprite, the masks, where the masks sit relative to it).
// Moving or turning a piece together with its mask keeps hitting the cache.
class RenderContext {
public:
    struct Composed {
        std::shared_ptr<Texture2D> texture;  // null when nothing is visible
        Rect spriteRegion;                   // the part of the sprite rect it covers, in sprite pixels
    };

    struct MaskUse {
        const SpriteMask* mask;
        Affine2D spriteToMask;  // sprite-local units -> mask-local units
    };

    RenderContext();
    ~RenderContext();

    // The masks that can shape sprites this frame, with what renderers ask of them, taken once
    // per frame instead of once per renderer.
    struct ActiveMask {
        const SpriteMask* mask;
        Rect worldBounds;
        Affine2D worldToLocal;
    };
    void CollectMasks();
    const std::vector<ActiveMask>& activeMasks() const { return activeMasks_; }

    // Asks for the composition of `sprite` seen through `masks` with `shader`. Returns a ticket;
    // the result is ready after ComposePending(). Cheap when cached.
    uint64_t Request(const std::shared_ptr<Sprite>& sprite, const std::vector<MaskUse>& masks,
                     SpriteMaskInteraction interaction, ShaderKind shader);
    // Composes every miss of this frame, spread over worker threads.
    void ComposePending();
    const Composed* Get(uint64_t ticket) const;

    // The whole texture with a shader look applied (cached by texture and version).
    std::shared_ptr<Texture2D> Shaded(const std::shared_ptr<Texture2D>& texture, ShaderKind shader);

    // Ends a frame: entries unused for a while are dropped; returns textures the device may forget.
    std::vector<const Texture2D*> EndFrame();
    void Clear();

    RenderStats stats;
    size_t cacheSize() const { return entries_.size(); }
    // Frames an unused entry survives.
    int keepFrames = 180;

private:
    struct Entry;
    struct Job;
    std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> tickets_;
    std::vector<std::unique_ptr<Job>> jobs_;
    struct ShadedEntry {
        uint64_t version;
        std::shared_ptr<Texture2D> result;
        int lastUsed;
    };
    std::unordered_map<std::string, ShadedEntry> shaded_;
    uint64_t nextTicket_ = 0;
    int frame_ = 0;
    std::vector<const Texture2D*> forgotten_;
    std::vector<ActiveMask> activeMasks_;
};

}  // namespace engine
