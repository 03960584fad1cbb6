/*
 * Turns a picture into a board-sized square sprite, or refuses it with a reason. Fit hands back a
 * picture that already fits, then checks the shortest side and the proportions, and only after
 * that cuts out the middle square and resamples it into a new texture.
 */
#include "game/resources/BoardPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ImageResample.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/catalog/PieceSizes.h"

namespace BoardPicture {

namespace {

void Refuse(std::string* why, std::string reason) {
    // Logged first, since the move below gives `reason` away.
    engine::Log::Error("cannot play this picture: " + reason);
    if (why) *why = std::move(reason);
}

}  // namespace

std::shared_ptr<engine::Sprite> Fit(const std::shared_ptr<engine::Sprite>& picture, std::string* why) {
    const std::shared_ptr<engine::Texture2D> texture = picture ? picture->texture() : nullptr;
    if (!texture) {
        Refuse(why, "there is no picture");
        return nullptr;
    }
    const engine::Rect r = picture->rect();
    const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    const int side = std::min(w, h);
    constexpr int board = PieceSizes::kBoardSize;
    // The texture's size is compared as well: a board-sized part of a larger texture is copied
    // into a texture of its own.
    if (w == board && h == board && texture->width() == board && texture->height() == board) return picture;
    if (side < kMinSide) {
        Refuse(why, engine::Format("it is {0} × {1} pixels; a board needs at least {2} on each side", w, h,
                                   kMinSide));
        return nullptr;
    }
    // Exactly twice as long is still accepted: 400 × 200 passes, 401 × 200 does not.
    if (static_cast<float>(std::max(w, h)) > kMaxAspect * static_cast<float>(side)) {
        Refuse(why, engine::Format("it is {0} × {1} pixels, too narrow for a square board", w, h));
        return nullptr;
    }
    // The sprite's rectangle counts from the texture's bottom row; the resampler from its top.
    engine::TexelRect square;
    square.width = square.height = side;
    square.x = static_cast<int>(std::lround(r.x)) + (w - side) / 2;
    // In a texture 1000 high, a rectangle 300 high at y 100 has its top row at 1000 - 100 - 300 =
    // 600; half the surplus height then centres the square.
    square.y = texture->height() - static_cast<int>(std::lround(r.y)) - h + (h - side) / 2;
    auto fitted = std::make_shared<engine::Texture2D>(board, board,
                                                      engine::ResampleRegion(*texture, square, board, board));
    fitted->name = texture->name;
    engine::Log::Warning(engine::Format("the picture is {0} × {1} pixels: {2}scaled to the {3} × {3} board", w, h,
                                        w == h ? "" : "its middle square ", board));
    return engine::Sprite::Create(std::move(fitted), {0, 0, float(board), float(board)}, {0.5f, 0.5f}, 1.f);
}

}  // namespace BoardPicture
