/*
 * Makes sprites from textures: plain rectangles, a faded copy of a picture with its frame left as
 * it was, and a piece cut out of a picture through a mask. Sprite rects count rows from the bottom
 * while pixel buffers store the top row first, so the routines that touch pixels convert between
 * the two. Both of these build a new texture and leave their source unchanged.
 */
#include "game/geometry/SpriteUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/ImageResample.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "game/geometry/Tile.h"

std::shared_ptr<engine::Sprite> SpriteUtils::CreateSpriteFromTexture2D(
    std::shared_ptr<engine::Texture2D> SpriteTexture, int x, int y, int w, int h, float PixelsPerUnit,
    engine::SpriteMeshType spriteType) {
    // The pivot is fixed at the rect's lower-left corner.
    return CreateSpriteFromTexture2DCustom(std::move(SpriteTexture), x, y, w, h, {0, 0}, PixelsPerUnit,
                                           spriteType);
}

std::shared_ptr<engine::Sprite> SpriteUtils::CreateSpriteFromTexture2DCustom(
    std::shared_ptr<engine::Texture2D> SpriteTexture, int x, int y, int w, int h, engine::Vector2 pivot,
    float PixelsPerUnit, engine::SpriteMeshType spriteType) {
    const engine::Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                            static_cast<float>(h));
    return engine::Sprite::Create(std::move(SpriteTexture), rect, pivot, PixelsPerUnit, spriteType);
}

std::shared_ptr<engine::Texture2D> SpriteUtils::LoadTexture(const std::string& resourcePath) {
    return engine::Resources::Load<engine::Texture2D>(resourcePath);
}

std::shared_ptr<engine::Sprite> SpriteUtils::CreateTransparentView(const engine::Sprite& opaque) {
    const engine::Rect rect = opaque.rect();
    const int width = std::max(0, static_cast<int>(std::lround(rect.width)));
    const int height = std::max(0, static_cast<int>(std::lround(rect.height)));
    const int left = static_cast<int>(std::lround(rect.x));
    const int bottom = static_cast<int>(std::lround(rect.y));
    constexpr uint8_t kFaded = 51;  // 0.2 of full alpha
    constexpr int P = Puzzle::Tile::Padding;

    // Starts fully transparent, so parts of the rect that lie outside the source texture stay that
    // way.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const std::shared_ptr<engine::Texture2D>& source = opaque.texture();
    // Without a texture the size is zero, so the loop below skips every row before it touches the
    // empty source.
    const int sw = source ? source->width() : 0;
    const int sh = source ? source->height() : 0;
    // The picture is copied row by row straight between the buffers (both store the top row
    // first): the board's picture is 1200 x 1200 and this runs when a board loads.
    const std::span<const uint8_t> src = source ? source->data() : std::span<const uint8_t>{};
    for (int j = 0; j < height; ++j) {
        const int sy = bottom + j;
        if (sy < 0 || sy >= sh) continue;
        // j counts from the bottom and the buffer from the top: at height 4, j = 0 writes stored
        // row 3.
        uint8_t* dstRow = pixels.data() + static_cast<std::size_t>(height - 1 - j) * width * 4;
        const uint8_t* srcRow = src.data() + static_cast<std::size_t>(sh - 1 - sy) * sw * 4;
        // Clips the columns to the source. With left = -3, width 10 and a source 5 wide, from is 3
        // and to is 8, so source columns 0..4 land in 3..7.
        const int from = std::max(0, -left), to = std::min(width, sw - left);
        if (from >= to) continue;
        std::copy(srcRow + static_cast<std::size_t>(left + from) * 4,
                  srcRow + static_cast<std::size_t>(left + to) * 4,
                  dstRow + static_cast<std::size_t>(from) * 4);
        // Rows in the frame keep their copied alpha; only the interior is faded.
        if (j <= P || j >= height - P) continue;
        // Staying within from..to keeps the fade from giving alpha to pixels that were never
        // copied. The alpha is replaced, not scaled, whatever the source had.
        for (int i = std::max(P + 1, from); i < std::min(width - P, to); ++i)
            dstRow[static_cast<std::size_t>(i) * 4 + 3] = kFaded;
    }

    auto texture = std::make_shared<engine::Texture2D>(width, height, std::move(pixels));
    texture->name = source ? source->name : std::string();
    texture->Apply();
    return CreateSpriteFromTexture2D(texture, 0, 0, width, height, 1, engine::SpriteMeshType::Tight);
}

std::shared_ptr<engine::Sprite> SpriteUtils::CreateMaskedCopy(const engine::Texture2D& picture,
                                                              const engine::Sprite& mask, engine::Vector2 pivotAt) {
    const engine::Rect r = mask.rect();
    const int width = static_cast<int>(r.width), height = static_cast<int>(r.height);
    const std::shared_ptr<engine::Texture2D>& maskTex = mask.texture();
    // Callers must expect null when the mask has no texture or its rect holds no whole pixel.
    if (!maskTex || width <= 0 || height <= 0) return nullptr;
    // Picture pixel under the mask's lower-left pixel (lower-left origin, as the rects are).
    const int left = static_cast<int>(std::lround(pivotAt.x - mask.pivot().x * r.width));
    // With pivotAt.y = 100, a pivot of 0.25 and a height of 80, bottom is 80. In a picture 1200
    // high, the cut below then starts at stored row 1200 - 80 - 80 = 1040.
    const int bottom = static_cast<int>(std::lround(pivotAt.y - mask.pivot().y * r.height));
    // The mask may be a part of a larger texture, so its rect's corner is passed along, with y
    // flipped to storage order in the same way.
    const int mx = static_cast<int>(r.x), my = static_cast<int>(r.y);
    // The same cut the renderer makes of a cutout (SpriteRenderer::cutout), in storage order.
    std::vector<uint8_t> pixels =
        engine::CutThroughMask(picture, {left, picture.height() - bottom - height, width, height}, *maskTex,
                               mx, maskTex->height() - my - height);
    auto texture = std::make_shared<engine::Texture2D>(width, height, std::move(pixels));
    texture->Apply();
    // Keeping the mask's pivot at one pixel per unit means that the copy, placed at pivotAt, lies
    // over the pixels it was cut from, up to the rounding above.
    return engine::Sprite::Create(texture, {0, 0, r.width, r.height}, mask.pivot(), 1.f);
}
