#pragma once

#include <memory>
#include <span>

#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Texture2D.h"

namespace engine {

// What a backend draws with. The frame's draw list arrives in order (back to front); textures
// are uploaded on demand and re-uploaded when their version changes.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int width() const = 0;   // drawable size in pixels
    virtual int height() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    // The back of the frame, drawn first (right after BeginFrame): the commands of the renderers
    // marked `backdrop` at the bottom of the draw list. They usually stay the same from frame to
    // frame, and a device may keep them drawn off screen and redraw only what changes; the default
    // draws them like any others.
    virtual void DrawBackdrop(std::span<const DrawCommand> commands) { Draw(commands); }
    virtual void Draw(std::span<const DrawCommand> commands) = 0;
    virtual void EndFrame() = 0;  // presents
    // The last drawn frame as a texture (lower-left origin, like every Texture2D).
    virtual bool ReadPixels(Texture2D& out) = 0;
    // Forget the upload of a texture that is going away.
    virtual void Forget(const Texture2D* texture) = 0;
    // Name of the rasterizer, for benchmark reports ("software", "opengl", ...).
    virtual const char* rendererName() const = 0;
};

}  // namespace engine
