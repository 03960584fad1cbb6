#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

// A whole texture (or the part `uvRect` picks) stretched over the rectangle: downloaded
// pictures and other textures that have no sprite. Without a texture it is a plain rectangle.
// Under a Mask with a sprite it is multiplied by the mask's alpha, like an Image.
class RawImage : public Graphic, public ILayoutElement {
public:
    std::shared_ptr<Texture2D> texture;
    // The part of the texture shown, 0..1 with a lower-left origin.
    Rect uvRect{0, 0, 1, 1};

    // Makes the rectangle the texture's size in pixels (of the shown part).
    void SetNativeSize();

    void BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) override;

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    std::shared_ptr<Texture2D> composed_;  // what the last frame drew through a mask
};

}  // namespace engine::ui
