#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "game/play/ThemeConfig.h"

// A contact sheet of the board themes, for people to judge them side by side: each theme as the
// play screen would show it (backdrop, board with a few placed pieces, frame, top bar, tools,
// tray), drawn at 0.4 of the reference layout, with its sprites at their own size underneath.
// Texts and tool glyphs appear when a text rasterizer is installed.
class ThemeSheet {
public:
    static std::shared_ptr<engine::Texture2D> Compose(const std::vector<ThemeConfig>& themes);
    // Compose, encoded as PNG (needs the image codec) and written to `path`.
    static bool Write(const std::vector<ThemeConfig>& themes, const std::string& path);
};
