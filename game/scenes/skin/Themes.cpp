#include "game/scenes/skin/Themes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <future>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/play/ExpandPiece.h"
#include "game/play/GameplayController.h"
#include "game/play/ThemeLoader.h"
#include "game/play/ThemeSelectedView.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/SkinCanvas.h"
#include "game/scenes/skin/SkinShapes.h"
#include "game/scenes/skin/TypeScale.h"

static_assert(Themes::kExpanded == ExpandPiece::kThemeExpanded &&
                  Themes::kCollapsed == ExpandPiece::kThemeCollapsed,
              "the expand button switches between the theme's two icon positions");

namespace {

using engine::Color;
using engine::Vector2;
using namespace SkinShapes;
using Palette::Hex;
namespace ui = engine::ui;

// --- Noise --------------------------------------------------------------------------------
// Everything is a pure function of the point and a seed, so every build paints the same pixels.

float Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.f;
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Smooth value noise in 0..1 with features about one unit apart.
float Noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Three octaves, in 0..1.
float Fbm(float x, float y, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < 3; ++i) {
        sum += Noise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amp;
        norm += amp;
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    return sum / norm;
}

float Pow8(float x) {
    x *= x;
    x *= x;
    return x * x;
}

// Thin bright lines where the noise crosses its middle: fibres, once stretched along one axis.
float Ridge(float n) {
    return Pow8(1.f - std::fabs(2.f * n - 1.f));
}

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, std::clamp(t, 0.f, 1.f));
}
Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a};
}
constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

struct Everywhere {
    float operator()(Vector2) const { return -1e9f; }
};

// A dashed line of `width` along the outline of `path`: stitching. The dash phase runs with x + y,
// which walks along straight edges of either direction and turns smoothly round the corners.
struct Dashed {
    RoundRect path;
    float width, dash, gap;
    float operator()(Vector2 p) const {
        const float band = std::fabs(path(p)) - width * 0.5f;
        const float period = dash + gap;
        const float t = std::fmod(std::fmod(p.x + p.y, period) + period, period);
        const float along = (std::fabs(t - dash * 0.5f) - dash * 0.5f) * 0.7071f;
        return std::max(band, along);
    }
};

// --- Looks --------------------------------------------------------------------------------

// Paints by a point in the sprite's own units (board units for the board, canvas units for UI).
using Paint = std::function<Color(Vector2)>;
// A frame's paint by the distance along its side and across it (0 at the outer edge).
using FramePaint = std::function<Color(float along, float across, float thickness)>;

struct Look {
    const char* name;
    Color backdrop;
    Color shadow;  // drop shadows, at full strength
    Paint board;
    Paint panel;
    Color panelRim;
    float panelRimWidth;
    Color panelHighlight;
    std::optional<Color> panelStitch;
    Paint pill;
    Color pillRim;
    std::optional<Color> pillStitch;
    Color faceTop, faceBottom, lip;
    float faceGrain;  // strength of wood grain on the button face
    Color icon;
    FramePaint frame;
};

// Wood grain along x: rings bent by noise, with fine pores; `seed` picks the log.
Color WoodGrain(Vector2 p, Color light, Color dark, float period, uint32_t seed) {
    const float warp =
        14.f * Fbm(p.x * 0.004f, p.y * 0.02f, seed) + 5.f * std::sin(p.x * 0.006f + seed * 0.7f);
    const float ring = 0.5f + 0.5f * std::sin((p.y + warp) * 6.2831853f / period);
    const float tone = Noise(p.x * 0.002f, p.y * 0.01f, seed + 7);
    Color c = Mix(light, dark, 0.25f + 0.5f * tone);
    c = Mix(c, Shade(dark, 0.82f), Pow8(ring) * 0.6f);
    const float pores = Noise(p.x * 0.08f, p.y * 0.9f, seed + 13);
    return Shade(c, 0.96f + 0.08f * pores);
}

Look Daylight() {
    Look l{};
    l.name = "Daylight";
    l.backdrop = Palette::backgroundTop * 0.55f + Palette::backgroundBottom * 0.45f;
    l.backdrop.a = 1;
    l.shadow = WithAlpha(Palette::shadow, 1.f);
    l.board = [](Vector2 p) {
        // A pane of frosted light: brighter towards the top and along the rim.
        const float edge = std::min(std::min(p.x, 1200 - p.x), std::min(p.y, 1200 - p.y));
        const float glow = std::exp(-edge / 40.f);
        const float a = 0.24f + 0.08f * (p.y / 1200.f) + 0.18f * glow;
        return WithAlpha(Color::white(), a);
    };
    l.icon = Palette::primary;
    l.frame = [](float, float across, float thickness) {
        const float t = across / thickness;
        return Mix(Color::white(), Hex(0xE3E9FA), std::fabs(t - 0.35f) * 1.4f);
    };
    return l;
}

Look Night() {
    Look l{};
    l.name = "Night";
    l.backdrop = Hex(0x151A33);
    l.shadow = Hex(0x000000);
    l.board = [](Vector2 p) {
        const float r = std::hypot(p.x - 600, p.y - 700) / 850.f;
        Color c = Mix(Hex(0x34407F), Hex(0x222A5A), r);
        c = Shade(c, 0.95f + 0.1f * Fbm(p.x * 0.004f, p.y * 0.004f, 31));
        // Sparse stars, one chance per cell of 40 units.
        const int cx = static_cast<int>(std::floor(p.x / 40.f)),
                  cy = static_cast<int>(std::floor(p.y / 40.f));
        if (Hash(cx, cy, 77) > 0.93f) {
            const Vector2 star{(cx + 0.2f + 0.6f * Hash(cx, cy, 78)) * 40.f,
                               (cy + 0.2f + 0.6f * Hash(cx, cy, 79)) * 40.f};
            const float size = 3.f + 4.f * Hash(cx, cy, 80);
            const float glow = std::exp(-std::pow(std::hypot(p.x - star.x, p.y - star.y) / size, 2.f));
            c = Mix(c, Hex(0xF4F1DA), glow * (0.45f + 0.4f * Hash(cx, cy, 81)));
        }
        return WithAlpha(c, 0.82f);
    };
    l.panel = [](Vector2 p) { return Mix(Hex(0x1F264F), Hex(0x2E3769), p.y / 450.f); };
    l.panelRim = Hex(0x4C5894);
    l.panelRimWidth = 3;
    l.panelHighlight = WithAlpha(Color::white(), 0.12f);
    l.pill = [](Vector2 p) { return Mix(Hex(0xD3D9F1), Hex(0xE9ECF9), p.y / 124.f); };
    l.pillRim = Hex(0x9DA8D8);
    l.faceTop = Hex(0xF0F2FC), l.faceBottom = Hex(0xCBD2EE), l.lip = Hex(0x7D88BB);
    l.icon = Hex(0x3C4CA3);
    l.frame = [](float, float across, float thickness) {
        const float t = across / thickness;
        return Mix(Hex(0xD7DEFA), Hex(0x8390C8), std::fabs(t - 0.3f) * 1.5f);
    };
    return l;
}

Look Wood() {
    Look l{};
    l.name = "Wood";
    l.backdrop = Hex(0x3A281B);
    l.shadow = Hex(0x1E0F05);
    l.board = [](Vector2 p) {
        // Oak planks 150 units wide, each a length of 700 with its joints staggered row by row.
        constexpr float kPlank = 150, kLength = 700;
        const int row = static_cast<int>(std::floor(p.y / kPlank));
        const float start = Hash(row, 0, 5) * kLength;
        const int piece = static_cast<int>(std::floor((p.x - start) / kLength));
        const uint32_t seed = static_cast<uint32_t>(row * 17 + piece * 5 + 40);
        const float tone = Hash(row, piece, 6);
        const Vector2 local{p.x - start - piece * kLength + tone * 900.f, p.y - row * kPlank + tone * 300.f};
        Color c = WoodGrain(local, Mix(Hex(0xE2B984), Hex(0xD3A36A), tone), Hex(0xA8733F), 26.f + 10.f * tone,
                            seed);
        // Seams between planks and at their ends, a few units of shadow with a lit edge above.
        const float v = p.y - row * kPlank, u = p.x - start - piece * kLength;
        const float seam = std::min(std::min(v, kPlank - v), std::min(u, kLength - u));
        c = Mix(Hex(0x6B4423), c, std::clamp((seam - 2.f) / 5.f, 0.f, 1.f));
        return WithAlpha(c, 0.94f);
    };
    l.panel = [](Vector2 p) { return WoodGrain(p, Hex(0x93603A), Hex(0x6A3F21), 16.f, 3); };
    l.panelRim = Hex(0x43260F);
    l.panelRimWidth = 7;
    l.panelHighlight = WithAlpha(Hex(0xE0AE78), 0.45f);
    l.pill = [](Vector2 p) { return WoodGrain(p + Vector2{310, 0}, Hex(0xF6E7CB), Hex(0xE2C699), 11.f, 9); };
    l.pillRim = Hex(0xA97A48);
    l.faceTop = Hex(0xF6E4C4), l.faceBottom = Hex(0xDDBE8E), l.lip = Hex(0x8F5F33);
    l.faceGrain = 1;
    l.icon = Hex(0x5A3519);
    l.frame = [](float along, float across, float thickness) {
        Color c = WoodGrain({along * 1.3f, across * 2.2f}, Hex(0x8E5B33), Hex(0x5C3519), 9.f, 21);
        const float t = across / thickness;
        // A rounded moulding: lit on its outer half, in shade towards the board.
        return Shade(c, 1.15f - 0.4f * t * t);
    };
    return l;
}

Look Felt() {
    Look l{};
    l.name = "Felt";
    l.backdrop = Hex(0x0F2C21);
    l.shadow = Hex(0x03100A);
    auto felt = [](Vector2 p, Color base, uint32_t seed, float fuzzScale) {
        const float mottle = Fbm(p.x * 0.006f, p.y * 0.006f, seed);
        const float fuzz = Noise(p.x * fuzzScale, p.y * fuzzScale, seed + 50);
        return Shade(base, 0.93f + 0.12f * mottle + 0.07f * (fuzz - 0.5f));
    };
    l.board = [felt](Vector2 p) {
        // Lit from above: the middle of the table a touch brighter than its edges.
        const float r = std::hypot(p.x - 600, p.y - 640) / 850.f;
        return WithAlpha(Shade(felt(p, Hex(0x2F8552), 11, 0.12f), 1.06f - 0.22f * r * r), 0.96f);
    };
    l.panel = [felt](Vector2 p) { return felt(p, Hex(0x24683F), 17, 0.25f); };
    l.panelRim = Hex(0x164A2C);
    l.panelRimWidth = 5;
    l.panelHighlight = WithAlpha(Hex(0x7FC79A), 0.22f);
    l.panelStitch = Hex(0xEFE4C2, 0.9f);
    l.pill = [](Vector2 p) { return Mix(Hex(0xEFE6CC), Hex(0xF8F2E1), p.y / 124.f); };
    l.pillRim = Hex(0xC3B486);
    l.pillStitch = Hex(0x3F7F57, 0.85f);
    l.faceTop = Hex(0xFBF6E6), l.faceBottom = Hex(0xE5DABA), l.lip = Hex(0x9D8B5C);
    l.icon = Hex(0x1D6A3E);
    l.frame = [](float, float across, float thickness) {
        // Brass: a bright band along the middle of the rail.
        const float t = across / thickness;
        const float shine = std::exp(-std::pow((t - 0.38f) / 0.22f, 2.f));
        return Mix(Hex(0x8E6C24), Hex(0xF1D789), shine);
    };
    return l;
}

Look Paper() {
    Look l{};
    l.name = "Paper";
    l.backdrop = Hex(0xC9B48F);
    l.shadow = Hex(0x4A3822);
    auto paper = [](Vector2 p, Color base, uint32_t seed, float scale) {
        const float mottle = Fbm(p.x * 0.005f, p.y * 0.005f, seed);
        // Fibres: ridges of noise stretched along two slanted directions.
        const Vector2 a{p.x * 0.94f + p.y * 0.34f, -p.x * 0.34f + p.y * 0.94f};
        const Vector2 b{p.x * 0.57f - p.y * 0.82f, p.x * 0.82f + p.y * 0.57f};
        const float f1 = Ridge(Noise(a.x * 0.006f * scale, a.y * 0.05f * scale, seed + 3));
        const float f2 = Ridge(Noise(b.x * 0.006f * scale, b.y * 0.05f * scale, seed + 4));
        Color c = Shade(base, 0.975f + 0.05f * mottle);
        c = Mix(c, Shade(base, 0.9f), f1 * 0.22f);
        return Mix(c, Color::white(), f2 * 0.3f);
    };
    l.board = [paper](Vector2 p) { return WithAlpha(paper(p, Hex(0xF5ECD9), 61, 1.f), 0.95f); };
    l.panel = [paper](Vector2 p) { return paper(p, Hex(0xFBF5E7), 67, 2.f); };
    l.panelRim = Hex(0xD9C7A1);
    l.panelRimWidth = 2.5f;
    l.panelHighlight = WithAlpha(Color::white(), 0.6f);
    l.pill = [paper](Vector2 p) { return paper(p, Hex(0xFFFBF1), 71, 3.f); };
    l.pillRim = Hex(0xCDB88F);
    l.faceTop = Hex(0xFFFBF1), l.faceBottom = Hex(0xEEE2C6), l.lip = Hex(0xAE9770);
    l.icon = Hex(0x6B4A2B);
    l.frame = [](float, float across, float thickness) {
        // Kraft card with a printed rule along its inner edge.
        const float t = across / thickness;
        const Color kraft = Hex(0xA98559);
        return std::fabs(t - 0.68f) < 0.07f ? Hex(0x6E5232) : Shade(kraft, 1.08f - 0.16f * t);
    };
    return l;
}

// --- Sprites ------------------------------------------------------------------------------

std::shared_ptr<engine::Sprite> MakeSprite(const SkinCanvas& canvas, const std::string& name, Color fringe,
                                           float ppu, Vector2 pivot = {0.5f, 0.5f},
                                           engine::SpriteBorder border = {}) {
    auto texture = canvas.ToTexture(name, fringe);
    auto sprite = engine::Sprite::Create(
        texture, engine::Rect{0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())},
        pivot, ppu, engine::SpriteMeshType::FullRect);
    sprite->name = name;
    sprite->border = border;
    return sprite;
}

std::string SpriteName(const Look& l, const char* what) {
    return std::string("theme_") + l.name + "_" + what;
}

// The board: 256 pixels drawn over 1200 units, anchored at its lower left like the board.
std::shared_ptr<engine::Sprite> BoardSprite(const Look& l) {
    constexpr int kSide = 256;
    constexpr float kUnits = 1200.f / kSide;
    SkinCanvas canvas(kSide, kSide);
    canvas.Fill(Everywhere{}, [&](Vector2 p) { return l.board(p * kUnits); });
    return MakeSprite(canvas, SpriteName(l, "board"), l.board({600, 600}), 1.f / kUnits, {0, 0});
}

// A sliced panel painted at `density` pixels per canvas unit: `units` is the image's rectangle,
// `body` the visible shape in it (the rest is shadow room). Painting near the size it is shown at
// keeps textures and stitches from being stretched out of shape.
struct PanelGeometry {
    Vector2 units;
    RoundRect body;
    float density;
    float stitchInset;
};

std::shared_ptr<engine::Sprite> PanelSprite(const Look& l, const std::string& name, const PanelGeometry& g,
                                            const Paint& paint, Color rim, float rimWidth, Color highlight,
                                            std::optional<Color> stitch, bool shadowed) {
    const float k = g.density;
    SkinCanvas canvas(static_cast<int>(std::round(g.units.x * k)),
                      static_cast<int>(std::round(g.units.y * k)));
    const RoundRect body{g.body.x * k, g.body.y * k, g.body.w * k, g.body.h * k, g.body.r * k};
    if (shadowed) {
        canvas.Shadow(Move(body, Vector2{0, -12 * k}), 16 * k, WithAlpha(l.shadow, 0.26f));
        canvas.Shadow(Move(body, Vector2{0, -2 * k}), 3 * k, WithAlpha(l.shadow, 0.12f));
    }
    canvas.Fill(body, [&](Vector2 p) { return paint(p * (1.f / k)); });
    const RoundRect inner = body.Inset(rimWidth * k);
    canvas.Fill(Subtract(body, inner), rim);
    // A line of light just inside the rim along the top: the panel's edge is rounded over.
    canvas.Fill(Subtract(inner, Move(inner, Vector2{0, -2.5f * k})), highlight);
    if (stitch) {
        const Dashed seam{body.Inset(g.stitchInset * k), 3.2f * k, 11 * k, 7 * k};
        canvas.Fill(Move(seam, Vector2{0, -1.2f * k}), WithAlpha(Color::black(), 0.25f));
        canvas.Fill(seam, *stitch);
    }
    // The corners and their rounding stay whole; the straight middle stretches.
    const float corner = (g.body.r + rimWidth + 6) * k;
    const engine::SpriteBorder border{std::ceil(body.x + corner), std::ceil(body.y + corner),
                                      std::ceil(canvas.width() - body.x - body.w + corner),
                                      std::ceil(canvas.height() - body.y - body.h + corner)};
    return MakeSprite(canvas, name, shadowed ? l.shadow : rim, Skin::kPixelsPerUnit * k, {0.5f, 0.5f},
                      border);
}

// The same room round the shape as the skin panel, so UiKit::Panel places it the same. Stitches
// are painted the width of the tray so they keep their length; grain and fibres stand being
// stretched, and half the width paints in half the time.
std::shared_ptr<engine::Sprite> TrayPanelSprite(const Look& l) {
    const SkinInsets pad = Skin::Instance().Padding("panel");
    const float width = l.panelStitch ? 1080.f : 560.f;
    const Vector2 units{width + pad.left + pad.right, 390 + pad.bottom + pad.top};
    const PanelGeometry g{units, RoundRect{pad.left, pad.bottom, width, 390, 60}, 0.5f, 18};
    return PanelSprite(l, SpriteName(l, "tray"), g, l.panel, l.panelRim, l.panelRimWidth, l.panelHighlight,
                       l.panelStitch, true);
}

std::shared_ptr<engine::Sprite> PillSprite(const Look& l) {
    const SkinInsets pad = Skin::Instance().Padding("pill");
    const Vector2 units{440 + pad.left + pad.right, 120 + pad.bottom + pad.top};
    const PanelGeometry g{units, RoundRect{pad.left, pad.bottom, 440, 120, 44}, 0.5f, 9};
    return PanelSprite(l, SpriteName(l, "pill"), g, l.pill, l.pillRim, 2.5f, WithAlpha(Color::white(), 0.5f),
                       l.pillStitch, false);
}

// The skin's round button, in the theme's colours: same size and shape, so it sits the same.
std::shared_ptr<engine::Sprite> RoundButtonSprite(const Look& l) {
    SkinCanvas canvas(140, 152);
    constexpr float kLip = 8, kR = 56;
    const Circle face{{70, 22 + kLip + kR}, kR};
    const Circle lower{{70, 22 + kR}, kR};
    const auto base = Union(face, lower);
    canvas.Shadow(Move(base, Vector2{0, -6}), 6, WithAlpha(l.shadow, 0.28f));
    canvas.Shadow(Move(base, Vector2{0, -2}), 1.5f, WithAlpha(l.shadow, 0.16f));
    canvas.Fill(base, l.lip);
    const float bottom = face.c.y - kR, top = face.c.y + kR;
    canvas.Fill(face, [&](Vector2 p) {
        Color c = Mix(l.faceBottom, l.faceTop, (p.y - bottom) / (top - bottom));
        if (l.faceGrain > 0)
            c = Mix(c, WoodGrain(p * 2.f, l.faceTop, l.faceBottom, 12.f, 27), 0.6f * l.faceGrain);
        return c;
    });
    canvas.Fill(face, [&](Vector2 p) {
        const float t = std::clamp((p.y - face.c.y) / kR, 0.f, 1.f);
        return WithAlpha(Color::white(), 0.45f * t * t);
    });
    canvas.Fill(Subtract(Grow(face, -2.f), Move(Grow(face, -2.f), Vector2{0, -3.5f})),
                WithAlpha(Color::white(), 0.85f));
    return MakeSprite(canvas, SpriteName(l, "button"), l.shadow, Skin::kPixelsPerUnit);
}

// The expand button's two icons: a cross (collapse and put the ticked pieces out) and a grid.
std::shared_ptr<engine::Sprite> IconSprite(const Look& l, bool expanded) {
    constexpr int kSide = 96;
    SkinCanvas canvas(kSide, kSide);
    const Color shade = WithAlpha(Shade(l.icon, 0.55f), 0.35f);
    if (expanded) {
        const Strokes cross{{{{25, 25}, {71, 71}}, {{25, 71}, {71, 25}}}, 15};
        canvas.Fill(Move(cross, Vector2{0, -2.5f}), shade);
        canvas.Fill(cross, l.icon);
    } else {
        for (int i = 0; i < 9; ++i) {
            const RoundRect cell{9.f + (i % 3) * 27.f, 9.f + (i / 3) * 27.f, 24, 24, 6};
            canvas.Fill(cell.Moved(0, -2.5f), shade);
            canvas.Fill(cell, l.icon);
        }
    }
    return MakeSprite(canvas, SpriteName(l, expanded ? "collapse" : "expand"), l.icon, Skin::kPixelsPerUnit);
}

std::shared_ptr<engine::Sprite> BackdropSprite(const Look& l) {
    SkinCanvas canvas(4, 4);
    canvas.Fill(Everywhere{}, l.backdrop);
    return MakeSprite(canvas, SpriteName(l, "backdrop"), l.backdrop, Skin::kPixelsPerUnit);
}

// The frame round the board, in world units (one pixel each), sliced: its sides stretch along
// their length, so the paint runs along each side and meets at mitred corners.
std::shared_ptr<engine::Sprite> FrameSprite(const Look& l) {
    constexpr int kSide = 96;
    constexpr float kThick = 16, kBorder = 32;
    SkinCanvas canvas(kSide, kSide);
    const RoundRect outer{2, 2, kSide - 4.f, kSide - 4.f, 22};
    const RoundRect inner = outer.Inset(kThick);
    canvas.Fill(Subtract(outer, inner), [&](Vector2 p) {
        const float dx = std::fabs(p.x - kSide / 2.f), dy = std::fabs(p.y - kSide / 2.f);
        const bool side = dx > dy;  // on the left or right rail
        const float across = std::clamp(-outer(p), 0.f, kThick);
        return l.frame(side ? p.y : p.x, across, kThick);
    });
    // A dark line where the frame meets the board.
    canvas.Fill(Subtract(Grow(inner, 1.2f), inner), WithAlpha(Color::black(), 0.25f));
    return MakeSprite(canvas, SpriteName(l, "frame"), l.frame(0, kThick / 2, kThick), 1.f, {0.5f, 0.5f},
                      {kBorder, kBorder, kBorder, kBorder});
}

// The sprite of one position of a theme. The daylight theme is the skin itself where the skin has
// the part.
std::shared_ptr<engine::Sprite> PaintSlot(const Look& l, bool skinParts, int slot) {
    const Skin& skin = Skin::Instance();
    switch (slot) {
        case Themes::kBoard:
            return BoardSprite(l);
        case Themes::kTrayPanel:
            return skinParts ? skin.panel() : TrayPanelSprite(l);
        case Themes::kExpanded:
            return IconSprite(l, true);
        case Themes::kCollapsed:
            return IconSprite(l, false);
        case Themes::kPill:
            return skinParts ? skin.pill() : PillSprite(l);
        case Themes::kRoundButton:
            return skinParts ? skin.buttonRound() : RoundButtonSprite(l);
        case Themes::kBackdrop:
            return BackdropSprite(l);
        case Themes::kFrame:
            return FrameSprite(l);
        default:
            return nullptr;
    }
}

// The art image of a UiKit panel or icon button (the holder's first child).
ui::Image* ArtOf(engine::GameObject* holder) {
    if (!holder || holder->transform()->childCount() == 0) return nullptr;
    return holder->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
}

ThemeLoader* Attach(engine::GameObject* go, GameplayController* scene, int index, ui::Image* image,
                    engine::SpriteRenderer* renderer) {
    auto* loader = go->AddComponent<ThemeLoader>();
    loader->scene = scene;
    loader->themIndex = index;
    loader->image = image;
    loader->spriteRenderer = renderer;
    return loader;
}

// A theme's sprite, the first theme's for a theme out of range; null for a position out of range.
std::shared_ptr<engine::Sprite> SpriteOf(int theme, int slot) {
    const auto& all = Themes::All();
    const size_t t = theme >= 0 && theme < static_cast<int>(all.size()) ? static_cast<size_t>(theme) : 0;
    if (slot < 0 || slot >= static_cast<int>(all[t].lstSpr.size())) return nullptr;
    return all[t].lstSpr[static_cast<size_t>(slot)];
}

}  // namespace

// --- The set ------------------------------------------------------------------------------

const std::array<const char*, Themes::kCount>& Themes::Names() {
    static const std::array<const char*, kCount> names{"Daylight", "Night", "Wood", "Felt", "Paper"};
    return names;
}

std::string Themes::NameKey(int theme) {
    if (theme < 0 || theme >= kCount) return {};
    return std::string("Theme_") + Names()[static_cast<size_t>(theme)];
}

std::vector<ThemeConfig> Themes::Build() {
    const std::array<Look, kCount> looks{Daylight(), Night(), Wood(), Felt(), Paper()};
    // The daylight theme borrows the skin's sprites: build the skin before anything paints.
    Skin::Instance();
    // Painting is pure and every sprite is its own work: all of them paint side by side (a whole
    // theme one after another would keep the first frame waiting for the slowest theme).
    std::vector<std::future<std::shared_ptr<engine::Sprite>>> painting;
    painting.reserve(static_cast<size_t>(kCount * kSlotCount));
    for (int i = 0; i < kCount; ++i)
        for (int slot = 0; slot < kSlotCount; ++slot)
            painting.push_back(std::async(std::launch::async, PaintSlot,
                                          std::cref(looks[static_cast<size_t>(i)]), i == 0, slot));
    std::vector<ThemeConfig> themes(static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        themes[static_cast<size_t>(i)].lstSpr.resize(kSlotCount);
        for (int slot = 0; slot < kSlotCount; ++slot)
            themes[static_cast<size_t>(i)].lstSpr[static_cast<size_t>(slot)] =
                painting[static_cast<size_t>(i * kSlotCount + slot)].get();
    }
    std::string problem;
    if (!Consistent(themes, &problem)) engine::Log::Error("themes: " + problem);
    assert(Consistent(themes) && "every theme carries a sprite at every position");
    return themes;
}

const std::vector<ThemeConfig>& Themes::All() {
    static const std::vector<ThemeConfig> themes = Build();
    return themes;
}

bool Themes::Consistent(const std::vector<ThemeConfig>& themes, std::string* problem) {
    auto fail = [problem](std::string what) {
        if (problem) *problem = std::move(what);
        return false;
    };
    if (themes.empty()) return fail("there are no themes");
    const size_t count = themes.front().lstSpr.size();
    for (size_t i = 0; i < themes.size(); ++i) {
        if (themes[i].lstSpr.size() != count)
            return fail("theme " + std::to_string(i) + " has " + std::to_string(themes[i].lstSpr.size()) +
                        " sprites, theme 0 has " + std::to_string(count));
        for (size_t s = 0; s < count; ++s)
            if (!themes[i].lstSpr[s] || !themes[i].lstSpr[s]->texture())
                return fail("theme " + std::to_string(i) + " has no sprite at position " + std::to_string(s));
    }
    return true;
}

Color Themes::BackdropColor(int themeID) {
    const std::shared_ptr<engine::Sprite> sprite = SpriteOf(themeID, kBackdrop);
    return sprite->texture()->GetPixel(1, 1);
}

// --- Wiring -------------------------------------------------------------------------------

void Themes::ApplyTo(const ThemedPlayScreen& s) {
    GameplayController* scene = s.scene;
    if (!scene) {
        engine::Log::Error("themes: no gameplay scene to apply them to");
        return;
    }
    if (scene->themeConfig.empty()) scene->themeConfig = All();
    // A stored choice this build does not have (a later build's theme) falls back to the first.
    int& current = ResourceManager::Get()->themeID;
    if (current < 0 || current >= static_cast<int>(scene->themeConfig.size())) current = 0;
    if (s.board) {
        // The themes paint their own translucency.
        s.board->color = Color::white();
        Attach(s.board->gameObject(), scene, kBoard, nullptr, s.board);
    }
    if (s.frame) Attach(s.frame->gameObject(), scene, kFrame, nullptr, s.frame);
    if (ui::Image* art = ArtOf(s.trayPanel)) Attach(art->gameObject(), scene, kTrayPanel, art, nullptr);
    for (engine::GameObject* pill : s.pills)
        if (ui::Image* art = ArtOf(pill)) Attach(art->gameObject(), scene, kPill, art, nullptr);
    for (engine::GameObject* button : s.roundButtons)
        if (ui::Image* art = ArtOf(button)) Attach(art->gameObject(), scene, kRoundButton, art, nullptr);

    if (ExpandPiece* expand = s.expand) {
        engine::GameObject* button = expand->gameObject();
        // The theme's icon replaces the glyph.
        if (ui::Text* glyph = button->GetComponentInChildren<ui::Text>(true))
            glyph->gameObject()->SetActive(false);
        // Until its first frame it shows the stored theme's icon from the built set.
        ui::Image* icon = UiKit::Image("ThemeIcon", button->transform(),
                                       SpriteOf(ResourceManager::Get()->themeID, expand->themeIndex));
        icon->raycastTarget = false;
        ui::RectOf(icon)->SetSizeDelta({62, 62});
        ui::RectOf(icon)->SetAnchoredPosition({0, 3});
        ThemeLoader* loader = Attach(icon->gameObject(), scene, expand->themeIndex, icon, nullptr);
        engine::Ref<ThemeLoader> loaderRef = loader;
        expand->onThemeIndexChanged.AddListener(loader, [loaderRef](int index) {
            if (ThemeLoader* l = loaderRef.Get()) {
                l->themIndex = index;
                l->changeTheme();
            }
        });
    }

    const int themeID = ResourceManager::Get()->themeID;
    for (ui::Image* image : s.backdropImages) {
        if (!image) continue;
        const float alpha = image->color.a;
        image->color = BackdropColor(themeID);
        image->color.a = alpha;
    }
    if (engine::Camera* camera = s.camera) {
        camera->backgroundColor = BackdropColor(themeID);
        engine::Ref<engine::Camera> cameraRef = camera;
        scene->timeChangeEvent.AddListener(camera, [cameraRef] {
            if (engine::Camera* c = cameraRef.Get())
                c->backgroundColor = BackdropColor(ResourceManager::Get()->themeID);
        });
    }
}

ThemePicker Themes::BuildPicker(engine::Transform* parent, std::function<void(int)> onSelect,
                                std::function<void()> onClose) {
    ThemePicker picker;
    engine::GameObject* root = ui::CreateUI("ThemePicker", parent);
    ui::RectOf(root)->Stretch();
    picker.node = root;

    // A sibling under the card, not its parent: a press on the card must not close the picker.
    ui::Image* dim = UiKit::Image("Dim", root->transform(), Skin::Instance().white(), Palette::overlayDim);
    ui::RectOf(dim)->Stretch();
    auto* dimButton = dim->gameObject()->AddComponent<ui::Button>();
    dimButton->transition = ui::Selectable::Transition::None;
    dimButton->onClick.AddListener([onClose] {
        if (onClose) onClose();
    });

    ui::Image* card = UiKit::Panel("Card", root->transform(), "panel", Palette::surface, false);
    ui::RectTransform* cardRect = ui::RectOf(card);
    cardRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    cardRect->SetPivot({0.5f, 0});
    cardRect->SetSizeDelta({1020, 480});
    cardRect->SetAnchoredPosition({0, 430});

    ui::Text* title = UiKit::Localized(
        UiKit::Label("Title", card->transform(), "Themes", TypeScale::heading, Palette::textDark), "Themes");
    ui::RectOf(title)->Stretch(40, 380, 140, 20);

    ui::Button* close = UiKit::IconButton("Close", card->transform(), Icons::close, Palette::textDark);
    ui::RectTransform* closeRect = ui::RectOf(close);
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetPivot({1, 1});
    closeRect->SetSizeDelta({100, 100});
    closeRect->SetAnchoredPosition({-24, -16});
    close->onClick.AddListener([onClose] {
        if (onClose) onClose();
    });

    engine::GameObject* row = ui::CreateUI("Row", card->transform());
    ui::RectOf(row)->Stretch(20, 30, 20, 120);
    auto* line = row->AddComponent<ui::HorizontalLayoutGroup>();
    line->spacing = 22;
    line->childControlWidth = line->childControlHeight = false;
    line->childForceExpandWidth = line->childForceExpandHeight = false;
    line->childAlignment = ui::TextAnchor::MiddleCenter;

    const Skin& skin = Skin::Instance();
    constexpr float kSwatch = 168;
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject* b =
            ui::CreateUI(std::string("Theme_") + Names()[static_cast<size_t>(i)], row->transform());
        ui::RectOf(b)->SetSizeDelta({kSwatch, kSwatch + 62});
        auto* hit = b->AddComponent<ui::Image>();
        hit->color = Color::clear();

        // 0: the swatch, a small picture of the screen in the theme: backdrop, board, tray.
        ui::Image* swatch = UiKit::Image("Swatch", b->transform(), skin.cardMask(), BackdropColor(i));
        swatch->type = ui::Image::Type::Sliced;
        swatch->raycastTarget = false;
        ui::RectTransform* swatchRect = ui::RectOf(swatch);
        swatchRect->SetAnchors({0.5f, 1}, {0.5f, 1});
        swatchRect->SetPivot({0.5f, 1});
        swatchRect->SetSizeDelta({kSwatch, kSwatch});
        swatchRect->SetAnchoredPosition({0, 0});
        swatch->gameObject()->AddComponent<ui::Mask>();
        ui::Image* board = UiKit::Image("Board", swatch->transform(), SpriteOf(i, kBoard));
        board->raycastTarget = false;
        ui::RectOf(board)->Stretch(26, 58, 26, 22);
        ui::Image* tray = UiKit::Image("Tray", swatch->transform(), SpriteOf(i, kTrayPanel));
        tray->type = ui::Image::Type::Sliced;
        tray->raycastTarget = false;
        // The tray's corners at a swatch's scale.
        tray->pixelsPerUnitMultiplier = 5;
        ui::RectTransform* trayRect = ui::RectOf(tray);
        trayRect->SetAnchors({0, 0}, {1, 0});
        trayRect->SetPivot({0.5f, 0});
        trayRect->SetSizeDelta({0, 50});
        trayRect->SetAnchoredPosition({0, -6});

        // 1: the selection mark, a ring round the swatch with a tick.
        ui::Image* mark = UiKit::Image("Mark", b->transform(), skin.ring(), Palette::primary);
        mark->raycastTarget = false;
        ui::RectTransform* markRect = ui::RectOf(mark);
        markRect->SetAnchors({0.5f, 1}, {0.5f, 1});
        markRect->SetPivot({0.5f, 0.5f});
        markRect->SetSizeDelta({kSwatch + 30, kSwatch + 30});
        markRect->SetAnchoredPosition({0, -kSwatch / 2});
        ui::Image* tick = UiKit::Image("Tick", mark->transform(), skin.tickBadge());
        tick->raycastTarget = false;
        ui::RectTransform* tickRect = ui::RectOf(tick);
        tickRect->SetAnchors({1, 1}, {1, 1});
        tickRect->SetSizeDelta({64, 64});
        tickRect->SetAnchoredPosition({-22, -22});

        ui::Text* name = UiKit::Label("Name", b->transform(), Names()[static_cast<size_t>(i)],
                                      TypeScale::caption, Palette::textDark);
        UiKit::Localized(name, NameKey(i));
        ui::RectOf(name)->Stretch(-10, 0, -10, kSwatch + 8);
        name->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;

        b->AddComponent<ThemeSelectedView>()->themIndex = i;
        auto* button = b->AddComponent<ui::Button>();
        button->targetGraphic = swatch;
        button->onClick.AddListener([onSelect, i] {
            if (onSelect) onSelect(i);
        });
        picker.buttons.push_back(b);
    }
    root->SetActive(false);
    return picker;
}
