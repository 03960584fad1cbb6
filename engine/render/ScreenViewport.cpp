#include "engine/render/ScreenViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine {

PixelRect ScreenViewport::Fit(int w, int h, float aspect) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Within half a pixel of the shape counts as the shape: 540 x 960 is a whole 9:16 screen.
    const float widest = static_cast<float>(h) * aspect;
    if (aspect <= 0.f || static_cast<float>(w) <= widest + 0.5f) return {0, 0, w, h};
    const int width = std::clamp(static_cast<int>(std::lround(widest)), 1, w);
    return {(w - width) / 2, 0, width, h};
}

void ScreenViewport::SetDrawable(int w, int h) {
    drawableW_ = std::max(1, w);
    drawableH_ = std::max(1, h);
    area_ = Fit(drawableW_, drawableH_, maxAspect);
    Screen::width = area_.width;
    Screen::height = area_.height;
}

Vector2 ScreenViewport::FromDrawable(Vector2 d) {
    return {d.x - static_cast<float>(area_.x), static_cast<float>(area_.y + area_.height) - d.y};
}

Vector2 ScreenViewport::ToDrawable(Vector2 s) {
    return {s.x + static_cast<float>(area_.x), static_cast<float>(area_.y + area_.height) - s.y};
}

namespace {

DrawCommand Quad(float x0, float y0, float x1, float y1) {
    DrawCommand c;
    c.corners = {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y1}};
    return c;
}

}  // namespace

void ScreenViewport::BuildSideCommands(std::vector<DrawCommand>& out) {
    if (!letterboxed()) return;
    const float W = static_cast<float>(drawableW_), H = static_cast<float>(drawableH_);
    const float ax0 = static_cast<float>(area_.x), ay0 = static_cast<float>(area_.y);
    const float ax1 = ax0 + static_cast<float>(area_.width), ay1 = ay0 + static_cast<float>(area_.height);
    // Left and right of the column, then above and below it (a column is never both narrower and
    // shorter, but both pairs cost nothing when empty).
    struct Strip {
        float x0, y0, x1, y1;
    };
    const Strip strips[] = {{0, 0, ax0, H}, {ax1, 0, W, H}, {ax0, 0, ax1, ay0}, {ax0, ay1, ax1, H}};

    const Sprite* sprite = sideSprite.Get();
    const Texture2D* texture = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    const Rect r = sprite ? sprite->rect() : Rect{};
    const bool textured =
        texture && r.width > 0 && r.height > 0 && texture->width() > 0 && texture->height() > 0;
    // Covering, the sprite is placed as if drawn over the whole drawable and each strip shows its
    // own part; stretched, each strip shows all of it (a narrow gradient would otherwise give a
    // strip less than a texel).
    const bool cover = sideFit == SideFit::Cover;
    const float scale = textured ? std::max(W / r.width, H / r.height) : 1.f;
    const float shownW = r.width * scale, shownH = r.height * scale;
    const float offX = (W - shownW) / 2, offY = (H - shownH) / 2;
    const float texW = textured ? static_cast<float>(texture->width()) : 1.f;
    const float texH = textured ? static_cast<float>(texture->height()) : 1.f;
    auto uvOf = [&](float fx, float fy) {  // 0..1 of the sprite, from its top left
        return Vector2{(r.x + fx * r.width) / texW, (texH - r.yMax() + fy * r.height) / texH};
    };
    auto uvAt = [&](float x, float y) { return uvOf((x - offX) / shownW, (y - offY) / shownH); };

    for (const Strip& s : strips) {
        if (s.x1 <= s.x0 || s.y1 <= s.y0) continue;
        DrawCommand c = Quad(s.x0, s.y0, s.x1, s.y1);
        if (textured) {
            c.texture = texture;
            c.color = sideTint;
            if (cover)
                c.uv = {uvAt(s.x0, s.y0), uvAt(s.x1, s.y0), uvAt(s.x1, s.y1), uvAt(s.x0, s.y1)};
            else
                c.uv = {uvOf(0, 0), uvOf(1, 0), uvOf(1, 1), uvOf(0, 1)};
        } else {
            c.color = sideColor;
        }
        out.push_back(c);
    }
}

void ScreenViewport::Reset() {
    maxAspect = 0.f;
    sideSprite.Reset();
    sideFit = SideFit::Cover;
    sideTint = Color::white();
    sideColor = Color{0.12f, 0.14f, 0.22f, 1.f};
    SetDrawable(Screen::width, Screen::height);
}

}  // namespace engine
