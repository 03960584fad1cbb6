#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Draws a sprite at its transform, tinted by `color`, optionally through sprite masks.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // With a draw mode other than Simple the sprite is stretched to `size` (world units).
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    std::shared_ptr<Material> material;  // null draws with the default material
    // A cut of the sprite's texture through a mask sprite of the same pixel size (a puzzle piece
    // at rest: its picture through its own mask). With a cutout the renderer draws the cutout's
    // quad, showing the texels under it, each with its alpha times the cutout's: the cutout's
    // pivot sits on texture pixel `cutoutPivotAt` (lower-left origin). Nothing is composed or kept
    // for it: the device cuts it at the size it shows at. Not used with maskInteraction or
    // materials, and drawn in Simple mode only.
    std::shared_ptr<Sprite> cutout;
    Vector2 cutoutPivotAt;

    // The quad in local units (pivot at the origin).
    Rect localBounds() const;
    Rect worldBounds() const override;
    void BuildDrawCommands(const Camera& camera, RenderContext& context, std::vector<DrawCommand>& out) override;

    // Ticket of this frame's composition, asked for before commands are built.
    void RequestComposition(RenderContext& context);

private:
    void BuildCutoutCommand(const Camera& camera, std::vector<DrawCommand>& out) const;

    uint64_t ticket_ = 0;
};

}  // namespace engine
