/*
 * Creates sprites named after their texture and works out their quad around the pivot.
 */
#include "engine/render/Sprite.h"

#include <cassert>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteMeshType meshType) {
    assert(pixelsPerUnit > 0 && "pixels per unit must be positive");
    // Written as a negation so that NaN is replaced too when asserts are compiled out.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 100.f;
    auto sprite = std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, meshType);
    if (sprite->texture_) sprite->name = sprite->texture_->name;
    return sprite;
}

Rect Sprite::bounds() const {
    const Vector2 s = size();
    // A 2 x 1 sprite with pivot (0.5, 0.5) starts at (-1, -0.5).
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

}  // namespace engine
