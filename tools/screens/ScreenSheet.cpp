/*
 * Composes a contact sheet in memory as one RGBA8 buffer, rgba_, top row first. The constructor
 * fixes the sheet's size from the number of cells and paints the background. Place and Missing
 * then each draw one cell, found by its index, so cells can be filled in any order. Both draw
 * through Fill, which overwrites, and Blit, which blends, and both of these clip at the sheet's
 * edges.
 */
#include "ScreenSheet.h"

#include <algorithm>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/ImageResample.h"

namespace {

constexpr int kPad = 12;
constexpr int kLabelHeight = 28;
constexpr int kLabelPixels = 16;
constexpr uint32_t kBackground = 0x1e1f24;
constexpr uint32_t kLabelColour = 0xe6e6ea;
constexpr uint32_t kMissingColour = 0x8c1f1f;

}  // namespace

ScreenSheet::ScreenSheet(int count, int columns, int thumbWidth, int thumbHeight)
    : columns_(std::max(1, columns)), thumbWidth_(thumbWidth), thumbHeight_(thumbHeight) {
    // Division rounded up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. At least one row is
    // kept, so a count of 0 still yields a valid sheet.
    const int rows = std::max(1, (count + columns_ - 1) / columns_);
    // One pad before the first column and one after each: 10 columns of 216 give 12 + 10 * 228 =
    // 2292 pixels. CellAt must step by the same amounts.
    width_ = kPad + columns_ * (thumbWidth_ + kPad);
    height_ = kPad + rows * (thumbHeight_ + kLabelHeight + kPad);
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    Fill(0, 0, width_, height_, kBackground);
}

// Top left corner of the thumbnail, counting cells row by row. With 10 columns of 216 x 384, index
// 12 is column 2 of row 1, at x = 468, y = 436. An index past the last row lands below the sheet,
// where the drawing is clipped away.
ScreenSheet::Cell ScreenSheet::CellAt(int index) const {
    return {kPad + (index % columns_) * (thumbWidth_ + kPad),
            kPad + (index / columns_) * (thumbHeight_ + kLabelHeight + kPad)};
}

void ScreenSheet::Place(int index, const engine::Texture2D& screen, const std::string& label,
                        engine::sdl::SdlTextRasterizer& text) {
    const Cell cell = CellAt(index);
    // A screen of another shape (a landscape window) is fitted inside the cell, centred.
    const float k = std::min(static_cast<float>(thumbWidth_) / static_cast<float>(screen.width()),
                             static_cast<float>(thumbHeight_) / static_cast<float>(screen.height()));
    // Using the smaller ratio k for both sides keeps the proportions: 1000 x 500 in a 216 x 384
    // cell becomes 216 x 108, placed 138 pixels down. Adding 0.5 rounds to nearest, and the clamp
    // leaves a very thin screen at least one pixel.
    const int w = std::clamp(static_cast<int>(static_cast<float>(screen.width()) * k + 0.5f), 1, thumbWidth_);
    const int h =
        std::clamp(static_cast<int>(static_cast<float>(screen.height()) * k + 0.5f), 1, thumbHeight_);
    Blit(cell.x + (thumbWidth_ - w) / 2, cell.y + (thumbHeight_ - h) / 2, w, h, Shrunk(screen, w, h));
    Label(cell, label, text);
}

void ScreenSheet::Missing(int index, const std::string& label, engine::sdl::SdlTextRasterizer& text) {
    const Cell cell = CellAt(index);
    Fill(cell.x, cell.y, thumbWidth_, thumbHeight_, kMissingColour);
    Label(cell, label + " (missing)", text);
}

// Takes the whole source and stretches it to exactly the size asked for. Keeping the proportions
// is up to the caller, as Place does.
std::vector<uint8_t> ScreenSheet::Shrunk(const engine::Texture2D& source, int width, int height) {
    return engine::ResampleRegion(source, {0, 0, source.width(), source.height()}, width, height);
}

void ScreenSheet::Fill(int x, int y, int w, int h, uint32_t rgb) {
    // Clipping the loop bounds first means the index below needs no check per pixel.
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) {
            uint8_t* p =
                &rgba_[(static_cast<size_t>(j) * static_cast<size_t>(width_) + static_cast<size_t>(i)) * 4];
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = 255;
        }
}

// Pixels with alpha are laid over what is there; the sheet itself stays opaque.
void ScreenSheet::Blit(int x, int y, int w, int h, const std::vector<uint8_t>& pixels) {
    // A buffer too short for w x h draws nothing, rather than being read past its end.
    if (pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    for (int j = 0; j < h; ++j) {
        if (y + j < 0 || y + j >= height_) continue;
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= width_) continue;
            const uint8_t* s =
                &pixels[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
            uint8_t* d = &rgba_[(static_cast<size_t>(y + j) * static_cast<size_t>(width_) +
                                 static_cast<size_t>(x + i)) *
                                4];
            const int a = s[3];
            // Adding 127 rounds the division to nearest. Alpha 255 gives the source exactly and 0
            // keeps the sheet's pixel; 200 over 30 at alpha 128 gives 115.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
        }
    }
}

void ScreenSheet::Label(Cell cell, const std::string& label, engine::sdl::SdlTextRasterizer& text) {
    const std::shared_ptr<engine::Texture2D> line =
        text.Render({engine::FontFace::Regular, kLabelPixels}, label);
    // Without a rendered line the cell keeps its picture and goes unlabelled.
    if (!line) return;
    // The rasterizer gives white coverage; tint it, and cut a label longer than its cell.
    const int w = std::min(line->width(), thumbWidth_), h = std::min(line->height(), kLabelHeight);
    const std::vector<uint8_t> src = line->ToRGBA32();
    std::vector<uint8_t> tinted(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Rows are stepped by the full line width, not the cut width w, or a shortened label
            // would come out skewed.
            const uint8_t alpha =
                src[(static_cast<size_t>(j) * static_cast<size_t>(line->width()) + static_cast<size_t>(i)) *
                        4 +
                    3];
            uint8_t* t =
                &tinted[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
            t[0] = static_cast<uint8_t>(kLabelColour >> 16);
            t[1] = static_cast<uint8_t>(kLabelColour >> 8);
            t[2] = static_cast<uint8_t>(kLabelColour);
            t[3] = alpha;
        }
    // Centred in the strip under the thumbnail. A cut label has w equal to the cell's width, so it
    // starts at the left edge and loses its end.
    Blit(cell.x + (thumbWidth_ - w) / 2, cell.y + thumbHeight_ + (kLabelHeight - h) / 2, w, h, tinted);
}
