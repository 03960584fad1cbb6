/*
 * Builds one sheet of thumbnails, filled row by row, with labels drawn in a tiny built-in font.
 * The constructor fixes the size of the sheet, after which Place scales a picture, centres it in
 * the cell for its index and has Label write below it.
 */
#include "ContactSheet.h"

#include <algorithm>

namespace pictures {

namespace {

constexpr int kPad = 6;
constexpr int kLabelHeight = 16;
constexpr int kGlyphScale = 2;

// 3 × 5 glyphs for the characters of picture names, one row per 3 bits, top row first.
struct Glyph {
    char ch;
    unsigned short rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'_', {0, 0, 0, 0, 7}}, {'b', {4, 4, 7, 5, 7}},
    {'a', {0, 6, 3, 5, 7}}, {'n', {0, 6, 5, 5, 5}}, {'e', {0, 7, 7, 4, 7}}, {'r', {0, 5, 6, 4, 4}},
};

}  // namespace

// The row count rounds up: 10 pictures in 4 columns give (10 + 3) / 4 = 3 rows. The column count
// must be above zero.
ContactSheet::ContactSheet(int count, int thumbSide, int columns)
    : thumb_(thumbSide),
      columns_(columns),
      sheet_(columns * (thumbSide + kPad) + kPad,
             ((count + columns - 1) / columns) * (thumbSide + kPad + kLabelHeight) + kPad, Hex(0x202024)) {}

void ContactSheet::Place(int index, const Canvas& picture, const std::string& label) {
    const int cellX = kPad + (index % columns_) * (thumb_ + kPad);
    const int cellY = kPad + (index / columns_) * (thumb_ + kPad + kLabelHeight);
    // Fit the picture in the square cell, keeping its proportions.
    float k = static_cast<float>(thumb_) / std::max(picture.width(), picture.height());
    // With a thumb of 200, a 1000 × 600 picture becomes 200 × 120 and sits 40 pixels down in its
    // cell. The lower limit of 1 keeps a very thin picture from shrinking to nothing.
    int w = std::max(1, static_cast<int>(picture.width() * k)),
        h = std::max(1, static_cast<int>(picture.height() * k));
    Canvas small = picture.Downscaled(w, h);
    int ox = cellX + (thumb_ - w) / 2, oy = cellY + (thumb_ - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet_.At(ox + x, oy + y) = small.At(x, y);
    Label(cellX, cellY + thumb_ + 3, label);
}

void ContactSheet::Label(int x, int y, const std::string& text) {
    for (char ch : text) {
        // A character without a glyph draws nothing but still takes its space. The mask 4 >> col
        // reads bits from the left, so a row of 6 fills the first two columns.
        for (const Glyph& g : kGlyphs) {
            if (g.ch != ch) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row] & (4 >> col))
                        for (int dy = 0; dy < kGlyphScale; ++dy)
                            for (int dx = 0; dx < kGlyphScale; ++dx) {
                                int px = x + col * kGlyphScale + dx, py = y + row * kGlyphScale + dy;
                                if (px < sheet_.width() && py < sheet_.height())
                                    sheet_.At(px, py) = Hex(0xe8e8e8);
                            }
        }
        // Three glyph columns and one blank, 8 pixels in all.
        x += 4 * kGlyphScale;
    }
}

}  // namespace pictures
