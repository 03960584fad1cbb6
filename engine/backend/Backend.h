#pragma once

#include <string>

namespace engine {

class RenderDevice;
class World;

// What the frame loop needs from the platform: a drawable with its device, and the events of the
// outside world. The window backend and the headless one both implement it, so the loop does not
// care which one it runs on.
class Backend {
public:
    virtual ~Backend() = default;

    // Turns pending platform events into input events and application events. False once the app
    // should stop (the window was closed, the system is terminating the process).
    virtual bool PumpEvents(World& world) = 0;

    virtual RenderDevice& device() = 0;
    // The drawable in pixels (what engine::Screen also holds).
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void SetFullscreen(bool on) = 0;
    virtual bool isFullscreen() const = 0;
    virtual bool isHeadless() const = 0;
    // True while the app is in the background or minimised: the loop may sleep instead of drawing.
    virtual bool isPaused() const = 0;

    // Writes what the renderer holds to a PNG file (best called after the frame's Draw).
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

}  // namespace engine
