/*
 * Finds the smallest tried view that leaves enough table for the pieces, then cuts that table into
 * landing regions. Bars, margins and gaps are given in reference pixels and scaled with the view,
 * so each 3 percent step recomputes them all. View and tables are overwritten at each step, so the
 * last step tried is the one kept.
 */
#include "game/scenes/classic/ClassicLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;

float Area(const engine::Rect& r) {
    return r.width > 0 && r.height > 0 ? r.width * r.height : 0.f;
}

}  // namespace

ClassicLayout ClassicLayout::For(float bw, float bh, int pieces) {
    ClassicLayout layout;
    layout.board = {0, 0, bw, bh};
    const float needed = kAreaPerPiece * static_cast<float>(std::max(pieces, 1));
    // Widen the view until the table around the picture holds the pieces.
    float width = std::max(bw + 80.f, bh * 0.45f);
    for (int step = 0; step < 200; ++step, width *= 1.03f) {
        const float s = width / kReferenceWidth;  // board units per reference pixel
        const float height = kReferenceHeight * s;
        const float margin = 24.f * s, gap = 28.f * s;
        const float left = -(width - bw) / 2.f;
        // Board at the origin: the view's top is the bar's bottom edge plus the bar.
        const float top = bh + gap + kTopBar * s;
        const float bottom = top - height;
        const float tableBottom = bottom + kBottomBar * s;
        std::vector<engine::Rect> tables;
        // For a 1000 x 1000 board the first width is 1080, so s is 1: top 1248, bottom -672,
        // tableBottom -382. The table below is then 1032 x 354, and the sides are too narrow to
        // count.
        const engine::Rect below{left + margin, tableBottom, width - 2 * margin, -gap - tableBottom};
        if (below.height >= kPieceTexture) tables.push_back(below);
        const float sideWidth = (width - bw) / 2.f - margin - gap;
        if (sideWidth >= kPieceTexture) {
            tables.push_back({left + margin, 0, sideWidth, bh});
            tables.push_back({bw + gap, 0, sideWidth, bh});
        }
        float area = 0;
        for (const engine::Rect& r : tables) area += Area(r);
        layout.view = {left, bottom, width, height};
        layout.tables = std::move(tables);
        if (area >= needed && below.height >= kPieceTexture) break;
    }
    // Regions of about one size: a region picked at random then lands the pieces evenly.
    float smallest = 0;
    for (const engine::Rect& t : layout.tables)
        if (smallest == 0 || Area(t) < smallest) smallest = Area(t);
    for (const engine::Rect& t : layout.tables) {
        // A table 2.6 times the smallest one is cut into 3 strips along its longer side; the
        // smallest stays whole.
        const int n = smallest > 0 ? std::max(1, static_cast<int>(std::lround(Area(t) / smallest))) : 1;
        const bool across = t.width >= t.height;
        const float step = (across ? t.width : t.height) / static_cast<float>(n);
        for (int k = 0; k < n; ++k) {
            const engine::Rect strip =
                across ? engine::Rect{t.x + step * static_cast<float>(k), t.y, step, t.height}
                       : engine::Rect{t.x, t.y + step * static_cast<float>(k), t.width, step};
            // Regions hold lower left corners of pieces, so one piece's size comes off: a 300 x
            // 200 strip gives a 160 x 60 region.
            layout.regions.push_back({strip.x, strip.y, std::max(0.f, strip.width - kPieceTexture),
                                      std::max(0.f, strip.height - kPieceTexture)});
        }
    }
    return layout;
}
