/*
 * Fills the window beside the portrait column with a darkened copy of the skin's background. Apply
 * builds the copy on its first call, then gives the viewport a plain pointer to it along with the
 * column's aspect and refreshes the viewport.
 */
#include "game/scenes/skin/WindowSides.h"

#include <memory>

#include "engine/render/ScreenViewport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/scenes/skin/Skin.h"

namespace {

// The skin's gradient, darkened once here so the device copies the sides plainly every frame
// instead of tinting them.
std::shared_ptr<engine::Sprite> ShadedGradient() {
    const std::shared_ptr<engine::Sprite> source = Skin::Instance().background();
    // A null here is kept by the static in Apply for the rest of the run, so a later call does not
    // try the skin again.
    if (!source || !source->texture()) return nullptr;
    const engine::Texture2D& from = *source->texture();
    const engine::Rect r = source->rect();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    if (w <= 0 || h <= 0) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color c = from.GetPixel(x0 + x, y0 + y);
            // Shading scales the three colour channels only, so 0.5 becomes 0.36, and alpha is
            // forced to 1 to keep the sides opaque.
            c = {c.r * WindowSides::kShade, c.g * WindowSides::kShade, c.b * WindowSides::kShade, 1.f};
            texture->SetPixel(x, y, c);
        }
    texture->Apply();
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
}

}  // namespace

void WindowSides::Apply() {
    // Kept for the run: the viewport only refers to it.
    static const std::shared_ptr<engine::Sprite> sides = ShadedGradient();
    engine::ScreenViewport::sideSprite = sides.get();
    engine::ScreenViewport::sideFit = engine::ScreenViewport::SideFit::Stretch;
    engine::ScreenViewport::sideTint = engine::Color::white();
    engine::ScreenViewport::maxAspect = kAspect;
    engine::ScreenViewport::Refresh();
}
