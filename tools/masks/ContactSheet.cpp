/*
 * Composes the pieces of one mask set into a single opaque picture. Render() sizes a float canvas
 * for two areas, a spread-out grid and the assembled board, and has DrawPiece() paint each piece
 * once in both. DrawPiece() reads the finished atlas bytes through AtlasPixel(), so the sheet
 * shows the quantized sprites and not the set's own floats. Coordinates run with y up until the
 * last loop of Render(), which flips the rows and turns the colours into bytes. The atlas has to
 * be built from the same set, because cell positions are worked out from the set's sprite size.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "MaskAtlas.h"
#include "game/geometry/PieceMaskSet.h"
#include "game/geometry/Tile.h"

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// A stand-in picture with smooth colour, fine detail and straight lines, so seams, edge shading
// and mask fringes all show.
Rgb TestPicture(int x, int y) {
    const float u = static_cast<float>(x) / Puzzle::Tile::BGSize;
    const float v = static_cast<float>(y) / Puzzle::Tile::BGSize;
    // The base colours leave room for the ring's swing of 0.12: red stays within 0.13 to 0.97 and
    // blue within 0.23 to 0.97, so the pattern is not flattened by the clamp at the end.
    Rgb c{0.25f + 0.6f * u, 0.35f + 0.45f * v, 0.85f - 0.5f * u * v};
    const float dx = u - 0.62f, dy = v - 0.58f;
    const float ring = std::sin(std::sqrt(dx * dx + dy * dy) * 60.f);
    const float k = 0.12f * ring;
    c.r += k;
    c.g += k * 0.6f;
    c.b -= k;
    if (((x / 40) + (y / 40)) % 2 == 0) c = {c.r * 0.93f, c.g * 0.93f, c.b * 0.93f};
    return c;
}

struct Canvas {
    int width, height;
    std::vector<Rgb> pixels;  // bottom row first

    Canvas(int w, int h, Rgb fill)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    // Straight-alpha "over", the blend the game uses for every sprite.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
        Rgb& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a};
    }
};

// Takes y counted from the bottom and flips it to the stored order: with a height of 300, y = 0 is
// row 299. bpp must match the buffer, 1 for the mask and 4 for the shading.
const uint8_t* AtlasPixel(const std::vector<uint8_t>& atlas, const MaskAtlas& layout, int x, int y,
                          size_t bpp) {
    const size_t row = static_cast<size_t>(layout.height - 1 - y);
    return atlas.data() + (row * static_cast<size_t>(layout.width) + static_cast<size_t>(x)) * bpp;
}

// Draws piece (cx, cy) with its cell's lower-left corner at canvas (left, bottom).
void DrawPiece(Canvas& canvas, const PieceMaskSet& set, const MaskAtlas& atlas, int cx, int cy, int left,
               int bottom) {
    // A sprite is its cell plus a margin, and sprite pixel (m, m) is the cell's lower-left corner.
    // That is why m is subtracted both for the picture and for the canvas.
    const int s = set.spriteSize(), m = set.margin(), t = set.tileSize();
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const uint8_t* mask = AtlasPixel(atlas.mask, atlas, cx * s + x, cy * s + y, 1);
            // The margin of a border piece reaches outside the picture: with cx = 0, x = 0 and m =
            // 30 the column would be -30. Clamping repeats the picture's edge pixels there.
            const int bx = std::clamp(cx * t + x - m, 0, Puzzle::Tile::BGSize - 1);
            const int by = std::clamp(cy * t + y - m, 0, Puzzle::Tile::BGSize - 1);
            canvas.Blend(left + x - m, bottom + y - m, TestPicture(bx, by), mask[0] / 255.f);
        }
    }
    // The shading has to follow the picture, which would otherwise cover the bevel.
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const uint8_t* shade = AtlasPixel(atlas.shade, atlas, cx * s + x, cy * s + y, 4);
            canvas.Blend(left + x - m, bottom + y - m, {shade[0] / 255.f, shade[1] / 255.f, shade[2] / 255.f},
                         shade[3] / 255.f);
        }
    }
}

}  // namespace

ContactSheet ContactSheet::Render(const PieceMaskSet& set, const MaskAtlas& atlas) {
    const int n = set.numTile(), t = set.tileSize(), m = set.margin();
    // A gap of at least one margin keeps a sprite's margin off the neighbouring cells and inside
    // the canvas. With t = 100 and m = 30 the gap is 30, not 25.
    const int gap = std::max(t / 4, m);
    // There is a gap on both sides of every cell: 4 cells of 100 with gaps of 30 take 400 + 150 =
    // 550 pixels.
    const int spread = n * t + (n + 1) * gap;
    const int board = Puzzle::Tile::BGSize + 2 * m;
    Canvas canvas(spread + board + gap, std::max(spread, board), {0.24f, 0.27f, 0.25f});

    // Spread apart, drawn in the order loose pieces keep in play (column-major), so the shadows of
    // later pieces fall on earlier ones.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            DrawPiece(canvas, set, atlas, x, y, gap + x * (t + gap), gap + y * (t + gap));
    // In place.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) DrawPiece(canvas, set, atlas, x, y, spread + m + x * t, m + y * t);

    ContactSheet sheet;
    sheet.width = canvas.width;
    sheet.height = canvas.height;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const Rgb& c = canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(sheet.width) +
                                         static_cast<size_t>(x)];
            uint8_t* out = sheet.rgba.data() +
                           (static_cast<size_t>(sheet.height - 1 - y) * static_cast<size_t>(sheet.width) +
                            static_cast<size_t>(x)) *
                               4;
            auto q = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
            };
            out[0] = q(c.r);
            out[1] = q(c.g);
            out[2] = q(c.b);
            out[3] = 255;
        }
    }
    return sheet;
}
