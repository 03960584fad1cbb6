#pragma once

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlInputTranslator.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/render/ViewportDevice.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Game";  // the game names its window
    int width = 540;  // portrait 9:16, shrunk to fit smaller displays
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string iconFile;  // a PNG shown in the title bar and the task switcher; none when empty
};

// The game in a desktop window: an accelerated renderer when there is one (the software renderer
// otherwise), mouse, touch and keyboard input, and the application events mapped to the world.
//
// Pausing: leaving for the background (mobile) and minimising the window (desktop) pause the
// game, so progress is saved and nothing plays unseen; losing the focus does not, as the player
// may well keep watching the puzzle while another window is in front.
class SdlWindowBackend : public Backend {
public:
    // Null (with a log line saying why) when no window can be opened, e.g. with no display.
    static std::unique_ptr<SdlWindowBackend> Create(const WindowOptions& options = {});
    ~SdlWindowBackend() override;

    bool PumpEvents(World& world) override;
    // Draws into the scenes' column of the window (ScreenViewport), with the sides filled.
    RenderDevice& device() override { return *viewportDevice_; }
    // The whole drawable; engine::Screen holds the scenes' column of it.
    int width() const override { return drawableW_; }
    int height() const override { return drawableH_; }
    void SetFullscreen(bool on) override;
    bool isFullscreen() const override { return fullscreen_; }
    bool isHeadless() const override { return false; }
    bool isPaused() const override { return paused_; }
    bool SaveScreenshot(const std::string& path) override;
    void SetTitle(const std::string& title) override;

    const char* videoDriver() const;

private:
    SdlWindowBackend() = default;
    void UpdateSizes();
    void SetPaused(World& world, bool paused);
    // False when the event means the app must stop.
    bool Handle(const SDL_Event& event, World& world);
    // Follows Input's text-input request: typed text (and a phone's keyboard) only while a field
    // wants it.
    void ApplyTextInput();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<ViewportDevice> viewportDevice_;
    // The ScreenViewport::maxAspect the column was placed with.
    float aspectApplied_ = 0.f;
    int sleepApplied_ = 0;  // the Application::sleepTimeout last handed to SDL (0: none yet)
    SdlInputTranslator translator_;
    bool textInputOn_ = false;
    Rect textInputArea_{};
    int drawableW_ = 0, drawableH_ = 0;
    bool fullscreen_ = false;
    bool paused_ = false;
    bool quitting_ = false;
    bool sdlStarted_ = false;
};

}  // namespace engine::sdl
