#pragma once

// The game's look beside its portrait screens in a landscape or square window: the screens keep
// their 9:16 column (engine::ScreenViewport) and the skin's background gradient, a shade darker,
// fills the rest, so the column reads as the game's screen and the sides as its surround.
class WindowSides {
public:
    // Width over height of the screens' column: the shape the layouts are made for.
    static constexpr float kAspect = 9.f / 16.f;
    // How much of the gradient's light the sides keep.
    static constexpr float kShade = 0.72f;

    // Gives the viewport its shape and side fill; call once the skin can be built.
    static void Apply();
};
