#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

// The picture a contact sheet is painted into (the skin's and the themes'): opaque float RGB,
// lower-left origin, every drawing laid "over" what is there.
class SheetCanvas {
public:
    SheetCanvas(int w, int h);

    void Put(int x, int y, engine::Color c);
    void FillRect(engine::Rect r, engine::Color c);
    // `sprite` over `r`, tinted, stretched plainly or by its nine-slice border.
    void Draw(const engine::Sprite& sprite, engine::Rect r, engine::Color tint = engine::Color::white(),
              bool sliced = false);
    // Sliced, its border's texture pixels taking `borderScale` sheet pixels.
    void DrawSliced(const engine::Sprite& sprite, engine::Rect r, float borderScale,
                    engine::Color tint = engine::Color::white());
    // Fills `r` with `picture` wherever the sliced `mask` is opaque (a rounded thumbnail).
    void Masked(const engine::Sprite& mask, engine::Rect r,
                const std::function<engine::Color(float u, float v)>& picture);
    // One line of text with its left end at x and its bottom at y; nothing without a rasterizer.
    // Returns the width drawn.
    float Text(const std::string& utf8, engine::TextStyle style, float x, float y, engine::Color color);
    void TextCentred(const std::string& utf8, engine::TextStyle style, float cx, float cy,
                     engine::Color color);

    std::shared_ptr<engine::Texture2D> ToTexture() const;

private:
    void DrawWith(const engine::Sprite& sprite, engine::Rect r, bool sliced, float borderScale,
                  const std::function<void(int, int, engine::Color)>& put);

    int w_, h_;
    std::vector<float> px_;
};
