#pragma once

#include <vector>

#include "engine/core/Rect.h"

// Where things lie on the classic mode's table, in board units (the see-through picture's lower
// left corner is the origin): what the camera shows, for the portrait 1080 x 1920 layout with its
// top bar and the play button's strip kept clear; the areas beside and under the picture that
// pieces lie on; and the regions shuffled pieces land in (rectangles of piece positions, cut from
// the areas in strips of about the same size, so a region picked at random lands pieces evenly).
struct ClassicLayout {
    // Reference pixels kept clear at the top (the bar) and at the bottom (the play button).
    static constexpr float kTopBar = 220.f;
    static constexpr float kBottomBar = 290.f;
    // Room a shuffled piece should have to itself on the table, in board units squared.
    static constexpr float kAreaPerPiece = 140.f * 140.f * 0.9f;
    static constexpr float kPieceTexture = 140.f;

    engine::Rect view;
    engine::Rect board;
    std::vector<engine::Rect> tables;
    std::vector<engine::Rect> regions;

    // The layout for a see-through picture of `boardWidth` x `boardHeight` cut into `pieces`.
    static ClassicLayout For(float boardWidth, float boardHeight, int pieces);
};
