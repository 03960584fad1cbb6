#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Shapes what renderers with a mask interaction show: its sprite's alpha, placed by its
// transform. Not drawn itself. With a custom range it affects only renderers whose sort
// position lies above the back bound and at or below the front bound.
class SpriteMask : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    bool isCustomRangeActive = false;
    int frontSortingLayerID = 0;
    int frontSortingOrder = 0;
    int backSortingLayerID = 0;
    int backSortingOrder = 0;

    // Whether a renderer at this layer and order is inside the mask's range.
    bool Covers(int layer, int order) const;

    Rect worldBounds() const override;
    void BuildDrawCommands(const Camera&, RenderContext&, std::vector<DrawCommand>&) override {}

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<SpriteMask*>& All();
};

}  // namespace engine
