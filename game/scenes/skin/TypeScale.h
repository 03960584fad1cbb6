#pragma once

#include "engine/render/TextRasterizer.h"

// Font sizes in pixels of the 1080 x 1920 reference layout (the canvas scaler maps them to the
// screen), each with its face. Text everywhere picks one of these instead of a size of its own.
namespace TypeScale {

// Big numbers and the completion banner.
inline constexpr engine::TextStyle display{engine::FontFace::Bold, 120};
// Screen and popup titles.
inline constexpr engine::TextStyle title{engine::FontFace::Bold, 84};
// Section headers, tab labels.
inline constexpr engine::TextStyle heading{engine::FontFace::Bold, 64};
inline constexpr engine::TextStyle body{engine::FontFace::Regular, 46};
// Counters on tiles, small print.
inline constexpr engine::TextStyle caption{engine::FontFace::Regular, 36};
// Labels on buttons and badges.
inline constexpr engine::TextStyle button{engine::FontFace::Bold, 54};
inline constexpr engine::TextStyle badge{engine::FontFace::Bold, 30};

// Font Awesome glyphs: in round icon buttons, in bars and beside text.
inline constexpr engine::TextStyle iconLarge{engine::FontFace::Icons, 88};
inline constexpr engine::TextStyle icon{engine::FontFace::Icons, 64};
inline constexpr engine::TextStyle iconSmall{engine::FontFace::Icons, 44};

}  // namespace TypeScale
