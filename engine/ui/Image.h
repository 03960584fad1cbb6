#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIQuad.h"

namespace engine::ui {

// A sprite in the UI, stretched over its rectangle (Simple), nine-sliced by the sprite's border
// (Sliced), repeated (Tiled) or partly shown (Filled). Without a sprite it is a plain rectangle of
// its colour.
//
// Under a Mask whose graphic is an image with a sprite, the picture is multiplied by the mask's
// alpha on the CPU; the result is cached by what it depends on (both sprites, their sizes and
// their placement relative to each other), so a list that scrolls its masked entries reuses it.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values for each method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    // Simple and Filled: fit the sprite's proportions inside the rectangle (placed by the pivot).
    bool preserveAspect = false;
    // Sliced: draw the middle of the nine.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.f;  // 0..1
    bool fillClockwise = true;
    // Sliced and Tiled: scales the sprite's pixels against canvas units (borders get thinner
    // when larger).
    float pixelsPerUnitMultiplier = 1.f;

    // Canvas units per sprite pixel: a sprite of 100 pixels per unit shows one pixel per unit.
    float pixelsPerUnit() const;
    // The sprite's rectangle in canvas units (zero without a sprite).
    Vector2 nativeSize() const;
    // Makes the rectangle the sprite's native size (collapsing stretched anchors).
    void SetNativeSize();

    // The geometry this image draws, in its local units (what a Mask samples, too).
    void GetLocalQuads(std::vector<UIQuad>& out) const;

    void BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) override;

    // Layout: the native size (Simple, Filled) or the borders' size (Sliced, Tiled).
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Rect DrawingRect() const;
    void SimpleQuads(Rect r, std::vector<UIQuad>& out) const;
    void SlicedQuads(Rect r, std::vector<UIQuad>& out) const;
    void TiledQuads(Rect r, std::vector<UIQuad>& out) const;
    void FilledQuads(Rect r, std::vector<UIQuad>& out) const;
    void RadialQuads(Rect r, Rect uv, std::vector<UIQuad>& out) const;
    Rect SpriteUV() const;

    std::vector<UIQuad> quads_;
    // What the last frame drew through a mask, kept alive until the next frame replaces it.
    std::vector<std::shared_ptr<Texture2D>> composed_;
};

}  // namespace engine::ui
