#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Vector2.h"
#include "engine/render/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Lines of text drawn with SDL_ttf: white glyphs whose alpha is the coverage, so the draw colour
// tints them. Faces are opened per pixel size the first time they are asked for, and kept.
class SdlTextRasterizer {
public:
    // Font files per face (Regular, Bold, Icons); the defaults are the Debian font packages.
    using FontPaths = std::array<std::string, 3>;
    static FontPaths DefaultFontPaths();

    explicit SdlTextRasterizer(FontPaths paths = DefaultFontPaths());
    ~SdlTextRasterizer();
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    // Null when the line is empty or the face cannot be opened.
    std::shared_ptr<Texture2D> Render(const TextStyle& style, const std::string& utf8);
    Vector2 Measure(const TextStyle& style, const std::string& utf8);
    void Metrics(const TextStyle& style, int& ascent, int& lineSkip);

    size_t openFontCount() const { return fonts_.size(); }

private:
    struct Open {
        TTF_Font* font = nullptr;
        unsigned long long lastUse = 0;
    };
    TTF_Font* FontFor(const TextStyle& style);

    FontPaths paths_;
    bool ttfReady_ = false;
    std::array<bool, 3> reported_{};  // a missing face is logged once
    std::map<std::pair<int, int>, Open> fonts_;
    unsigned long long useCounter_ = 0;
};

// Makes SDL_ttf the engine's text rasterizer (once per process; later calls keep the first one).
void InstallSdlTextRasterizer();

}  // namespace engine::sdl
