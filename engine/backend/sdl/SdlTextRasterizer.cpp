#include "engine/backend/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

// Sizes change with the window (the UI scales with it), so old sizes are let go eventually.
constexpr size_t kMaxOpenFonts = 32;

}  // namespace

SdlTextRasterizer::FontPaths SdlTextRasterizer::DefaultFontPaths() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"};
}

SdlTextRasterizer::SdlTextRasterizer(FontPaths paths) : paths_(std::move(paths)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(Format("cannot start the font renderer: {0}", TTF_GetError()));
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::FontFor(const TextStyle& style) {
    if (!ttfReady_ || style.pixelSize <= 0) return nullptr;
    const int face = static_cast<int>(style.face);
    if (face < 0 || face >= static_cast<int>(paths_.size())) return nullptr;
    const auto key = std::make_pair(face, style.pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++useCounter_;
        return it->second.font;
    }
    if (reported_[face]) return nullptr;

    // SDL_ttf sizes are points at 72 dpi, which makes them pixels per em.
    TTF_Font* font = TTF_OpenFont(paths_[face].c_str(), style.pixelSize);
    if (!font) {
        reported_[face] = true;
        Log::Error(Format("cannot open font '{0}': {1}", paths_[face], TTF_GetError()));
        return nullptr;
    }
    if (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = fonts_.begin();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    fonts_[key] = Open{font, ++useCounter_};
    return font;
}

std::shared_ptr<Texture2D> SdlTextRasterizer::Render(const TextStyle& style, const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = FontFor(style);
    if (!font) return nullptr;

    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;  // a line with no width, for instance
    SDL_Surface* surface = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return nullptr;
    }

    const int w = surface->w, h = surface->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(surface);
    // Both the surface and Texture2D keep the top row first. Only the coverage matters: the
    // colour comes from whoever draws the text, so a line is kept as the alpha of white.
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    auto texture = std::make_shared<Texture2D>(w, h, std::move(pixels), TextureFormat::Alpha8);
    texture->name = utf8;
    return texture;
}

Vector2 SdlTextRasterizer::Measure(const TextStyle& style, const std::string& utf8) {
    TTF_Font* font = FontFor(style);
    if (!font) return {};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlTextRasterizer::Metrics(const TextStyle& style, int& ascent, int& lineSkip) {
    TTF_Font* font = FontFor(style);
    ascent = font ? TTF_FontAscent(font) : 0;
    lineSkip = font ? TTF_FontLineSkip(font) : 0;
}

void InstallSdlTextRasterizer() {
    // One set of open fonts for the whole process; installing again (a second backend) only
    // empties the text cache.
    static const std::shared_ptr<SdlTextRasterizer> shared = std::make_shared<SdlTextRasterizer>();
    std::shared_ptr<SdlTextRasterizer> r = shared;
    TextRasterizer::Install(
        [r](const TextStyle& s, const std::string& t) { return r->Render(s, t); },
        [r](const TextStyle& s, const std::string& t) { return r->Measure(s, t); },
        [r](const TextStyle& s, int& ascent, int& lineSkip) { r->Metrics(s, ascent, lineSkip); });
}

}  // namespace engine::sdl
