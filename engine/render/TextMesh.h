#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

// One line of text in the world, centred on its transform.
class TextMesh : public Renderer {
public:
    std::string text;
    TextStyle style;
    Color color = Color::white();
    float pixelsPerUnit = 100.f;  // how many rendered pixels make one world unit

    Rect worldBounds() const override;
    void BuildDrawCommands(const Camera& camera, RenderContext& context, std::vector<DrawCommand>& out) override;
};

}  // namespace engine
