#include "engine/backend/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenViewport.h"
#include "engine/render/TextRasterizer.h"

namespace engine::sdl {

namespace {

constexpr Uint32 kInitFlags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Left to itself SDL quietly falls back to an invisible offscreen driver when there is no
// display, so the drivers that can show a window are named one at a time. A driver named in the
// environment wins.
bool StartVideo() {
    std::vector<std::string> drivers;
    if (const char* env = std::getenv("SDL_VIDEODRIVER"); env && *env) {
        drivers.emplace_back(env);
    } else {
#if defined(__linux__)
        drivers = {"x11", "wayland"};
#else
        drivers = {""};  // the platform's own
#endif
    }
    std::string errors;
    for (const std::string& d : drivers) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, d.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(kInitFlags) == 0) return true;
        errors +=
            (errors.empty() ? "" : "; ") + (d.empty() ? std::string("default") : d) + ": " + SDL_GetError();
    }
    Log::Error(Format("cannot open a window ({0}); run with --headless where there is no display", errors));
    return false;
}

// The requested window, scaled down (keeping its shape) when the display is smaller.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float limit = 0.9f;
    float scale =
        std::min({1.f, limit * usable.w / static_cast<float>(w), limit * usable.h / static_cast<float>(h)});
    w = std::max(1, static_cast<int>(w * scale));
    h = std::max(1, static_cast<int>(h * scale));
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const WindowOptions& options) {
    // One pointer event per contact: SDL would otherwise copy touches into mouse events and the
    // mouse into touches, and the game would see every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A windowed game should not switch the desktop's compositor off (SDL's default on X11).
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
    if (!StartVideo()) return nullptr;
    b->sdlStarted_ = true;

    int w = std::max(1, options.width), h = std::max(1, options.height);
    FitToDisplay(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window_) {
        Log::Error(Format("cannot open a window: {0}", SDL_GetError()));
        return nullptr;
    }
    b->fullscreen_ = options.fullscreen;
    if (!options.iconFile.empty()) {
        // Without it the desktop shows a generic icon; nothing else depends on it.
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(b->window_, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning(Format("no window icon from {0}: {1}", options.iconFile, IMG_GetError()));
        }
    }

    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, rendererFlags);
    if (!b->renderer_) {
        Log::Warning(Format("no accelerated renderer ({0}); drawing in software", SDL_GetError()));
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
        Log::Error(Format("cannot make a renderer: {0}", SDL_GetError()));
        return nullptr;
    }
    b->device_ = std::make_unique<SdlRenderDevice>(b->renderer_);
    b->viewportDevice_ = std::make_unique<ViewportDevice>(*b->device_);
    Log::Info(Format("window on '{0}', renderer '{1}'", b->videoDriver(), b->device_->rendererName()));

    float ddpi = 0;
    Screen::dpi =
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(b->window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0
            ? ddpi
            : 96.f;
    b->UpdateSizes();
    InstallSdlTextRasterizer();
    Clipboard::Install(
        [] {
            std::string text;
            if (char* c = SDL_GetClipboardText()) {
                text = c;
                SDL_free(c);
            }
            return text;
        },
        [](const std::string& utf8) {
            if (SDL_SetClipboardText(utf8.c_str()) != 0)
                Log::Warning(Format("cannot copy to the clipboard: {0}", SDL_GetError()));
        });
    // SDL starts taking text on desktops by itself; nothing wants it yet.
    b->ApplyTextInput();
    return b;
}

SdlWindowBackend::~SdlWindowBackend() {
    if (sdlStarted_) Clipboard::UseInMemory();  // the system's goes with SDL
    // The viewport device hands its side texture back to the device first.
    viewportDevice_.reset();
    device_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(kInitFlags);
}

const char* SdlWindowBackend::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

void SdlWindowBackend::UpdateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0) dw = ww, dh = wh;
    drawableW_ = dw;
    drawableH_ = dh;
    // A maximised or landscape window shows the portrait scenes in a column of it; the pointer
    // is mapped into the same column, so a click lands where the thing under it was drawn.
    aspectApplied_ = ScreenViewport::maxAspect;
    ScreenViewport::SetDrawable(dw, dh);
    const PixelRect view = ScreenViewport::area();
    translator_.SetSizes(ww, wh, dw, dh);
    translator_.SetViewport(view.x, view.y, view.width, view.height);
    Screen::fullScreen = fullscreen_;
}

void SdlWindowBackend::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(Format("cannot switch full screen {0}: {1}", on ? "on" : "off", SDL_GetError()));
        return;
    }
    fullscreen_ = on;
    UpdateSizes();
}

void SdlWindowBackend::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlWindowBackend::SaveScreenshot(const std::string& path) {
    return SaveScreenshotPng(*device_, path);
}

void SdlWindowBackend::SetPaused(World& world, bool paused) {
    // Mobile systems announce the background twice (will and did); the game hears it once.
    if (paused == paused_) return;
    paused_ = paused;
    world.ApplicationPause(paused);
}

bool SdlWindowBackend::PumpEvents(World& world) {
    if (Application::sleepTimeout != sleepApplied_) {
        sleepApplied_ = Application::sleepTimeout;
        if (sleepApplied_ == Application::kSleepNever)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    if (ScreenViewport::maxAspect != aspectApplied_) UpdateSizes();
    ApplyTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!Handle(e, world)) break;
    return !quitting_;
}

void SdlWindowBackend::ApplyTextInput() {
    const bool want = Input::textInputActive();
    if (want) {
        const Rect area = Input::textInputArea();
        if (!textInputOn_ || area != textInputArea_) {
            SDL_Rect r{};
            translator_.ToWindow(area, r.x, r.y, r.w, r.h);
            SDL_SetTextInputRect(&r);
            textInputArea_ = area;
        }
    }
    const bool on = SDL_IsTextInputActive() == SDL_TRUE;
    if (want && !on)
        SDL_StartTextInput();
    else if (!want && on)
        SDL_StopTextInput();
    textInputOn_ = want;
}

bool SdlWindowBackend::Handle(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (!quitting_) {
                quitting_ = true;
                world.ApplicationQuit();
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(world, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(world, false);
            return true;
        case SDL_APP_LOWMEMORY:
            TextRasterizer::ClearCache();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(world, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(world, false);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_RENDER_DEVICE_RESET:
            device_->ForgetAll();
            return true;
        case SDL_DROPFILE:
            if (e.drop.file) {
                std::string path = e.drop.file;
                SDL_free(e.drop.file);
                Application::fileDropped.Invoke(path);
            }
            return true;
        case SDL_DROPTEXT:
            if (e.drop.file) SDL_free(e.drop.file);  // SDL hands over the string either way
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
            break;
        default:
            break;
    }
    if (auto input = translator_.Translate(e)) Input::Enqueue(*input);
    return true;
}

}  // namespace engine::sdl
