#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/MainThread.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"

namespace testing_support {

// Draws what a test's world shows into PNG files at the reference 1080 x 1920, headless, for a
// person to look at. Off unless an environment variable names the folder, so test runs write no
// files by default.
class ScreenWriter {
public:
    // False when `variable` names no folder: the test should skip.
    bool Open(const char* variable) {
        const char* dir = std::getenv(variable);
        if (!dir || !*dir) return false;
        folder_ = dir;
        std::filesystem::create_directories(folder_);
        return true;
    }
    bool enabled() const { return !folder_.empty(); }

    // Draws `world`'s frames with text and at the reference size from now on.
    bool Attach(engine::World& world) {
        engine::sdl::InstallSdlTextRasterizer();
        backend_ = engine::sdl::SdlHeadlessBackend::Create(1080, 1920);
        if (!backend_) return false;
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        world.renderPhase = [this] { pipeline_.Build(); };
        return true;
    }
    void Detach(engine::World& world) { world.renderPhase = nullptr; }

    // Real time given to each frame of a shot, so pictures that load on worker threads (the
    // content loader, background decodes) have arrived when the frame is drawn, as in a real run.
    std::chrono::milliseconds framePause{2};

    // Runs `frames` frames through `step`, then writes the last one as <folder>/<name>.png.
    bool Shot(const std::string& name, int frames, const std::function<void()>& step) {
        for (int i = 0; i < frames; ++i) {
            step();
            engine::MainThread::Drain();
            if (framePause.count() > 0) std::this_thread::sleep_for(framePause);
        }
        pipeline_.Draw(backend_->device());
        return backend_->SaveScreenshot(folder_ + "/" + name + ".png");
    }

private:
    std::string folder_;
    std::unique_ptr<engine::sdl::SdlHeadlessBackend> backend_;
    engine::RenderPipeline pipeline_;
};

}  // namespace testing_support
