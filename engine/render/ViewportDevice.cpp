/*
 * Sits in front of another device, adding the column's origin to each command's corners before
 * passing it on, and draws the sides last, in EndFrame, over the finished scene.
 */
#include "engine/render/ViewportDevice.h"

#include "engine/render/ScreenViewport.h"

namespace engine {

ViewportDevice::~ViewportDevice() {
    HoldSideTexture(nullptr);
}

// The result views either the caller's commands or moved_, which the next call overwrites, so it
// must be used at once.
std::span<const DrawCommand> ViewportDevice::Moved(std::span<const DrawCommand> commands) {
    const PixelRect area = ScreenViewport::area();
    if (area.x == 0 && area.y == 0) return commands;
    // Whole pixels only: a piece's resized copy and the backdrop's kept pixels stay exact.
    const float dx = static_cast<float>(area.x), dy = static_cast<float>(area.y);
    moved_.assign(commands.begin(), commands.end());
    for (DrawCommand& c : moved_) {
        for (Vector2& p : c.corners) p = {p.x + dx, p.y + dy};
        if (c.clipW > 0) {
            c.clipX += dx;
            c.clipY += dy;
        }
    }
    return moved_;
}

void ViewportDevice::DrawBackdrop(std::span<const DrawCommand> commands) {
    inner_.DrawBackdrop(Moved(commands));
}

void ViewportDevice::Draw(std::span<const DrawCommand> commands) {
    inner_.Draw(Moved(commands));
}

void ViewportDevice::EndFrame() {
    sides_.clear();
    ScreenViewport::BuildSideCommands(sides_);
    const Sprite* sprite = ScreenViewport::sideSprite.Get();
    HoldSideTexture(!sides_.empty() && sprite ? sprite->texture() : nullptr);
    if (!sides_.empty()) inner_.Draw(sides_);
    inner_.EndFrame();
}

// The inner device is told to forget the old texture while its pointer is still valid, and only
// then is the reference dropped. The destructor comes here too, so the inner device must outlive
// this one.
void ViewportDevice::HoldSideTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == sideTexture_) return;
    if (sideTexture_) inner_.Forget(sideTexture_.get());
    sideTexture_ = std::move(texture);
}

}  // namespace engine
