#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class SpriteMeshType { FullRect, Tight };

// Widths in texture pixels of the edges that stay unstretched when the sprite is drawn sliced.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// A rectangle of a texture, placed in the world around its pivot.
class Sprite : public Object {
public:
    // `rect` in texture pixels (lower-left origin); `pivot` in 0..1 of the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          SpriteMeshType meshType = SpriteMeshType::Tight);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }  // normalised
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SpriteMeshType meshType() const { return meshType_; }
    // Nine-slice borders (zero unless set): used by sliced UI images and sprite renderers.
    SpriteBorder border;
    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local-space bounds of the sprite's quad (pivot at the origin).
    Rect bounds() const;

    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu, SpriteMeshType mesh)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(ppu), meshType_(mesh) {}

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    SpriteMeshType meshType_;
};

}  // namespace engine
