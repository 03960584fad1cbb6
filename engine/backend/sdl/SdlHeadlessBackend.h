#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/render/ViewportDevice.h"

struct SDL_Surface;

namespace engine::sdl {

// No window and no display: SDL's software renderer draws into a surface in memory, which is the
// frame tests look at and screenshots are taken from. Works with no X server and no GPU. Input
// comes from Input::Enqueue (tests, self-play: InputSimulator::Type types text), not from SDL, and
// the clipboard is the process's own (engine::Clipboard's in-memory one).
class SdlHeadlessBackend : public Backend {
public:
    // Null (with a log line) when SDL cannot start.
    static std::unique_ptr<SdlHeadlessBackend> Create(int width = 540, int height = 960);
    ~SdlHeadlessBackend() override;

    bool PumpEvents(World& world) override;
    // Draws into the scenes' column of the frame (ScreenViewport), with the sides filled.
    RenderDevice& device() override { return *viewportDevice_; }
    SdlRenderDevice& sdlDevice() { return *device_; }
    // The whole frame; engine::Screen holds the scenes' column of it.
    int width() const override { return width_; }
    int height() const override { return height_; }
    // There is no screen to fill: the frame keeps its size.
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    bool isFullscreen() const override { return fullscreen_; }
    bool isHeadless() const override { return true; }
    bool isPaused() const override { return false; }
    bool SaveScreenshot(const std::string& path) override;
    void SetTitle(const std::string&) override {}

private:
    SdlHeadlessBackend() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<ViewportDevice> viewportDevice_;
    float aspectApplied_ = 0.f;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool sdlStarted_ = false;
};

}  // namespace engine::sdl
