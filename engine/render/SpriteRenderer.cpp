/*
 * Turns a sprite into one textured, tinted quad in device space, or into none when nothing would
 * show. A masked sprite takes two steps: RequestComposition gathers the masks that reach it and
 * stores a ticket, then BuildDrawCommands uses that ticket to fetch the composed texture. The
 * request therefore has to come first in each frame. A sprite with a cutout skips composition and
 * hands the device both textures in one command.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderMath.h"
#include "engine/render/SpriteMask.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    if (cutout) return cutout->bounds();
    Rect b = sprite->bounds();
    if (drawMode == SpriteDrawMode::Simple) return b;
    Vector2 s = sprite->size();
    // A sprite with no width or height gets scale 0, giving an empty quad instead of a division by
    // zero.
    float sx = s.x > 0 ? size.x / s.x : 0, sy = s.y > 0 ? size.y / s.y : 0;
    return {b.x * sx, b.y * sy, b.width * sx, b.height * sy};
}

Rect SpriteRenderer::worldBounds() const { return TransformRect(transform()->localToWorld(), localBounds()); }

void SpriteRenderer::RequestComposition(RenderContext& context) {
    // Cleared first so that an early return can't leave the last frame's ticket in place.
    ticket_ = 0;
    if (!sprite || !sprite->texture() || maskInteraction == SpriteMaskInteraction::None || cutout) return;
    if (color.a <= 0.f) return;  // draws nothing: nothing to compose
    std::vector<RenderContext::MaskUse> uses;
    Rect mine = worldBounds();
    Affine2D local = transform()->localToWorld();
    // Stretching in Sliced/Tiled mode scales sprite units; the composition works in sprite units.
    Rect lb = localBounds(), sb = sprite->bounds();
    Affine2D stretch{sb.width > 0 ? lb.width / sb.width : 1, 0, 0, sb.height > 0 ? lb.height / sb.height : 1, 0, 0};
    // Stretch applies first, then the transform: a 1-unit sprite drawn 3 units wide has its sprite
    // units scaled by 3 before being placed in the world.
    Affine2D spriteToWorld = local * stretch;
    for (const auto& m : context.activeMasks()) {
        if (!m.mask->Covers(sortingLayerID, sortingOrder)) continue;
        if (!m.worldBounds.Overlaps(mine)) continue;  // cannot change a pixel of ours
        // The product takes a point in sprite units through the world into the mask's own local
        // space.
        uses.push_back({m.mask, m.worldToLocal * spriteToWorld});
    }
    ShaderKind shader = material ? material->shader() : ShaderKind::Default;
    // Requested even when no mask was gathered, since the interaction still decides what shows
    // with no mask over the sprite.
    ticket_ = context.Request(sprite, uses, maskInteraction, shader);
}

void SpriteRenderer::BuildDrawCommands(const Camera& camera, RenderContext& context, std::vector<DrawCommand>& out) {
    // Fully transparent (a piece over the tray, a picture waiting to fade in): no quad, no upload.
    if (!sprite || !sprite->texture() || color.a <= 0.f) return;
    if (cutout) {
        BuildCutoutCommand(camera, out);
        return;
    }
    std::shared_ptr<Texture2D> texture = sprite->texture();
    Rect texRect = sprite->rect();      // region of `texture` to draw, in its pixels
    Rect quad = localBounds();          // where it lands, in local units
    if (maskInteraction != SpriteMaskInteraction::None) {
        const RenderContext::Composed* composed = context.Get(ticket_);
        if (!composed || !composed->texture) return;  // entirely masked away
        texture = composed->texture;
        Rect region = composed->spriteRegion;
        Rect sr = sprite->rect();
        // Local units per sprite pixel, used to shrink the quad to the composed region. A
        // 200-pixel sprite on a 2-unit quad gives 0.01, so a region at x 50 and 100 wide lands 0.5
        // in from the left and 1 wide.
        float fx = quad.width / sr.width, fy = quad.height / sr.height;
        quad = {quad.x + region.x * fx, quad.y + region.y * fy, region.width * fx, region.height * fy};
        // The composed texture holds just the region, so all of it is drawn and the sprite's own
        // rect no longer applies.
        texRect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    } else if (material && material->shader() != ShaderKind::Default) {
        // Only for unmasked sprites: a masked one already passed its shader along with the
        // composition request.
        texture = context.Shaded(texture, material->shader());
    }
    // Mirrors the quad about the pivot at x = 0: a span of -1 to 3 becomes -3 to 1. This only
    // moves the quad; swapping the texture coordinates below turns the picture itself.
    if (flipX) quad = {-quad.xMax(), quad.y, quad.width, quad.height};
    if (flipY) quad = {quad.x, -quad.yMax(), quad.width, quad.height};

    Affine2D m = camera.worldToDevice() * transform()->localToWorld();
    DrawCommand cmd;
    cmd.texture = texture.get();
    // Corners run top left, top right, bottom right, bottom left, and the uv list must keep the
    // same order.
    cmd.corners = {m.Apply({quad.xMin(), quad.yMax()}), m.Apply({quad.xMax(), quad.yMax()}),
                   m.Apply({quad.xMax(), quad.yMin()}), m.Apply({quad.xMin(), quad.yMin()})};
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = texRect.xMin() / tw, u1 = texRect.xMax() / tw;
    // Rects count up from the bottom but v counts down from the top. In a texture 100 high, a rect
    // from y 20 to 50 gives v0 = 0.5 and v1 = 0.8.
    float v0 = 1.f - texRect.yMax() / th, v1 = 1.f - texRect.yMin() / th;  // top-left origin
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    cmd.uv = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    Color tint = color;
    if (material) tint = tint * material->color;
    cmd.color = tint;
    // Composed and shaded textures stay cached until after the device has drawn the frame.
    out.push_back(cmd);
}

void SpriteRenderer::BuildCutoutCommand(const Camera& camera, std::vector<DrawCommand>& out) const {
    const Sprite& cut = *cutout;
    const std::shared_ptr<Texture2D>& maskTexture = cut.texture();
    const Texture2D& texture = *sprite->texture();
    if (!maskTexture) return;
    const Rect mr = cut.rect();
    const int w = static_cast<int>(std::lround(mr.width)), h = static_cast<int>(std::lround(mr.height));
    if (w <= 0 || h <= 0) return;
    // Texture pixels (lower-left origin) under the cutout's lower-left pixel, then both corners
    // in storage order (top row first), which is how the device reads texels.
    const int left = static_cast<int>(std::lround(cutoutPivotAt.x - cut.pivot().x * mr.width));
    const int bottom = static_cast<int>(std::lround(cutoutPivotAt.y - cut.pivot().y * mr.height));
    // With a texture 100 high, bottom 20 and h 30, the top row is 50.
    const int top = texture.height() - bottom - h;
    const int maskLeft = static_cast<int>(std::lround(mr.x));
    const int maskTop = maskTexture->height() - static_cast<int>(std::lround(mr.y)) - h;

    Rect quad = cut.bounds();
    // The same mirroring as for plain sprites, again paired with the uv swap further down.
    if (flipX) quad = {-quad.xMax(), quad.y, quad.width, quad.height};
    if (flipY) quad = {quad.x, -quad.yMax(), quad.width, quad.height};
    Affine2D m = camera.worldToDevice() * transform()->localToWorld();
    DrawCommand cmd;
    cmd.texture = &texture;
    cmd.mask = maskTexture.get();
    // Offset from a texture column to its mask column: with left 40 and maskLeft 8 it is -32, so
    // column 40 meets mask column 8. The rows work alike, both counted from the top.
    cmd.maskX = maskLeft - left;
    cmd.maskY = maskTop - top;
    cmd.corners = {m.Apply({quad.xMin(), quad.yMax()}), m.Apply({quad.xMax(), quad.yMax()}),
                   m.Apply({quad.xMax(), quad.yMin()}), m.Apply({quad.xMin(), quad.yMin()})};
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    float u0 = static_cast<float>(left) / tw, u1 = static_cast<float>(left + w) / tw;
    float v0 = static_cast<float>(top) / th, v1 = static_cast<float>(top + h) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    cmd.uv = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    cmd.color = material ? color * material->color : color;
    out.push_back(cmd);
}

}  // namespace engine
