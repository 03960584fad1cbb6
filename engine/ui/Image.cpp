/*
 * Draws a sprite, or a plain coloured rectangle without one, as quads. GetLocalQuads fits the
 * drawing rectangle and hands it to the builder for the image type, which emits quads in local
 * units with top-left texture coordinates. BuildDrawCommands maps these to device space, after
 * skipping what cannot be seen, and under a mask swaps rectangular quads for textures composed
 * with the mask's shape. Those textures stay owned by composed_, because the draw commands hold
 * raw pointers. The size getters serve layout and share the same pixels-per-unit scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderMath.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIMaskComposer.h"
#include "engine/ui/UIVisibility.h"

namespace engine::ui {

namespace {

// Canvas units per unit of a sprite's pixelsPerUnit: a sprite at 100 pixels per unit shows each
// pixel as one canvas unit.
constexpr float kReferencePixelsPerUnit = 100.f;
// Beyond this many tiles a tiled image is stretched instead: nobody sees a thousand tiles.
constexpr int kMaxTiles = 1024;

// The texture coordinates (top-left origin) of a local point inside rectangle `r` drawn with `uv`.
Vector2 UVAt(Rect r, Rect uv, Vector2 p) {
    // Local y grows upwards and v downwards, so the top edge maps to uv.y. Divides by the
    // rectangle's size, which GetLocalQuads has checked to be positive.
    return {uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (r.yMax() - p.y) / r.height * uv.height};
}

}  // namespace

float Image::pixelsPerUnit() const {
    // A sprite at 200 pixels per unit gives 2, so 64 of its pixels cover 32 canvas units.
    return sprite ? sprite->pixelsPerUnit() / kReferencePixelsPerUnit : 1.f;
}

Vector2 Image::nativeSize() const {
    if (!sprite) return {};
    float ppu = pixelsPerUnit();
    return {sprite->rect().width / ppu, sprite->rect().height / ppu};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // The anchors are brought together first so that sizeDelta alone sets the size, as the grid
    // layout also does for its cells.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

float Image::preferredWidth() const {
    if (!sprite) return 0;
    // Sliced and tiled images can stretch or repeat their middle, so they ask just for the room of
    // their borders: 12 + 12 pixels at a scale of 1 give 24, and no borders give 0.
    if (type == Type::Sliced || type == Type::Tiled)
        return (sprite->border.left + sprite->border.right) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
    return nativeSize().x;
}

float Image::preferredHeight() const {
    if (!sprite) return 0;
    if (type == Type::Sliced || type == Type::Tiled)
        return (sprite->border.bottom + sprite->border.top) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
    return nativeSize().y;
}

Rect Image::SpriteUV() const {
    if (!sprite || !sprite->texture()) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->texture()->width()),
                h = static_cast<float>(sprite->texture()->height());
    Rect s = sprite->rect();
    // The sprite's rectangle is counted from the bottom of the texture, so its top edge becomes
    // the v origin. In a texture 256 high, a sprite at y 64 and 32 high starts at 1 - 96 / 256 =
    // 0.625.
    return {s.x / w, 1.f - s.yMax() / h, s.width / w, s.height / h};
}

// With preserveAspect, shrinks one side to the sprite's proportions and shares the spare room by
// the pivot. A 200 x 100 sprite in a 100 x 100 rectangle becomes 50 high, and a pivot of 0.5 moves
// it up by 25. Sliced and tiled images keep the full rectangle.
Rect Image::DrawingRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !sprite || (type != Type::Simple && type != Type::Filled)) return r;
    Vector2 size = sprite->rect().size();
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::GetLocalQuads(std::vector<UIQuad>& out) const {
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return;
    // Without a sprite the type is ignored, which is why the other builders may use `sprite`
    // without a check.
    switch (sprite ? type : Type::Simple) {
        case Type::Simple:
            SimpleQuads(r, out);
            break;
        case Type::Sliced:
            SlicedQuads(r, out);
            break;
        case Type::Tiled:
            TiledQuads(r, out);
            break;
        case Type::Filled:
            FilledQuads(r, out);
            break;
    }
}

void Image::SimpleQuads(Rect r, std::vector<UIQuad>& out) const {
    out.push_back(UIQuad::FromRect(r, SpriteUV()));
}

// Cuts the sprite into up to nine pieces: corners keep their scaled size, edges stretch one way
// and the middle both ways. Needs a sprite; one without borders or texture is drawn as a single
// quad.
void Image::SlicedQuads(Rect r, std::vector<UIQuad>& out) const {
    const SpriteBorder& b = sprite->border;
    if (!b.any() || !sprite->texture()) return SimpleQuads(r, out);
    const float scale = 1.f / (pixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-4f));
    float left = b.left * scale, right = b.right * scale, bottom = b.bottom * scale, top = b.top * scale;
    // Borders wider than the rectangle shrink together, keeping their proportions.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet
        // without overlapping.
        float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float tw = static_cast<float>(sprite->texture()->width()),
                th = static_cast<float>(sprite->texture()->height());
    const Rect s = sprite->rect();
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts use the border in pixels, not the scaled or shrunken one, so a squeezed corner
    // still shows its whole artwork.
    const float us[4] = {s.xMin() / tw, (s.xMin() + b.left) / tw, (s.xMax() - b.right) / tw, s.xMax() / tw};
    // Texture rows from the bottom; turned into top-left texture coordinates below.
    const float vs[4] = {s.yMin() / th, (s.yMin() + b.bottom) / th, (s.yMax() - b.top) / th, s.yMax() / th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // A missing border, or a middle squeezed out by shrunken ones, leaves an empty piece.
            if (local.width <= 0 || local.height <= 0) continue;
            // The piece's top row, vs[j + 1], becomes its v origin once flipped.
            Rect uv{us[i], 1.f - vs[j + 1], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            out.push_back(UIQuad::FromRect(local, uv));
        }
}

void Image::TiledQuads(Rect r, std::vector<UIQuad>& out) const {
    // A bordered sprite tiles only its middle in the usual toolkit; drawing it sliced keeps the
    // frame right, which is what such sprites are for.
    if (sprite->border.any()) return SlicedQuads(r, out);
    Vector2 tile = nativeSize() / std::max(pixelsPerUnitMultiplier, 1e-4f);
    if (tile.x <= 0 || tile.y <= 0) return SimpleQuads(r, out);
    // The small allowance stops rounding from adding a sliver: 300.001 over tiles of 100 counts as
    // 3, while 250 also gives 3 with the last one cut.
    const int nx = static_cast<int>(std::ceil(r.width / tile.x - 1e-4f));
    const int ny = static_cast<int>(std::ceil(r.height / tile.y - 1e-4f));
    if (static_cast<long>(nx) * ny > kMaxTiles) return SimpleQuads(r, out);
    const Rect uv = SpriteUV();
    // From the lower-left corner; the last row and column show the part of the tile that fits.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            float x = r.x + i * tile.x, y = r.y + j * tile.y;
            float w = std::min(tile.x, r.xMax() - x), h = std::min(tile.y, r.yMax() - y);
            if (w <= 0 || h <= 0) continue;
            float fx = w / tile.x, fy = h / tile.y;
            // A cut tile keeps its left and lower part at full scale. For a width of 250 and tiles
            // of 100, the third is 50 wide with fx 0.5; vertically the bottom is at yMax, so the v
            // origin moves down to leave the lowest fraction fy.
            Rect tileUv{uv.x, uv.yMax() - uv.height * fy, uv.width * fx, uv.height * fy};
            out.push_back(UIQuad::FromRect({x, y, w, h}, tileUv));
        }
}

// Shows a fraction of the sprite by trimming position and texture by the same share, so the
// picture is uncovered and not squashed. An amount of 0 or less emits nothing, and 1 or more is
// one plain quad for any method.
void Image::FilledQuads(Rect r, std::vector<UIQuad>& out) const {
    const float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    const Rect uv = SpriteUV();
    if (f >= 1) return SimpleQuads(r, out);
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * f, uw = uv.width * f;
            if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
                out.push_back(UIQuad::FromRect({r.xMax() - w, r.y, w, r.height},
                                               {uv.xMax() - uw, uv.y, uw, uv.height}));
            else
                out.push_back(UIQuad::FromRect({r.x, r.y, w, r.height}, {uv.x, uv.y, uw, uv.height}));
            break;
        }
        case FillMethod::Vertical: {
            float h = r.height * f, vh = uv.height * f;
            // Since v runs downwards, a fill from the top keeps uv.y, while one from the bottom
            // starts at yMax - vh to show the sprite's lowest part.
            if (fillOrigin == static_cast<int>(OriginVertical::Top))
                out.push_back(UIQuad::FromRect({r.x, r.yMax() - h, r.width, h}, {uv.x, uv.y, uv.width, vh}));
            else
                out.push_back(UIQuad::FromRect({r.x, r.y, r.width, h}, {uv.x, uv.yMax() - vh, uv.width, vh}));
            break;
        }
        case FillMethod::Radial360:
            RadialQuads(r, uv, out);
            break;
    }
}

// The wedge of the rectangle swept from the origin direction around the centre, as triangles
// from the centre: the sweep is cut wherever it passes a corner, so each triangle's far edge lies
// on one side of the rectangle and the triangles cover the wedge exactly.
void Image::RadialQuads(Rect r, Rect uv, std::vector<UIQuad>& out) const {
    const float f = std::clamp(fillAmount, 0.f, 1.f);
    const Vector2 c = r.center();
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    // Angles are in degrees, counter-clockwise from the right; an origin outside 0 to 3 takes the
    // nearest valid one.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = f * 360.f;
    const float dir = fillClockwise ? -1.f : 1.f;

    // Cuts are measured as degrees travelled from the start, whichever way the fill turns, so one
    // ascending list serves both directions.
    std::vector<float> cuts{0.f, sweep};
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (Vector2 k : corners) {
        float angle = std::atan2(k.y - c.y, k.x - c.x) * Mathf::Rad2Deg;
        // Turns a corner's angle into degrees travelled. The difference is never below -360, so
        // adding 720 keeps fmod's input positive. On a square filled clockwise from the bottom,
        // the lower-left corner at -135 gives 45 + 720, which wraps to 45; a quarter fill sweeps
        // 90 and is thus cut into two triangles.
        float t = std::fmod(dir * (angle - start) + 720.f, 360.f);
        if (t > 0 && t < sweep) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());

    // Follows the ray at `t` from the centre to the first side it meets, the smallest of the
    // distances. Components close to zero are skipped, as a ray parallel to a side never reaches
    // it and the division would blow up.
    auto edgePoint = [&](float t) {
        float a = (start + dir * t) * Mathf::Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        float s = 1e30f;
        if (d.x > 1e-6f) s = std::min(s, (r.xMax() - c.x) / d.x);
        if (d.x < -1e-6f) s = std::min(s, (r.xMin() - c.x) / d.x);
        if (d.y > 1e-6f) s = std::min(s, (r.yMax() - c.y) / d.y);
        if (d.y < -1e-6f) s = std::min(s, (r.yMin() - c.y) / d.y);
        return c + d * s;
    };
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Drops slivers, such as those between a corner and a sweep that ends almost on it.
        if (cuts[i + 1] - cuts[i] < 1e-4f) continue;
        Vector2 p0 = edgePoint(cuts[i]), p1 = edgePoint(cuts[i + 1]);
        UIQuad q;
        // A triangle is stored as a quad whose last corner repeats.
        q.pos = {c, p0, p1, p1};
        for (int k = 0; k < 4; ++k) q.uv[k] = UVAt(r, uv, q.pos[k]);
        out.push_back(q);
    }
}

void Image::BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color color = DrawColor(context);
    // A fully transparent image adds no commands.
    if (color.a <= 0) return;
    const Affine2D toDevice = context.worldToDevice * transform()->localToWorld();
    // Off screen or outside the scroll view's clip: nothing to build (most of a long list).
    if (!IsVisibleInDevice(TransformRect(toDevice, rt->rect()), context)) {
        composed_.clear();
        return;
    }

    quads_.clear();
    GetLocalQuads(quads_);
    if (quads_.empty()) return;

    std::shared_ptr<Texture2D> texture = sprite ? sprite->texture() : nullptr;
    const ShaderKind shader = material ? material->shader() : ShaderKind::Default;
    // Swaps in the shaded texture before the mask step, so that composing works on the shaded
    // pixels.
    if (texture && shader != ShaderKind::Default && context.render)
        texture = context.render->Shaded(texture, shader);

    UIMaskComposer::Shape shape;
    // The mask's own graphic is not cut by its own shape. If ShapeOf yields no shape, the image is
    // drawn as if unmasked.
    const bool masked = texture && context.mask && context.mask->graphic() != this &&
                        UIMaskComposer::ShapeOf(*context.mask, shape);
    Affine2D toMask;
    if (masked) toMask = UIMaskComposer::RelativeTransform(*transform(), *context.mask->transform());

    // QuadFor gives the colour and the clip; the corners come from each quad.
    DrawCommand base = QuadFor(context, {}, texture.get(), {0, 0, 1, 1});
    base.color = color;
    std::vector<std::shared_ptr<Texture2D>> composed;
    for (const UIQuad& q : quads_) {
        DrawCommand cmd = base;
        if (masked && q.isRect()) {
            UIMaskComposer::Result res = UIMaskComposer::Shared().Compose(
                texture, q, shape, toMask, PixelsPerTexel(toDevice, q, *texture));
            // With no composed texture the quad is left out, not drawn unmasked.
            if (!res.texture) continue;
            // The composed texture covers just the area in res.local, so the quad takes that
            // rectangle and the full 0 to 1 texture range in place of the sprite's.
            UIQuad shown = UIQuad::FromRect(res.local, {0, 0, 1, 1});
            cmd.texture = res.texture.get();
            for (int k = 0; k < 4; ++k) {
                cmd.corners[k] = toDevice.Apply(shown.pos[k]);
                cmd.uv[k] = shown.uv[k];
            }
            // The pointer taken above stays valid, because the move passes on ownership and leaves
            // the texture where it is.
            composed.push_back(std::move(res.texture));
        } else {
            for (int k = 0; k < 4; ++k) {
                cmd.corners[k] = toDevice.Apply(q.pos[k]);
                cmd.uv[k] = q.uv[k];
            }
        }
        out.push_back(cmd);
    }
    // Keeps the textures alive for the commands just emitted. The previous build's set is released
    // here, after the new one is complete.
    composed_ = std::move(composed);
}

}  // namespace engine::ui
