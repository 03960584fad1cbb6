/*
 * Draws a piece's edges as coloured lines. DrawCurve looks up a renderer in mLineRenderers, has
 * CreateLineRenderer make one if there is none, and then gives it the points of CreateCurve.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "game/geometry/Tile.h"
#include "game/utility/EnumUtility.h"

namespace Puzzle {

engine::LineRenderer* Tile::CreateLineRenderer(engine::Color color, float lineWidth) {
    // Line renderers draw with the default sprite look; they carry no material of their own.
    auto* go = engine::GameObject::Create("LineRenderer");
    auto* line = go->AddComponent<engine::LineRenderer>();
    // Equal values at both ends give a line of one colour and one width.
    line->startColor = color;
    line->endColor = color;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    return line;
}

void Tile::DrawCurve(Direction dir, PosNegType type, engine::Color color) {
    const std::pair key{dir, type};
    // The lookup itself adds an empty entry for a new key, so a null result covers a renderer not
    // made yet as well as one that is gone; both get a new one.
    engine::LineRenderer* line = mLineRenderers[key].Get();
    if (line == nullptr) {
        line = CreateLineRenderer(color, 1);
        mLineRenderers[key] = line;
    }
    line->startColor = color;
    line->endColor = color;
    line->gameObject()->name = "LineRenderer_" + std::string(vantor::EnumUtility::GetName(dir)) + "_" +
                               std::string(vantor::EnumUtility::GetName(type));

    // Recomputed on each call, so the line follows the current tile size. The points are in cell
    // coordinates, not board coordinates.
    const std::vector<engine::Vector2> curve = CreateCurve(dir, type, *BezCurve, TileSize());
    std::vector<engine::Vector3> points;
    points.reserve(curve.size());
    for (const engine::Vector2& p : curve) points.emplace_back(p.x, p.y, 0.f);
    line->SetPositions(std::move(points));
}

}  // namespace Puzzle
