#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// The device the frame is drawn with when scenes get only a column of the drawable
// (ScreenViewport): it moves every command from the column's pixels to the drawable's, and before
// presenting paints the sides over whatever reached past the column. With no sides it hands the
// commands on untouched. Screenshots read the whole drawable, sides included.
class ViewportDevice : public RenderDevice {
public:
    explicit ViewportDevice(RenderDevice& inner) : inner_(inner) {}
    ~ViewportDevice() override;

    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    void BeginFrame(Color clear) override { inner_.BeginFrame(clear); }
    void DrawBackdrop(std::span<const DrawCommand> commands) override;
    void Draw(std::span<const DrawCommand> commands) override;
    void EndFrame() override;
    bool ReadPixels(Texture2D& out) override { return inner_.ReadPixels(out); }
    void Forget(const Texture2D* texture) override { inner_.Forget(texture); }
    const char* rendererName() const override { return inner_.rendererName(); }

private:
    std::span<const DrawCommand> Moved(std::span<const DrawCommand> commands);
    // Keeps the side texture alive while the device may hold its upload, and lets the device
    // forget it when the sides change.
    void HoldSideTexture(std::shared_ptr<Texture2D> texture);

    RenderDevice& inner_;
    std::vector<DrawCommand> moved_;
    std::vector<DrawCommand> sides_;
    std::shared_ptr<Texture2D> sideTexture_;
};

}  // namespace engine
