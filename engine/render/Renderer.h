#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/SortKey.h"

namespace engine {

class Camera;
class RenderContext;

// A world-space drawable. Enabled renderers on active objects are drawn every frame, sorted by
// their SortKey; each turns itself into device quads through the camera.
class Renderer : public Behaviour {
public:
    int sortingLayerID = 0;  // an index into SortingLayers
    int sortingOrder = 0;
    // Part of the frame's backdrop: something at the back of the draw list whose look rarely
    // changes (a board, the pieces put in place on it). The backdrop is the run of such renderers
    // from the bottom of the draw list up to the first other one that draws; a device may keep it
    // drawn off screen. Marking a renderer changes nothing of what a frame shows.
    bool backdrop = false;

    void SetSortingLayerName(const std::string& name);
    const std::string& sortingLayerName() const;

    SortKey sortKey() const;
    // Drawn in screen space whatever the camera sees (UI canvases): never culled.
    virtual bool isScreenSpace() const { return false; }
    // Called on every active renderer before the frame is sorted (canvases lay out here).
    virtual void PrepareFrame() {}
    // World-space axis-aligned bounds (for culling).
    virtual Rect worldBounds() const = 0;
    virtual void BuildDrawCommands(const Camera& camera, RenderContext& context, std::vector<DrawCommand>& out) = 0;
    // Screen-space renderers draw here instead, with no camera.
    virtual void BuildScreenCommands(RenderContext& /*context*/, std::vector<DrawCommand>& /*out*/) {}

    void OnEnable() override;
    void OnDisable() override;

    // Every renderer that should draw, in registration order.
    static const std::vector<Renderer*>& All();

private:
    uint64_t sequence_ = 0;
    long registryIndex_ = -1;
};

}  // namespace engine
