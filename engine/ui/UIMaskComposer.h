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
// fit the budget, least recently used dropped first; a graphic holds on to what it drew.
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
    // `toMask` maps its local units into the mask's.
    Result Compose(const std::shared_ptr<Texture2D>& texture, const UIQuad& quad, const Shape& shape,
                   const Affine2D& toMask);

    void Clear();
    size_t cacheSize() const { return entries_.size(); }
    size_t cachedPixels() const { return pixels_; }
    int hits = 0, misses = 0;
    size_t maxPixels = 16u * 1024u * 1024u;
    size_t maxEntries = 2048;
    // A result wider or taller than this is composed at a lower resolution.
    static constexpr int kMaxSide = 1024;

private:
    struct Entry {
        std::string key;
        Result result;
    };
    void Trim();

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t pixels_ = 0;
};

}  // namespace engine::ui
