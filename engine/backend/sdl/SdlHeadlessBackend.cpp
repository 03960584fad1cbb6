#include "engine/backend/sdl/SdlHeadlessBackend.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Clipboard.h"
#include "engine/render/ScreenViewport.h"

namespace engine::sdl {

namespace {
constexpr Uint32 kInitFlags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

std::unique_ptr<SdlHeadlessBackend> SdlHeadlessBackend::Create(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error(Format("headless frame size {0} x {1} is not valid", width, height));
        return nullptr;
    }
    // SDL offers the dummy drivers only when asked by name, and the environment must not be able to
    // send a headless run to a real display (or to a sound card that may not open).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);

    std::unique_ptr<SdlHeadlessBackend> b(new SdlHeadlessBackend());
    if (SDL_InitSubSystem(kInitFlags) != 0) {
        Log::Error(Format("cannot start SDL for the headless run: {0}", SDL_GetError()));
        return nullptr;
    }
    b->sdlStarted_ = true;

    // No alpha in the frame: like a screen, it is opaque whatever the clear colour says.
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XBGR8888);
    if (!b->surface_) {
        Log::Error(Format("cannot make a {0} x {1} frame: {2}", width, height, SDL_GetError()));
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        Log::Error(Format("cannot make the software renderer: {0}", SDL_GetError()));
        return nullptr;
    }
    b->device_ = std::make_unique<SdlRenderDevice>(b->renderer_, b->surface_->format->format);
    b->viewportDevice_ = std::make_unique<ViewportDevice>(*b->device_);
    b->width_ = width;
    b->height_ = height;

    // Laid out as a window of this size would be: a landscape frame shows the scenes' column.
    b->aspectApplied_ = ScreenViewport::maxAspect;
    ScreenViewport::SetDrawable(width, height);
    Screen::dpi = 96.f;
    Screen::fullScreen = false;
    InstallSdlTextRasterizer();
    // Copy and paste stay inside the run (tests and self-play read it back); the desktop's
    // clipboard is none of a headless run's business.
    Clipboard::UseInMemory();
    return b;
}

SdlHeadlessBackend::~SdlHeadlessBackend() {
    // The viewport device hands its side texture back to the device first.
    viewportDevice_.reset();
    device_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (sdlStarted_) SDL_QuitSubSystem(kInitFlags);
}

bool SdlHeadlessBackend::PumpEvents(World& world) {
    // Only the process itself talks to a headless run: an interrupt from the terminal arrives as
    // a quit request and ends it cleanly.
    if (ScreenViewport::maxAspect != aspectApplied_) {
        aspectApplied_ = ScreenViewport::maxAspect;
        ScreenViewport::SetDrawable(width_, height_);
    }
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT && keepRunning) {
            world.ApplicationQuit();
            keepRunning = false;
        }
    }
    return keepRunning;
}

bool SdlHeadlessBackend::SaveScreenshot(const std::string& path) {
    return SaveScreenshotPng(*device_, path);
}

}  // namespace engine::sdl
