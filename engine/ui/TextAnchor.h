#pragma once

namespace engine::ui {

// Where content sits inside a rectangle: a text's lines, a layout group's children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 (left), 0.5 (centre) or 1 (right).
constexpr float HorizontalFraction(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// 0 (bottom), 0.5 (middle) or 1 (top).
constexpr float VerticalFraction(TextAnchor a) {
    return 1.f - static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace engine::ui
