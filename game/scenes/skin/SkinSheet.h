#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "game/scenes/skin/Skin.h"

// A contact sheet of the skin, for people to look at: every sprite at its own size with its
// name, then the sprites as screens use them (stretched by their nine-slice borders, tinted,
// with icons and labels when a text rasterizer is installed), then the badges and the coin
// at the small sizes tiles show them. Sampling is bilinear without mipmaps, like the renderer.
class SkinSheet {
public:
    static std::shared_ptr<engine::Texture2D> Compose(const Skin& skin);
    // The sprites blown up `scale` times, pixel for pixel, to judge edges and shading.
    static std::shared_ptr<engine::Texture2D> ComposeCloseUp(const Skin& skin, int scale);
    // Compose, encoded as PNG (needs the image codec) and written to `path`; with
    // `closeUpPath`, the close-up too.
    static bool Write(const Skin& skin, const std::string& path, const std::string& closeUpPath = {});
};
