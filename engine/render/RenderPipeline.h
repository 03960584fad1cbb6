#pragma once

#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/RenderContext.h"

namespace engine {

class RenderDevice;
class Renderer;

// Turns the world's renderers into one frame on a device: collect what the main camera sees,
// sort by (layer, order, depth), compose masked sprites, build the quads, draw.
class RenderPipeline {
public:
    // Builds the frame's commands without drawing (the engine's own work).
    void Build();
    // Draws the last built commands on the device and presents.
    void Draw(RenderDevice& device);
    // Both, with the timings in `context().stats`.
    void Render(RenderDevice& device);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    // How many of the commands, from the first, make the frame's backdrop.
    size_t backdropCount() const { return backdropCount_; }
    // Milliseconds since the engine was loaded into the process (for start-up figures in the log).
    static double MsSinceStart();
    RenderContext& context() { return context_; }
    const RenderStats& lastStats() const { return last_; }

private:
    RenderContext context_;
    std::vector<Renderer*> visible_;
    std::vector<DrawCommand> commands_;
    size_t backdropCount_ = 0;
    Color clear_{0, 0, 0, 1};
    RenderStats last_;
    bool drawnOnce_ = false;
};

}  // namespace engine
