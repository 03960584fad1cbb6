/*
 * Places one line of rasterized text in the world: its pixel size divided by pixelsPerUnit gives a
 * rectangle centred on the transform, which serves as the bounds and as one textured quad.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderMath.h"

namespace engine {

Rect TextMesh::worldBounds() const {
    Vector2 px = TextRasterizer::Measure(style, text);
    // Corner, then size: 200 x 50 pixels at 100 pixels per unit give {-1, -0.25, 2, 0.5}.
    Rect local{-px.x / pixelsPerUnit / 2, -px.y / pixelsPerUnit / 2, px.x / pixelsPerUnit, px.y / pixelsPerUnit};
    return TransformRect(transform()->localToWorld(), local);
}

void TextMesh::BuildDrawCommands(const Camera& camera, RenderContext&, std::vector<DrawCommand>& out) {
    if (text.empty()) return;
    std::shared_ptr<Texture2D> tex = TextRasterizer::Render(style, text);
    if (!tex) return;
    float w = tex->width() / pixelsPerUnit, h = tex->height() / pixelsPerUnit;
    Affine2D m = camera.worldToDevice() * transform()->localToWorld();
    DrawCommand cmd;
    cmd.texture = tex.get();  // the rasterizer's cache keeps it alive
    cmd.corners = {m.Apply({-w / 2, h / 2}), m.Apply({w / 2, h / 2}), m.Apply({w / 2, -h / 2}), m.Apply({-w / 2, -h / 2})};
    cmd.color = color;
    out.push_back(cmd);
}

}  // namespace engine
