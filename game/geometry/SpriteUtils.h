#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {
class Texture2D;
}  // namespace engine

// Sprites built from textures in code, and the see-through copy of a picture the board shows
// under the pieces.
class SpriteUtils {
public:
    SpriteUtils() = delete;

    // A sprite over the texture rectangle (x, y, w, h), pivoted at its lower-left corner.
    static std::shared_ptr<engine::Sprite> CreateSpriteFromTexture2D(
        std::shared_ptr<engine::Texture2D> SpriteTexture, int x, int y, int w, int h, float PixelsPerUnit,
        engine::SpriteMeshType spriteType);
    // The same with a pivot in 0..1 of the rectangle.
    static std::shared_ptr<engine::Sprite> CreateSpriteFromTexture2DCustom(
        std::shared_ptr<engine::Texture2D> SpriteTexture, int x, int y, int w, int h, engine::Vector2 pivot,
        float PixelsPerUnit, engine::SpriteMeshType spriteType);

    // A packaged picture, or null (the loader logs why).
    static std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& resourcePath);

    // A copy of the sprite's picture on a texture of its own, faded to alpha 0.2 away from its
    // left column and bottom row, shown at one pixel per unit.
    static std::shared_ptr<engine::Sprite> CreateTransparentView(const engine::Sprite& opaque);

    // The picture seen through `mask` placed with its pivot on the picture pixel `pivotAt`: a
    // texture of the mask's size whose alpha is the picture's times the mask's, with the mask's
    // pivot and one pixel per unit. A piece at rest draws this instead of being masked every frame.
    static std::shared_ptr<engine::Sprite> CreateMaskedCopy(const engine::Texture2D& picture, const engine::Sprite& mask,
                                                            engine::Vector2 pivotAt);
};
