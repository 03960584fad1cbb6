#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIQuad.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class Mask;

// Pictures of UI graphics multiplied by the alpha of the Mask above them, composed on the CPU.
//
// A result depends only on the two textures, the quad drawn and where the mask sits relative to
// the graphic (measured through the local transforms between them), never on where both are on
// the screen: a scrolling list of masked entries is composed once. Results are kept while they
// fit the budget, least recently used dropped first, and for `keepFrames` frames after they were
// last asked for. A graphic holds on to what it drew; a result the cache lets go of once unused
// gives its pixels back even so (a graphic composes again before it draws).
//
// What is shaped: images and raw images (each axis-aligned quad of theirs) under the innermost
// Mask whose graphic is an image with a sprite. Everything else under a Mask (texts, radial
// fills, children of a mask without a sprite) and every outer Mask only clip to the mask's
// rectangle, which the canvas already does: labels sit inside their frames, and rounded corners
// matter for pictures.
class UIMaskComposer {
public:
    // What a mask lets through: the alpha of its graphic's texture over its quads.
    struct Shape {
        std::shared_ptr<Texture2D> texture;
        std::vector<UIQuad> quads;  // in the mask's local units
    };
    struct Result {
        std::shared_ptr<Texture2D> texture;  // null: none of the quad shows through the mask
        Rect local;                          // what the texture covers, in the graphic's local units
    };

    static UIMaskComposer& Shared();

    // The shape of a mask whose graphic is an image with a sprite. False for any other mask,
    // whose children are only clipped to its rectangle.
    static bool ShapeOf(const Mask& mask, Shape& out);
    // The map from `from`'s local units to `ancestor`'s, built from the local transforms in
    // between so it stays the same, to the last bit, while both move together.
    static Affine2D RelativeTransform(const Transform& from, const Transform& ancestor);

    // `quad` must be an axis-aligned rectangle (UIQuad::isRect) showing part of `texture`;
    // `toMask` maps its local units into the mask's. `pixelsPerTexel` is how large a texel
    // shows on the screen: a texture drawn much smaller than its size is composed smaller too
    // (by halves, averaging texels), not at its full size.
    Result Compose(const std::shared_ptr<Texture2D>& texture, const UIQuad& quad, const Shape& shape,
                   const Affine2D& toMask, float pixelsPerTexel = 1.f);

    void Clear();
    size_t cacheSize() const { return entries_.size(); }
    size_t cachedPixels() const { return pixels_; }
    int hits = 0, misses = 0;
    size_t maxPixels = 4u * 1024u * 1024u;
    size_t maxEntries = 2048;
    int keepFrames = 120;
    // A result wider or taller than this is composed at a lower resolution.
    static constexpr int kMaxSide = 1024;
    static constexpr int kMaxHalvings = 6;

private:
    struct Entry {
        std::string key;
        Result result;
        // What it was composed from: once either is gone the entry can never be asked for again.
        std::weak_ptr<const Texture2D> source, mask;
        int lastUsed = 0;  // Time::frameCount when last asked for
    };
    void Trim();
    // Drops the entries of textures that no longer exist (a closed screen's pictures), which
    // would otherwise hold their pixels until the cap pushed them out, and those unused for
    // `keepFrames` (a list's entries scrolled far away, a board's tray once it is empty).
    void DropDead();
    // Forgets an entry; its pixels go too unless it was drawn this frame.
    std::list<Entry>::iterator Drop(std::list<Entry>::iterator it);

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t pixels_ = 0;
    int missesSinceSweep_ = 0;
    int lastSweepFrame_ = 0;
};

// How many device pixels one texel of `texture` covers when `quad` (local units) is drawn
// through `toDevice`: the larger of the two axes.
float PixelsPerTexel(const Affine2D& toDevice, const UIQuad& quad, const Texture2D& texture);

}  // namespace engine::ui
