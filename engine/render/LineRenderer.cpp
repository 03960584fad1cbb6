/*
 * Turns a list of points into one untextured quad per segment. Bounds and drawing both take their
 * points from WorldPoint, so they agree on the space; widths are applied after that step and are
 * therefore world units, whatever the transform's scale. Width and colour advance by segment
 * number, not by distance along the line.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

Vector2 LineRenderer::WorldPoint(size_t i) const {
    Vector3 p = points[i];
    if (useWorldSpace) return {p.x, p.y};
    return transform()->localToWorld().Apply({p.x, p.y});
}

Rect LineRenderer::worldBounds() const {
    if (points.empty()) return {};
    // A corner lies half a width sideways and half a width past its point, about 0.71 widths away,
    // so a full width of padding covers it.
    float pad = std::max(startWidth, endWidth);
    Vector2 a = WorldPoint(0);
    float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
    for (size_t i = 1; i < points.size(); ++i) {
        Vector2 p = WorldPoint(i);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void LineRenderer::BuildDrawCommands(const Camera& camera, RenderContext&, std::vector<DrawCommand>& out) {
    size_t n = points.size();
    if (n < 2) return;
    // Three points give two segments, or three with loop, where the modulo below joins the last
    // point to the first.
    size_t segments = loop ? n : n - 1;
    Affine2D toDevice = camera.worldToDevice();
    for (size_t s = 0; s < segments; ++s) {
        Vector2 a = WorldPoint(s), b = WorldPoint((s + 1) % n);
        Vector2 dir = (b - a).normalized();
        // Coinciding points give no direction to widen the quad across.
        if (dir.sqrMagnitude() == 0) continue;
        float t0 = static_cast<float>(s) / segments, t1 = static_cast<float>(s + 1) / segments;
        float wa = startWidth + (endWidth - startWidth) * t0, wb = startWidth + (endWidth - startWidth) * t1;
        Vector2 na{-dir.y * wa * 0.5f, dir.x * wa * 0.5f}, nb{-dir.y * wb * 0.5f, dir.x * wb * 0.5f};
        // Extend each segment by half its width so consecutive segments overlap at the joints.
        Vector2 ea = dir * (wa * 0.5f), eb = dir * (wb * 0.5f);
        DrawCommand cmd;
        cmd.texture = nullptr;
        cmd.corners = {toDevice.Apply(a - ea + na), toDevice.Apply(b + eb + nb), toDevice.Apply(b + eb - nb),
                       toDevice.Apply(a - ea - na)};
        // A command holds a single colour, so the segment takes the blend at its middle: 0.375 for
        // the second of four.
        cmd.color = Color::Lerp(startColor, endColor, (t0 + t1) * 0.5f);
        out.push_back(cmd);
    }
}

}  // namespace engine
