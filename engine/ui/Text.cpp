/*
 * Lays a label out in whole pixels and turns the result into textured quads. BuildDrawCommands
 * compares the current settings with those of the kept layout and calls Relayout only when they
 * differ; Relayout picks the font size, breaks the lines, aligns them and stores the visible runs
 * in drawn_. Textures are rendered later, when a run is first drawn, and colours are applied at
 * every draw, so a new tint or fade needs no new layout. The preferred sizes take a separate path
 * through MeasureAt, with caches of their own, and do not touch drawn_.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIVisibility.h"

namespace engine::ui {

namespace {

float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Half a pixel of slack: sizes are measured in whole pixels but the rectangle need not be.
constexpr float kFitSlack = 0.5f;

}  // namespace

FontFace Text::face() const {
    if (font == FontFace::Icons) return FontFace::Icons;
    // Italic has no face here: Italic alone draws as the plain face and BoldAndItalic as bold.
    if (font == FontFace::Bold || fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic)
        return FontFace::Bold;
    return FontFace::Regular;
}

float Text::pixelScale() const {
    // Every label asks every frame: walking up a few parents is much cheaper than searching
    // each one's components for a canvas.
    bool above = false;
    // The kept canvas is good only while it is still this object or one of its ancestors; after a
    // move to another canvas the climb misses it and the search runs again.
    if (const Canvas* c = canvas_.Get())
        for (const Transform* t = transform(); t && !above; t = t->parent()) above = t == c->transform();
    if (!above) canvas_ = canvas();
    const Canvas* c = canvas_.Get();
    float s = c ? c->scaleFactor() : 1.f;
    // Callers divide by this scale, so zero or a negative value becomes 1.
    return s > 0 ? s : 1.f;
}

TextLayoutSettings Text::LayoutSettings(int pixelSize, float maxWidth) const {
    TextLayoutSettings s;
    s.style = {face(), pixelSize};
    s.maxWidth = maxWidth;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    return s;
}

Text::Settings Text::CurrentSettings(float scale, const Rect& r) const {
    Settings s;
    s.text = text;
    s.face = face();
    s.fontSize = fontSize;
    s.scale = scale;
    s.x = r.x, s.y = r.y, s.width = r.width, s.height = r.height;
    s.lineSpacing = lineSpacing;
    s.rich = supportRichText;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.alignment = alignment;
    return s;
}

// The same test as comparing with CurrentSettings(), without copying the text every frame.
bool Text::LayoutIsCurrent(float scale, const Rect& r) const {
    // Must cover every field that CurrentSettings() fills in: a setting missing here could change
    // without causing a new layout. The text comes last, so the cheap tests can end the comparison
    // first.
    const Settings& s = drawn_.settings;
    return drawn_.valid && s.scale == scale && s.x == r.x && s.y == r.y && s.width == r.width &&
           s.height == r.height && s.fontSize == fontSize && s.face == face() &&
           s.lineSpacing == lineSpacing && s.rich == supportRichText &&
           s.wrap == (horizontalOverflow == HorizontalWrapMode::Wrap) &&
           s.truncate == (verticalOverflow == VerticalWrapMode::Truncate) &&
           s.bestFit == resizeTextForBestFit && s.minSize == resizeTextMinSize &&
           s.maxSize == resizeTextMaxSize && s.alignment == alignment && s.text == text;
}

// Clears drawn_ before copying `s`, so `s` must not refer to drawn_.settings. The layout is marked
// valid before the early returns, which keeps an empty or zero-sized label from being laid out
// again every frame.
void Text::Relayout(const Settings& s) {
    drawn_ = {};
    drawn_.settings = s;
    drawn_.valid = true;
    const float widthPx = s.width * s.scale, heightPx = s.height * s.scale;
    // Zero means "do not wrap" to TextLayout, so a rectangle without width wraps at one pixel
    // instead.
    const float wrapAt = s.wrap ? std::max(widthPx, 1.f) : 0.f;
    auto pixelSize = [&](int size) { return static_cast<int>(std::lround(size * s.scale)); };

    int size = s.fontSize;
    if (s.bestFit && s.maxSize >= s.minSize && s.minSize > 0) {
        // The largest size that fits: fitting only gets harder as the size grows.
        auto fits = [&](int candidate) {
            TextLayoutResult r = TextLayout::Layout(s.text, LayoutSettings(pixelSize(candidate), wrapAt));
            return r.width <= widthPx + kFitSlack && r.height <= heightPx + kFitSlack;
        };
        int lo = s.minSize, hi = s.maxSize;
        // When even the smallest size is too big it is used all the same, and the vertical
        // overflow mode deals with the excess.
        if (!fits(lo)) {
            hi = lo;
        } else {
            while (lo < hi) {
                // Rounds up so that the range shrinks when `mid` fits: with lo 10 and hi 11, mid
                // is 11, whereas rounding down would give 10 again and never end. From 10 to 40
                // the first try is 25, then 33 if that fits or 17 if not.
                int mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
        }
        size = lo;
    }
    drawn_.fontSize = size;
    if (size <= 0 || s.text.empty()) return;
    const TextStyle base{s.face, pixelSize(size)};
    if (base.pixelSize <= 0) return;
    drawn_.layout = TextLayout::Layout(s.text, LayoutSettings(base.pixelSize, wrapAt));
    const TextLayoutResult& layout = drawn_.layout;

    size_t visible = layout.lines.size();
    if (s.truncate)
        while (visible > 1 && layout.HeightOf(visible) > heightPx + kFitSlack) --visible;
    drawn_.visibleLines = visible;

    const float hFraction = HorizontalFraction(s.alignment), vFraction = VerticalFraction(s.alignment);
    // Pixels from the top edge down to the first line. For a height of 100 and text 40 high this
    // is 0 for upper, 30 for middle and 60 for lower; text taller than the rectangle gives a
    // negative value unless it is aligned to the top.
    const float top = (heightPx - layout.HeightOf(visible)) * (1.f - vFraction);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < visible; ++i) {
        const TextLine& line = layout.lines[i];
        const float left = (widthPx - line.width) * hFraction;
        const float y = top + layout.lineHeight * static_cast<float>(i);
        for (const TextRun& run : line.runs) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;  // nothing to see
            Placed p;
            p.style = base;
            // Must match the face TextLayout measured the run with, or the glyphs would not fill
            // the width reserved for them.
            if (run.bold && p.style.face == FontFace::Regular) p.style.face = FontFace::Bold;
            p.offset = {std::round(left + run.x), std::round(y)};
            // Serves the ink bounds; the quads take their size from the texture.
            p.size = {run.width, layout.lineSkip};
            p.text = run.text;
            p.color = run.color;
            x0 = std::min(x0, p.offset.x), x1 = std::max(x1, p.offset.x + p.size.x);
            y0 = std::min(y0, p.offset.y), y1 = std::max(y1, p.offset.y + p.size.y);
            drawn_.runs.push_back(std::move(p));
        }
    }
    // Converts to local units and flips y: offsets count down from the top, while the rectangle's
    // y is its bottom. With scale 2, height 50 and y1 40, the ink's bottom lies 30 above s.y.
    // Without runs the bounds still hold their huge start values, so the ink stays empty.
    if (!drawn_.runs.empty())
        drawn_.ink = {s.x + x0 / s.scale, s.y + s.height - y1 / s.scale, (x1 - x0) / s.scale,
                      (y1 - y0) / s.scale};
}

void Text::BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color base = DrawColor(context);
    if (base.a <= 0) return;
    const float pixels = pixelScale();
    const Rect rect = rt->rect();
    if (!LayoutIsCurrent(pixels, rect)) Relayout(CurrentSettings(pixels, rect));
    const Settings& s = drawn_.settings;
    if (drawn_.runs.empty()) return;

    const Affine2D toDevice = context.worldToDevice * transform()->localToWorld();
    // Comes before any rasterizing, so a label out of view makes no textures.
    if (!IsVisibleInDevice(TransformRect(toDevice, drawn_.ink), context)) return;

    const bool grey = material && material->shader() == ShaderKind::Grey;
    Color tintOnly = tint;
    if (material) tintOnly = tintOnly * material->color;
    // For runs coloured by a tag: the tag replaces the label's red, green and blue but not its
    // fading. A tag alpha of 0.5 in a label of alpha 0.5, with the other factors at 1, draws at
    // 0.25.
    const float fade = color.a * tintOnly.a * context.alpha;
    if (grey) {
        float l = Luminance(base);
        base = {l, l, l, base.a};
    }

    // Drawn pixel for pixel when the graphic's own units are the canvas's (no extra scale or
    // turn): snap each run to whole device pixels so the glyphs stay sharp.
    const float scale = s.scale;
    // Device y runs downwards and local y upwards, hence the minus sign on `d`.
    const bool pixelAligned = std::fabs(toDevice.b) < 1e-4f && std::fabs(toDevice.c) < 1e-4f &&
                              std::fabs(toDevice.a - scale) < 1e-3f * scale &&
                              std::fabs(-toDevice.d - scale) < 1e-3f * scale;
    const Vector2 topLeft{s.x, s.y + s.height};

    DrawCommand proto = QuadFor(context, {}, nullptr, {0, 0, 1, 1});
    for (Placed& p : drawn_.runs) {
        // The flag is kept apart from the texture so that a run for which the rasterizer returned
        // nothing is not tried again until the next layout.
        if (!p.rendered) {
            p.texture = TextRasterizer::Render(p.style, p.text);
            p.rendered = true;
        }
        if (!p.texture) continue;
        const float w = static_cast<float>(p.texture->width()), h = static_cast<float>(p.texture->height());
        DrawCommand cmd = proto;
        cmd.texture = p.texture.get();
        if (p.color) {
            Color c = *p.color * Color{tintOnly.r, tintOnly.g, tintOnly.b, 1.f};
            // Tagged runs do not use `base`, so they need their own conversion to grey.
            if (grey) {
                float l = Luminance(c);
                c = {l, l, l, c.a};
            }
            c.a *= fade;
            cmd.color = c;
        } else {
            cmd.color = base;
        }
        const Vector2 local{topLeft.x + p.offset.x / scale, topLeft.y - p.offset.y / scale};
        if (pixelAligned) {
            Vector2 d = toDevice.Apply(local);
            d = {std::round(d.x), std::round(d.y)};
            cmd.corners = {d, Vector2{d.x + w, d.y}, Vector2{d.x + w, d.y + h}, Vector2{d.x, d.y + h}};
        } else {
            // Texture pixels go back to local units here, because toDevice applies the scale again
            // together with any turn.
            const float lw = w / scale, lh = h / scale;
            cmd.corners = {toDevice.Apply(local), toDevice.Apply({local.x + lw, local.y}),
                           toDevice.Apply({local.x + lw, local.y - lh}),
                           toDevice.Apply({local.x, local.y - lh})};
        }
        out.push_back(cmd);
    }
}

Vector2 Text::MeasureAt(Measured& cache, float maxWidth) const {
    const float scale = pixelScale();
    // The width limit and the font size are in pixels, as in Relayout, and the result is divided
    // by the scale to give canvas units. Empty text or a size that rounds to zero measures as
    // zero.
    MeasureKey key{text,     face(),      static_cast<int>(std::lround(fontSize * scale)),
                   maxWidth, lineSpacing, supportRichText};
    if (!cache.valid || !(cache.key == key)) {
        cache.key = key;
        cache.valid = true;
        cache.size = {};
        if (key.pixelSize > 0 && !text.empty()) {
            TextLayoutResult r = TextLayout::Layout(text, LayoutSettings(key.pixelSize, maxWidth));
            cache.size = {r.width / scale, r.height / scale};
        }
    }
    return cache.size;
}

float Text::preferredWidth() const {
    // Kept in a separate cache from the wrapped measure: the two use different width limits, and
    // sharing one would make alternating calls throw out each other's result.
    return MeasureAt(preferredWide_, 0.f).x;
}

float Text::preferredHeight() const {
    float wrapAt = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
        RectTransform* rt = rectTransform();
        wrapAt = std::max(1.f, (rt ? rt->rect().width : 0.f) * pixelScale());
    }
    return MeasureAt(preferredWrapped_, wrapAt).y;
}

}  // namespace engine::ui
