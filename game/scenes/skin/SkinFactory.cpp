#include "game/scenes/skin/SkinFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/SkinCanvas.h"
#include "game/scenes/skin/SkinShapes.h"

namespace {

using engine::Color;
using engine::Vector2;
using namespace SkinShapes;

Color Gray(float v, float a = 1.f) {
    return {v, v, v, a};
}
constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

constexpr Color kShadow = WithAlpha(Palette::shadow, 1.f);

// Everything: for backgrounds and blobs whose look is all in the paint.
struct Everywhere {
    float operator()(Vector2) const { return -1e9f; }
};

// Bottom colour at y0, top colour at y1.
struct VerticalGradient {
    float y0, y1;
    Color bottom, top;
    Color operator()(Vector2 p) const {
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f);
        return Mix(bottom, top, t);
    }
};

// `from` at `origin`, `to` one `span` along the unit direction.
struct LinearGradient {
    Vector2 origin, direction;
    float span;
    Color from, to;
    Color operator()(Vector2 p) const {
        const float t = std::clamp(Vector2::Dot(p - origin, direction) / span, 0.f, 1.f);
        return Mix(from, to, t);
    }
};

// One soft shadow under a shape: blur (standard deviation), how far it drops, how dark.
struct Drop {
    float blur, dy, alpha;
};

template <class Shape>
void DropShadows(SkinCanvas& canvas, const Shape& shape, std::initializer_list<Drop> drops) {
    for (const Drop& d : drops)
        canvas.Shadow(Move(shape, Vector2{0, -d.dy}), d.blur, WithAlpha(kShadow, d.alpha));
}

// Two columns match when every pixel matches.
bool SameColumn(const engine::Texture2D& t, int a, int b) {
    for (int y = 0; y < t.height(); ++y)
        if (!(t.GetPixel32(a, y) == t.GetPixel32(b, y))) return false;
    return true;
}

// Two rows match when their outline is the same (equal alpha everywhere) and no pixel changes
// between them by more than the middle of the row does: a vertical gradient may run through a
// stretched middle, a curve (the lip under a button's face, a corner) may not.
bool SameRowShape(const engine::Texture2D& t, int a, int b, int centreX) {
    auto delta = [&](int x, int channel) {
        const engine::Color32 p = t.GetPixel32(x, a), q = t.GetPixel32(x, b);
        const uint8_t pv[] = {p.r, p.g, p.b}, qv[] = {q.r, q.g, q.b};
        return std::abs(pv[channel] - qv[channel]);
    };
    for (int x = 0; x < t.width(); ++x) {
        if (t.GetPixel32(x, a).a != t.GetPixel32(x, b).a) return false;
        if (t.GetPixel32(x, a).a == 0) continue;
        for (int ch = 0; ch < 3; ++ch)
            if (delta(x, ch) > delta(centreX, ch) + 3) return false;
    }
    return true;
}

// The nine-slice border of a drawn texture, read from its pixels so it always matches the
// drawing: the run of interchangeable columns (rows) around the body's centre is the
// stretchable middle, keeping one matching column (row) on each side for the bilinear filter.
// A shape with no straight part (a pill's ends) keeps one line.
engine::SpriteBorder SliceBorder(const engine::Texture2D& t, Vector2 centre, bool sliceX, bool sliceY) {
    engine::SpriteBorder b;
    if (sliceX) {
        const int mid = std::clamp(static_cast<int>(centre.x), 0, t.width() - 1);
        int lo = mid, hi = mid;
        while (lo > 0 && SameColumn(t, lo - 1, mid)) --lo;
        while (hi < t.width() - 1 && SameColumn(t, hi + 1, mid)) ++hi;
        if (hi - lo >= 2) {
            b.left = static_cast<float>(lo + 1), b.right = static_cast<float>(t.width() - hi);
        } else {
            b.left = static_cast<float>(mid), b.right = static_cast<float>(t.width() - mid - 1);
        }
    }
    if (sliceY) {
        const int mid = std::clamp(static_cast<int>(centre.y), 0, t.height() - 1);
        const int cx = std::clamp(static_cast<int>(centre.x), 0, t.width() - 1);
        int lo = mid, hi = mid;
        while (lo > 0 && SameRowShape(t, lo - 1, mid, cx)) --lo;
        while (hi < t.height() - 1 && SameRowShape(t, hi + 1, mid, cx)) ++hi;
        if (hi - lo >= 2) {
            b.bottom = static_cast<float>(lo + 1), b.top = static_cast<float>(t.height() - hi);
        } else {
            b.bottom = static_cast<float>(mid), b.top = static_cast<float>(t.height() - mid - 1);
        }
    }
    return b;
}

SkinInsets PaddingAround(const SkinCanvas& canvas, const RoundRect& body) {
    return {body.x, body.y, static_cast<float>(canvas.width()) - body.x - body.w,
            static_cast<float>(canvas.height()) - body.y - body.h};
}

SkinSprite Finish(const SkinCanvas& canvas, const std::string& name, Color fringe, SkinInsets padding,
                  const Vector2* sliceCentre = nullptr, bool sliceY = true) {
    auto texture = canvas.ToTexture(name, fringe);
    auto sprite = engine::Sprite::Create(
        texture, engine::Rect{0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())},
        {0.5f, 0.5f}, Skin::kPixelsPerUnit, engine::SpriteMeshType::FullRect);
    sprite->name = name;
    if (sliceCentre) sprite->border = SliceBorder(*texture, *sliceCentre, true, sliceY);
    return {sprite, padding};
}

// --- Flat helpers -------------------------------------------------------------------------

SkinSprite WhitePixel() {
    SkinCanvas canvas(1, 1);
    canvas.Fill(Everywhere{}, Color::white());
    return Finish(canvas, "white", Color::white(), {});
}

SkinSprite GradientBackground() {
    SkinCanvas canvas(4, 256);
    // Eased so the middle of the screen, where the content is, changes slowly.
    canvas.Fill(Everywhere{}, [](Vector2 p) {
        const float t = p.y / 256.f;
        const float s = t * t * (3 - 2 * t) * 0.6f + t * 0.4f;
        return Mix(Palette::backgroundBottom, Palette::backgroundTop, s);
    });
    return Finish(canvas, "gradient_bg", Palette::backgroundBottom, {});
}

// --- Panels -------------------------------------------------------------------------------

// A white rounded rectangle on a faint vertical gradient, lifted by soft drop shadows.
SkinSprite RaisedCard(const char* name, int side, const RoundRect& body, std::initializer_list<Drop> shadows,
                      Color top) {
    SkinCanvas canvas(side, side);
    DropShadows(canvas, body, shadows);
    canvas.Fill(body, VerticalGradient{body.y, body.y + body.h, top, Color::white()});
    const Vector2 centre{body.x + body.w / 2, body.centreY()};
    return Finish(canvas, name, kShadow, PaddingAround(canvas, body), &centre);
}

SkinSprite Panel() {
    return RaisedCard("panel", 256, {28, 40, 200, 196, 60}, {{16, 12, 0.24f}, {3, 2, 0.10f}}, Palette::Hex(0xF3F5FC));
}

SkinSprite Card() {
    return RaisedCard("card", 128, {12, 18, 104, 100, 32}, {{7, 6, 0.18f}, {1.5f, 1.5f, 0.10f}}, Palette::Hex(0xF7F8FD));
}

SkinSprite CardMask() {
    SkinCanvas canvas(96, 96);
    const RoundRect body{0, 0, 96, 96, 32};
    canvas.Fill(body, Color::white());
    const Vector2 centre{48, 48};
    return Finish(canvas, "card_mask", Color::white(), {}, &centre);
}

// --- Buttons ------------------------------------------------------------------------------

// White so the image colour tints it: the face runs from light to a little darker, the lip
// below is darker still (it tints to a deeper shade of the same colour), and a thin bright rim
// catches the light along the top.
template <class Face, class Base>
void PaintButton(SkinCanvas& canvas, const Face& face, const Base& base, float faceBottom, float faceTop) {
    DropShadows(canvas, base, {{6, 6, 0.28f}, {1.5f, 2, 0.16f}});
    canvas.Fill(base, Gray(0.70f));
    canvas.Fill(face, VerticalGradient{faceBottom, faceTop, Gray(0.88f), Gray(0.97f)});
    // Gloss over the upper half, fading downwards.
    canvas.Fill(face, [=](Vector2 p) {
        const float t =
            std::clamp((p.y - (faceBottom + faceTop) * 0.5f) / (faceTop - faceBottom) * 2, 0.f, 1.f);
        return WithAlpha(Color::white(), 0.55f * t * t);
    });
    canvas.Fill(Subtract(Grow(face, -2.f), Move(Grow(face, -2.f), Vector2{0, -3.5f})), Gray(1.f, 0.9f));
}

SkinSprite Button() {
    SkinCanvas canvas(160, 168);
    constexpr float kLip = 9;
    const RoundRect base{14, 22, 132, 136, 36};
    const RoundRect face{base.x, base.y + kLip, base.w, base.h - kLip, base.r};
    PaintButton(canvas, face, base, face.y, face.y + face.h);
    const Vector2 centre{base.x + base.w / 2, face.centreY()};
    return Finish(canvas, "button", kShadow, PaddingAround(canvas, base), &centre);
}

SkinSprite ButtonPill() {
    SkinCanvas canvas(188, 160);
    constexpr float kLip = 9;
    const RoundRect base{14, 22, 160, 128, (128 - kLip) / 2};
    const RoundRect face{base.x, base.y + kLip, base.w, base.h - kLip, base.r};
    PaintButton(canvas, face, base, face.y, face.y + face.h);
    const Vector2 centre{base.x + base.w / 2, face.centreY()};
    return Finish(canvas, "button_pill", kShadow, PaddingAround(canvas, base), &centre);
}

SkinSprite ButtonRound() {
    SkinCanvas canvas(140, 152);
    constexpr float kLip = 8, kR = 56;
    const Circle face{{70, 22 + kLip + kR}, kR};
    const Circle lower{{70, 22 + kR}, kR};
    const auto base = Union(face, lower);
    PaintButton(canvas, face, base, face.c.y - kR, face.c.y + kR);
    return Finish(canvas, "button_round", kShadow, {14, 22, 14, 10});
}

// --- Plain shapes -------------------------------------------------------------------------

SkinSprite Pill() {
    SkinCanvas canvas(132, 68);
    const RoundRect body{2, 2, 128, 64, 30};
    canvas.Fill(body, Color::white());
    const Vector2 centre{66, 34};
    return Finish(canvas, "pill", Color::white(), PaddingAround(canvas, body), &centre);
}

SkinSprite Knob() {
    SkinCanvas canvas(88, 88);
    const Circle disc{{44, 46}, 34};
    DropShadows(canvas, disc, {{4, 3, 0.30f}, {1.2f, 1, 0.15f}});
    canvas.Fill(disc, VerticalGradient{12, 80, Palette::Hex(0xEDF0F7), Color::white()});
    return Finish(canvas, "knob", kShadow, {10, 12, 10, 8});
}

SkinSprite ShadowBlob() {
    SkinCanvas canvas(128, 128);
    canvas.Fill(Everywhere{}, [](Vector2 p) {
        const float r = Length(p.x - 64, p.y - 64) / 64.f;
        const float w = std::clamp((1.f - r) / 0.35f, 0.f, 1.f);
        const float gauss = std::exp(-r * r / (2 * 0.38f * 0.38f));
        return WithAlpha(kShadow, 0.5f * gauss * w * w * (3 - 2 * w));
    });
    return Finish(canvas, "shadow", kShadow, {});
}

// --- Progress bar -------------------------------------------------------------------------

SkinSprite ProgressTrack() {
    SkinCanvas canvas(132, 52);
    const RoundRect body{2, 2, 128, 48, 22};
    canvas.Fill(body, Color::white());
    canvas.InnerShadow(body, 3.f, Vector2{0, -3}, WithAlpha(kShadow, 0.30f));
    const Vector2 centre{66, body.centreY()};
    return Finish(canvas, "progress_track", Color::white(), PaddingAround(canvas, body), &centre);
}

// Sized to sit inside the track with 6 pixels of track showing all round.
SkinSprite ProgressFill() {
    SkinCanvas canvas(132, 40);
    const RoundRect body{2, 2, 128, 36, 17};
    canvas.Fill(body, VerticalGradient{body.y, body.y + body.h, Gray(0.80f), Color::white()});
    const RoundRect gloss{body.x + 10, body.centreY() + 2, body.w - 20, body.h / 2 - 5, 6};
    canvas.Fill(gloss, VerticalGradient{gloss.y, gloss.y + gloss.h, Gray(1.f, 0.1f), Gray(1.f, 0.55f)});
    const Vector2 centre{66, body.centreY()};
    return Finish(canvas, "progress_fill", Color::white(), PaddingAround(canvas, body), &centre);
}

// --- Badges -------------------------------------------------------------------------------

// Room a badge keeps for its shadow, by diameter.
float BadgeMargin(int diameter) {
    return std::max(3.f, std::round(diameter * 0.09f));
}

struct BadgeFrame {
    SkinCanvas canvas;
    Vector2 centre;
    float radius;  // of the coloured disc inside the white outline
    float unit;    // the disc radius, the measure of the drawing on it
};

// A white-rimmed disc in `color` (lighter at the top) with a soft shadow.
BadgeFrame Badge(int diameter, Color color) {
    const float m = BadgeMargin(diameter);
    const int size = diameter + static_cast<int>(2 * m);
    BadgeFrame f{SkinCanvas(size, size), {size / 2.f, size / 2.f + m * 0.25f}, 0, 0};
    const float outer = diameter / 2.f;
    const float outline = std::max(2.f, diameter * 0.055f);
    const Circle rim{f.centre, outer};
    DropShadows(f.canvas, rim, {{std::max(1.5f, diameter * 0.035f), std::max(1.f, diameter * 0.03f), 0.32f}});
    f.canvas.Fill(rim, Color::white());
    f.radius = outer - outline;
    f.unit = f.radius;
    const Circle disc{f.centre, f.radius};
    const Color top = Mix(color, Color::white(), 0.18f), bottom = Mix(color, Color::black(), 0.12f);
    f.canvas.Fill(disc, VerticalGradient{f.centre.y - f.radius, f.centre.y + f.radius, bottom, top});
    return f;
}

SkinSprite BadgeSprite(BadgeFrame& f, const std::string& name, int diameter) {
    const float m = BadgeMargin(diameter);
    return Finish(f.canvas, name, kShadow, {m, m - m * 0.25f, m, m + m * 0.25f});
}

// --- The "NEW" ribbon ----------------------------------------------------------------------

// The word as round-capped strokes, letter height 1, starting at x = 0 on the baseline: a
// friendly rounded bold that needs no font.
Strokes NewWord(Vector2 origin, float height, float stroke, float* widthOut) {
    constexpr float kN = 0.72f, kE = 0.56f, kW = 1.0f, kGap = 0.30f;
    Strokes s;
    s.width = stroke;
    auto seg = [&](float x0, float y0, float x1, float y1) {
        s.segments.push_back({{origin.x + x0 * height, origin.y + y0 * height},
                              {origin.x + x1 * height, origin.y + y1 * height}});
    };
    float x = 0;
    seg(x, 0, x, 1), seg(x, 1, x + kN, 0), seg(x + kN, 0, x + kN, 1);
    x += kN + kGap;
    seg(x, 0, x, 1), seg(x, 1, x + kE, 1), seg(x, 0.5f, x + kE * 0.85f, 0.5f), seg(x, 0, x + kE, 0);
    x += kE + kGap;
    seg(x, 1, x + kW * 0.25f, 0), seg(x + kW * 0.25f, 0, x + kW * 0.5f, 0.7f);
    seg(x + kW * 0.5f, 0.7f, x + kW * 0.75f, 0), seg(x + kW * 0.75f, 0, x + kW, 1);
    x += kW;
    if (widthOut) *widthOut = x * height;
    return s;
}

}  // namespace

// --- Public pieces ------------------------------------------------------------------------

SkinSprite SkinFactory::Circle(int diameter) {
    SkinCanvas canvas(diameter, diameter);
    const float r = diameter / 2.f;
    canvas.Fill(SkinShapes::Circle{{r, r}, r - 0.5f}, Color::white());
    return Finish(canvas, "circle", Color::white(), {});
}

SkinSprite SkinFactory::Ring(int diameter, float width) {
    SkinCanvas canvas(diameter, diameter);
    const float r = diameter / 2.f;
    canvas.Fill(SkinShapes::Ring{{r, r}, r - 0.5f - width / 2, width}, Color::white());
    return Finish(canvas, "ring", Color::white(), {});
}

SkinSprite SkinFactory::Coin(int diameter) {
    const int size = diameter + 2;
    SkinCanvas canvas(size, size);
    const Vector2 c{size / 2.f, size / 2.f};
    const float R = diameter / 2.f;
    const float edge = std::max(1.2f, R * 0.05f);
    const Vector2 light{-0.7071f, 0.7071f};  // from the upper left

    // Dark outline, so the coin holds its own on white panels.
    canvas.Fill(SkinShapes::Circle{c, R}, Palette::Hex(0xB5650A));
    // Rim: lit from the upper left.
    const SkinShapes::Circle rim{c, R - edge};
    canvas.Fill(rim, LinearGradient{c + light * R, light * -1.f, 2 * R, Palette::Hex(0xFFE483),
                                    Palette::Hex(0xE58F12)});
    // Bright rim line along the lit side.
    canvas.Fill(Subtract(rim, Move(rim, Vector2{R * 0.05f, -R * 0.05f})), Gray(1.f, 0.55f));
    // Recessed face: shading reversed, with a darker lip where the rim casts onto it.
    const float inner = R * 0.74f;
    const SkinShapes::Circle face{c, inner};
    canvas.Fill(SkinShapes::Circle{c, inner + std::max(0.8f, R * 0.035f)}, Palette::Hex(0xD58410));
    canvas.Fill(face, LinearGradient{c + light * inner, light * -1.f, 2 * inner, Palette::Hex(0xF2A01A),
                                     Palette::Hex(0xFFD54C)});
    canvas.InnerShadow(face, std::max(0.8f, R * 0.05f), light * (R * 0.05f), Palette::Hex(0xB86A08, 0.55f));
    // Embossed star.
    const float starR = R * 0.47f;
    const auto star = Star(c + Vector2{0, -R * 0.02f}, starR, starR * 0.48f, std::max(0.6f, R * 0.035f));
    canvas.Fill(Move(star, Vector2{R * 0.035f, -R * 0.045f}), Palette::Hex(0xC27508, 0.75f));
    canvas.Fill(star,
                VerticalGradient{c.y - starR, c.y + starR, Palette::Hex(0xFFD35C), Palette::Hex(0xFFF7D6)});
    // A glint on the rim.
    const Vector2 g = c + Vector2{-R * 0.58f, R * 0.58f};
    canvas.Fill(SkinShapes::Circle{g, std::max(0.8f, R * 0.09f)}, Gray(1.f, 0.85f));
    canvas.Fill(SkinShapes::Strokes{{{g + Vector2{-R * 0.16f, 0}, g + Vector2{R * 0.16f, 0}},
                                     {g + Vector2{0, -R * 0.16f}, g + Vector2{0, R * 0.16f}}},
                                    std::max(0.7f, R * 0.035f)},
                Gray(1.f, 0.7f));
    return Finish(canvas, "coin", Palette::Hex(0xB5650A), {1, 1, 1, 1});
}

SkinSprite SkinFactory::TickBadge(int diameter) {
    BadgeFrame f = Badge(diameter, Palette::success);
    const float u = f.unit;
    const Vector2 c = f.centre + Vector2{-u * 0.02f, u * 0.02f};
    SkinShapes::Strokes tick{{{c + Vector2{-0.40f * u, 0.02f * u}, c + Vector2{-0.12f * u, -0.27f * u}},
                              {c + Vector2{-0.12f * u, -0.27f * u}, c + Vector2{0.42f * u, 0.30f * u}}},
                             std::max(2.f, 0.21f * u)};
    f.canvas.Fill(Move(tick, Vector2{0, -std::max(0.8f, u * 0.06f)}),
                  Mix(Palette::success, Color::black(), 0.35f));
    f.canvas.Fill(tick, Color::white());
    return BadgeSprite(f, "badge_tick", diameter);
}

SkinSprite SkinFactory::LockBadge(int diameter) {
    BadgeFrame f = Badge(diameter, Palette::lockGrey);
    // A little larger than the tick: the padlock has finer parts and must read on small tiles.
    const float u = f.unit * 1.12f;
    const Vector2 c = f.centre + Vector2{0, -0.02f * u};
    const RoundRect body{c.x - 0.42f * u, c.y - 0.48f * u, 0.84f * u, 0.62f * u, 0.13f * u};
    const float shackleR = 0.24f, shackleY = 0.20f, stroke = std::max(1.6f, 0.15f * u);
    const Vector2 arc = c + Vector2{0, shackleY * u};
    const auto shackle = Union(
        Intersect(SkinShapes::Ring{arc, shackleR * u, stroke}, HalfPlane{arc, {0, 1}}),
        SkinShapes::Strokes{{{arc + Vector2{-shackleR * u, 0}, arc + Vector2{-shackleR * u, -0.12f * u}},
                             {arc + Vector2{shackleR * u, 0}, arc + Vector2{shackleR * u, -0.12f * u}}},
                            stroke});
    const auto padlock = Union(body, shackle);
    const Color shade = Mix(Palette::lockGrey, Color::black(), 0.35f);
    f.canvas.Fill(Move(padlock, Vector2{0, -std::max(0.8f, u * 0.06f)}), WithAlpha(shade, 0.8f));
    f.canvas.Fill(padlock, Color::white());
    // Keyhole in the disc's own grey, so it reads as a hole.
    const Vector2 key = c + Vector2{0, -0.15f * u};
    const auto keyhole =
        Union(SkinShapes::Circle{key, std::max(1.f, 0.085f * u)},
              SkinShapes::Strokes{{{key, key + Vector2{0, -0.16f * u}}}, std::max(1.f, 0.07f * u)});
    f.canvas.Fill(keyhole, Mix(Palette::lockGrey, Color::black(), 0.1f));
    return BadgeSprite(f, "badge_lock", diameter);
}

SkinSprite SkinFactory::NewBadge(int height, bool withWord) {
    const float h = static_cast<float>(height);
    const float w = std::round(h * 2.25f);
    const float mx = std::max(3.f, std::round(h * 0.12f)), mb = std::max(4.f, std::round(h * 0.16f)),
                mt = std::max(2.f, std::round(h * 0.08f));
    SkinCanvas canvas(static_cast<int>(w + 2 * mx), static_cast<int>(h + mb + mt));
    const float outline = std::max(2.f, std::round(h * 0.06f));
    const RoundRect rim{mx, mb, w, h, h / 2 - 2};
    DropShadows(canvas, rim, {{std::max(1.5f, h * 0.06f), std::max(1.f, h * 0.05f), 0.30f}});
    canvas.Fill(rim, Color::white());
    const RoundRect body = rim.Inset(outline);
    canvas.Fill(body, VerticalGradient{body.y, body.y + body.h, Palette::danger,
                                       Mix(Palette::accent, Palette::danger, 0.25f)});
    // Gloss along the top.
    const RoundRect gloss{body.x + body.r * 0.6f, body.centreY() + 1, body.w - body.r * 1.2f, body.h / 2 - 3,
                          body.h / 4};
    canvas.Fill(gloss, VerticalGradient{gloss.y, gloss.y + gloss.h, Gray(1.f, 0.f), Gray(1.f, 0.3f)});
    std::string name = withWord ? "badge_new" : "badge_new_blank";
    if (!withWord) {
        const Vector2 centre{rim.x + rim.w / 2, rim.centreY()};
        return Finish(canvas, name, kShadow, PaddingAround(canvas, rim), &centre, false);
    }
    const float letter = std::round(body.h * 0.44f), stroke = std::max(2.f, letter * 0.25f);
    float wordWidth = 0;
    NewWord({0, 0}, letter, stroke, &wordWidth);
    const Vector2 origin{rim.x + (rim.w - wordWidth) / 2, rim.centreY() - letter / 2};
    const Strokes word = NewWord(origin, letter, stroke, nullptr);
    canvas.Fill(Move(word, Vector2{0, -std::max(1.f, h * 0.03f)}),
                Mix(Palette::danger, Color::black(), 0.45f));
    canvas.Fill(word, Color::white());
    return Finish(canvas, name, kShadow, PaddingAround(canvas, rim));
}

// --- The set ------------------------------------------------------------------------------

Skin SkinFactory::Build() {
    // Every sprite paints on its own, so they all paint side by side; they go into the skin in
    // this order whatever order they finish in.
    using Painter = SkinSprite (*)();
    static constexpr std::pair<const char*, Painter> kPainters[] = {
        {"white", WhitePixel},
        {"gradient_bg", GradientBackground},
        {"panel", Panel},
        {"card", Card},
        {"card_mask", CardMask},
        {"button", Button},
        {"button_pill", ButtonPill},
        {"button_round", ButtonRound},
        {"circle", [] { return Circle(128); }},
        {"ring", [] { return Ring(128, 10); }},
        {"pill", Pill},
        {"knob", Knob},
        {"shadow", ShadowBlob},
        {"coin", [] { return Coin(96); }},
        {"coin_small", [] { return Coin(48); }},
        {"badge_tick", [] { return TickBadge(80); }},
        {"badge_lock", [] { return LockBadge(80); }},
        {"badge_new", [] { return NewBadge(52, true); }},
        {"badge_new_blank", [] { return NewBadge(52, false); }},
        {"progress_track", ProgressTrack},
        {"progress_fill", ProgressFill},
    };
    std::vector<std::future<SkinSprite>> painting;
    for (const auto& [name, paint] : kPainters) painting.push_back(std::async(std::launch::async, paint));
    Skin skin;
    for (size_t i = 0; i < painting.size(); ++i) {
        SkinSprite s = painting[i].get();
        const std::string name = kPainters[i].first;
        s.sprite->name = name;
        if (s.sprite->texture()) s.sprite->texture()->name = name;
        skin.Add(name, std::move(s));
    }
    return skin;
}
