/*
 * Keeps enabled masks in a list of their own besides the renderers' list, and tells which sort
 * positions and what area a mask affects.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderMath.h"

namespace engine {

namespace {
std::vector<SpriteMask*>& Masks() {
    static std::vector<SpriteMask*> all;
    return all;
}
}  // namespace

bool SpriteMask::Covers(int layer, int order) const {
    if (!isCustomRangeActive) return true;
    // Layers are compared first and orders only within the same layer. With back (1, 0) and front
    // (1, 5), order 0 is outside while 1 to 5 are inside.
    auto above = [](int l, int o, int bl, int bo) { return l != bl ? l > bl : o > bo; };
    bool overBack = above(layer, order, backSortingLayerID, backSortingOrder);
    bool underFront = !above(layer, order, frontSortingLayerID, frontSortingOrder);
    return overBack && underFront;
}

Rect SpriteMask::worldBounds() const {
    if (!sprite) return {};
    return TransformRect(transform()->localToWorld(), sprite->bounds());
}

void SpriteMask::OnEnable() {
    Renderer::OnEnable();
    Masks().push_back(this);
}

void SpriteMask::OnDisable() {
    Renderer::OnDisable();
    // Erasing by value keeps the remaining masks in the order they were enabled.
    std::erase(Masks(), this);
}

const std::vector<SpriteMask*>& SpriteMask::All() { return Masks(); }

}  // namespace engine
