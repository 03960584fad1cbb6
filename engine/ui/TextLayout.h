#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/TextRasterizer.h"

namespace engine::ui {

// A stretch of text with one look, as rich-text tags divide it.
struct TextSpan {
    std::string text;
    std::optional<Color> color;  // none: the graphic's own colour
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};

// A piece of one line drawn as one texture.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    float x = 0;      // from the line's left edge, in pixels
    float width = 0;  // in pixels
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;  // in pixels
};

struct TextLayoutSettings {
    TextStyle style;     // face and pixel size of text without tags
    float maxWidth = 0;  // lines wider than this wrap (pixels); zero or less: no wrapping
    float lineSpacing = 1.f;
    bool richText = true;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;       // of the widest line, in pixels
    float lineHeight = 0;  // from the top of one line to the top of the next
    float lineSkip = 0;    // the font's own line height
    float height = 0;      // of all the lines
    // Height of the first `count` lines.
    float HeightOf(size_t count) const {
        return count == 0 ? 0.f : lineSkip + lineHeight * static_cast<float>(count - 1);
    }
};

// Breaks text into lines of runs for drawing: rich-text tags, "\n", and word wrapping at spaces
// (a word longer than a whole line is broken between characters). Sizes come from the
// TextRasterizer, whose cache keeps repeated measuring cheap.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA> (also #RGB, #RGBA and a few colour names) closed by
// </color>, nestable; <b>…</b>; <i>…</i> is accepted and drawn upright (there is no italic face).
// Anything else, and a closing tag with nothing open, is plain text.
class TextLayout {
public:
    static std::vector<TextSpan> Parse(std::string_view text, bool richText);
    static TextLayoutResult Layout(std::string_view text, const TextLayoutSettings& settings);
    // A colour written as in a tag ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA", "red", ...).
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui
