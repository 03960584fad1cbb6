#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline of quads, its width and colour blended from start to end.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> points;
    bool useWorldSpace = true;  // otherwise points are local to the transform
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();

    void SetPositions(std::vector<Vector3> p) { points = std::move(p); }
    int positionCount() const { return static_cast<int>(points.size()); }

    Rect worldBounds() const override;
    void BuildDrawCommands(const Camera& camera, RenderContext& context, std::vector<DrawCommand>& out) override;

private:
    Vector2 WorldPoint(size_t i) const;
};

}  // namespace engine
