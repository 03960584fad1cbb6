#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class FontFace { Regular, Bold, Icons };

struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 32;
    bool operator==(const TextStyle&) const = default;
};

// Turns one line of UTF-8 into white pixels with alpha (tinted when drawn). The SDL backend
// installs the SDL_ttf implementation; results are cached by (style, text), so unchanged text is
// never rendered twice.
class TextRasterizer {
public:
    using RenderFn = std::function<std::shared_ptr<Texture2D>(const TextStyle&, const std::string& utf8)>;
    using MeasureFn = std::function<Vector2(const TextStyle&, const std::string& utf8)>;
    using MetricsFn = std::function<void(const TextStyle&, int& ascent, int& lineSkip)>;

    static void Install(RenderFn render, MeasureFn measure, MetricsFn metrics);
    static bool Installed();
    // A cached texture of the line (null when nothing can draw text or the line is empty).
    static std::shared_ptr<Texture2D> Render(const TextStyle& style, const std::string& utf8);
    // Width and height in pixels of the line as it would be rendered.
    static Vector2 Measure(const TextStyle& style, const std::string& utf8);
    static int LineSkip(const TextStyle& style);
    static void ClearCache();
    static size_t cacheSize();
};

}  // namespace engine
