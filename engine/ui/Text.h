#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// A label: lines of text laid out in its rectangle. Sizes are canvas units; the text is
// rasterized at the canvas's scale (round(fontSize × scale) pixels) and drawn pixel for pixel,
// so it stays crisp on any screen. Each line is one quad per run of one colour; line textures
// come from the TextRasterizer's cache and the layout is kept until something it depends on
// changes, so an unchanged label costs only its quads.
class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    FontFace font = FontFace::Regular;  // Icons for Font Awesome glyphs
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    float lineSpacing = 1.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate drops the lines that do not fit the rectangle's height (the first line always
    // shows: a label a little too small for its font should not vanish).
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Picks the largest size in [min, max] at which the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The face that draws text without tags.
    FontFace face() const;
    // Screen pixels per canvas unit that the text is rasterized for.
    float pixelScale() const;
    // The font size of the last drawing (the best fit's choice when it is on).
    int drawnFontSize() const { return drawn_.fontSize; }
    // The lines of the last drawing, in pixels, before truncation.
    const TextLayoutResult& drawnLayout() const { return drawn_.layout; }
    // How many lines the last drawing showed.
    int drawnLineCount() const { return static_cast<int>(drawn_.visibleLines); }

    void BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) override;

    // Layout: the width of the text on one line per paragraph, and the height of the text
    // wrapped at the current width; in canvas units, at fontSize.
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    struct Settings {
        std::string text;
        FontFace face = FontFace::Regular;
        int fontSize = 0;
        float scale = 0, width = 0, height = 0, x = 0, y = 0, lineSpacing = 0;
        bool rich = false, wrap = false, truncate = false, bestFit = false;
        int minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };
    struct Placed {
        Vector2 offset;  // pixels from the rectangle's top-left corner to the run's
        Vector2 size;    // pixels
        std::string text;
        TextStyle style;
        std::optional<Color> color;
        std::shared_ptr<Texture2D> texture;  // drawn on first sight
        bool rendered = false;
    };
    struct Drawn {
        Settings settings;
        bool valid = false;
        int fontSize = 0;
        TextLayoutResult layout;
        size_t visibleLines = 0;
        std::vector<Placed> runs;
        Rect ink;  // local units
    };
    struct MeasureKey {
        std::string text;
        FontFace face = FontFace::Regular;
        int pixelSize = 0;
        float maxWidth = 0, lineSpacing = 0;
        bool rich = false;
        bool operator==(const MeasureKey&) const = default;
    };
    struct Measured {
        MeasureKey key;
        bool valid = false;
        Vector2 size;  // canvas units
    };

    Settings CurrentSettings(float scale, const Rect& rect) const;
    bool LayoutIsCurrent(float scale, const Rect& rect) const;
    void Relayout(const Settings& s);
    TextLayoutSettings LayoutSettings(int pixelSize, float maxWidth) const;
    Vector2 MeasureAt(Measured& cache, float maxWidth) const;

    Drawn drawn_;
    // The canvas found last time, kept while it is still above this text.
    mutable Ref<Canvas> canvas_;
    mutable Measured preferredWide_, preferredWrapped_;
};

}  // namespace engine::ui
