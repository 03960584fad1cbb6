#pragma once

#include <span>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "game/geometry/PieceMaskRasterizer.h"

// The look of the shading sprite, in pixels of a piece of a given edge length.
struct PieceShadingStyle {
    float bevelWidth = 0;         // how far in from the outline the rounded edge reaches
    float edgeSlope = 2.2f;       // steepness of the rounded edge at the outline
    float lightElevation = 0.7f;  // radians above the board; the light comes from the top left
    float highlight = 1.1f;       // white added per unit of extra light on the lit side
    float shade = 1.0f;           // black added per unit of missing light on the far side
    float cutLine = 0.3f;         // a thin dark line where the cardboard was cut
    float cutWidth = 1.2f;
    int shadowOffset = 0;  // the shadow falls this far right and down
    int shadowBlur = 0;    // box radius; three passes make it soft
    float shadowOpacity = 0.45f;

    static PieceShadingStyle For(int tileSize);
    // How far past the shape the shadow can reach, so sprites can leave room for it.
    int ShadowReach() const { return shadowOffset + 3 * shadowBlur; }
};

// The shading sprite of a piece: a bevel lit from the top left inside the shape and a soft drop
// shadow outside it, as straight-alpha RGBA meant to be drawn over the piece with ordinary alpha
// blending. Inside the shape it lightens and darkens the picture near the outline; outside it only
// darkens what lies under the piece's shadow.
class PieceShading {
public:
    // `mask` is the piece's coverage and `outline` the same shape in the mask's pixel coordinates.
    // The result has the mask's size, bottom row first.
    static std::vector<engine::Color32> Render(const CoverageMap& mask,
                                               std::span<const engine::Vector2> outline,
                                               const PieceShadingStyle& style);
};
