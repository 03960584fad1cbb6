/*
 * Lays a skin's sprites out on a CPU canvas and turns the result into PNG files. Write asks
 * Compose for the main sheet and, if a second path is given, ComposeCloseUp for the magnified one;
 * both paint into a SheetCanvas and return its texture. On the canvas y grows upwards, so Compose
 * starts near the top and subtracts as it goes: where the sprite rows end decides where the popup
 * and the header beside it begin, while the small sizes and icons keep fixed heights near the
 * bottom. Later drawing lands over earlier, so backgrounds come first and badges last.
 */
#include "game/scenes/skin/SkinSheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/TextRasterizer.h"
#include "engine/storage/FileSystem.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/SheetCanvas.h"
#include "game/scenes/skin/TypeScale.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;

// The size is fixed and does not follow the content. The mock screens reach 1200 below the end of
// the sprite rows (the lower tiles), so added sprite rows push them down towards the small sizes
// at y = 60.
constexpr int kWidth = 1600, kHeight = 2200;

using Sheet = SheetCanvas;

// A stand-in picture for thumbnails: soft hills under a sky.
Color FakePicture(float u, float v, float hue) {
    const Color sky = Color::Lerp(Palette::Hex(0xFFE3B3), Palette::Hex(0x8ED1FF), v);
    // `hue` changes no colour: it shifts the phase of the hills and moves the sun sideways, so
    // that tiles side by side differ.
    const float hill = 0.35f + 0.08f * std::sin(u * 9.f + hue * 4.f) + 0.05f * std::sin(u * 23.f);
    const float hill2 = 0.22f + 0.06f * std::sin(u * 6.f - hue * 3.f + 1.f);
    // The front hill is tested first, so it hides the one behind. It stays between 0.16 and 0.28,
    // which keeps the division away from zero.
    if (v < hill2) return Color::Lerp(Palette::Hex(0x2E8B57), Palette::Hex(0x1F6F45), v / hill2);
    // Getting here means v >= hill2, so v < hill also proves hill > hill2 and the divisor is
    // positive, even though the two ranges overlap.
    if (v < hill)
        return Color::Lerp(Palette::Hex(0x7BC96F), Palette::Hex(0x56B15E), (v - hill2) / (hill - hill2));
    const float sun = std::hypot(u - 0.72f - hue * 0.1f, v - 0.72f);
    if (sun < 0.09f) return Palette::Hex(0xFFD54F);
    return sky;
}

// A picture tile: the card, and the picture rounded by the card's mask inside it.
void DrawTile(Sheet& sheet, const Skin& skin, Rect tile, float hue) {
    if (auto c = skin.card()) {
        // The padding is the image's room outside its visible edge. Growing the rectangle by it
        // puts the visible card, not its shadow, on `tile`.
        const SkinInsets cp = skin.Padding("card");
        sheet.Draw(*c,
                   Rect{tile.x - cp.left, tile.y - cp.bottom, tile.width + cp.left + cp.right,
                        tile.height + cp.bottom + cp.top},
                   Color::white(), true);
    }
    // The inset of 12 leaves a rim of the card showing: a tile of 360 holds a picture of 336.
    if (auto m = skin.cardMask())
        sheet.Masked(*m, Rect{tile.x + 12, tile.y + 12, tile.width - 24, tile.height - 24},
                     [hue](float u, float v) { return FakePicture(u, v, hue); });
}

}  // namespace

std::shared_ptr<Texture2D> SkinSheet::Compose(const Skin& skin) {
    Sheet sheet(kWidth, kHeight);
    // The background only changes from row to row.
    if (auto bg = skin.background()) {
        for (int y = 0; y < kHeight; ++y) {
            // One sample at the row's centre serves all 1600 pixels of the row; the half keeps the
            // sample between the row's two edges.
            const Color c = bg->texture()->GetPixelBilinear(0.5f, (y + 0.5f) / kHeight);
            for (int x = 0; x < kWidth; ++x) sheet.Put(x, y, c);
        }
    }
    const engine::TextStyle label{engine::FontFace::Regular, 22};
    const Color ink = Palette::textDark;

    // 1. Every sprite at its native size, in rows from the top.
    float x = 30, rowTop = kHeight - 30, rowHeight = 0;
    for (const std::string& name : skin.names()) {
        auto sprite = skin.Get(name);
        const Rect s = sprite->rect();
        // A cell is at least 110 wide to give the name room under a narrow sprite. A sprite of 60
        // is then centred, 25 in from the cell's left.
        const float w = std::max(s.width, 110.f);
        if (x + w > kWidth - 30) {
            x = 30;
            // Rows hang from rowTop, so a new row drops by the tallest sprite of the last one plus
            // 50: 32 down to the name and 18 more before the next sprites.
            rowTop -= rowHeight + 50;
            rowHeight = 0;
        }
        sheet.Draw(*sprite, Rect{x + (w - s.width) / 2, rowTop - s.height, s.width, s.height});
        sheet.Text(name, label, x, rowTop - s.height - 32, ink);
        x += w + 34;
        rowHeight = std::max(rowHeight, s.height);
    }
    // Wrapping takes off finished rows only, so the last row's height is still to be subtracted
    // here, with 80 for its names and a gap.
    float top = rowTop - rowHeight - 80;

    // 2. A popup as a screen would build it.
    const Rect popup{40, top - 860, 720, 860};
    if (auto p = skin.panel()) sheet.Draw(*p, popup, Color::white(), true);
    // Unlike the tile in DrawTile, `popup` is the whole image with its shadow room, so the content
    // is measured inwards: past the padding, then 48 on each side. With padding of 20 left and
    // right, inner is 720 - 40 - 96 = 584.
    const SkinInsets pad = skin.Padding("panel");
    const float left = popup.x + pad.left + 48, inner = popup.width - pad.left - pad.right - 96;
    const float popTop = popup.yMax() - pad.top;
    sheet.TextCentred("Unlock picture", TypeScale::heading, popup.x + popup.width / 2, popTop - 70, ink);
    // A rounded thumbnail with its badge.
    const Rect thumb{popup.x + popup.width / 2 - 150, popTop - 440, 300, 300};
    DrawTile(sheet, skin, thumb, 0.2f);
    if (auto lock = skin.lockBadge()) {
        const Rect r = lock->rect();
        // The image ends 14 beyond the tile's top and right edges, which makes the badge straddle
        // the corner.
        sheet.Draw(*lock, Rect{thumb.xMax() - r.width + 14, thumb.yMax() - r.height + 14, r.width, r.height});
    }
    // A progress bar.
    if (auto track = skin.progressTrack(); auto fill = skin.progressFill()) {
        const Rect t{left, thumb.y - 110, inner, 52};
        sheet.Draw(*track, t, Palette::surfaceAlt, true);
        // The fill keeps 6 clear of the track all round, and its share is taken of the width
        // inside that margin: a track of 584 gives 572 * 0.62, about 355. The caption is fixed
        // text, so change both together.
        sheet.Draw(*fill, Rect{t.x + 6, t.y + 6, (t.width - 12) * 0.62f, 40}, Palette::success, true);
        sheet.TextCentred("62%", TypeScale::caption, t.x + t.width / 2, t.y + 80, Palette::textMuted);
    }
    // Two buttons.
    const float buttonY = popup.y + pad.bottom + 36;
    const float bw = (inner - 30) / 2;
    if (auto b = skin.button()) {
        const Rect coinButton{left, buttonY, bw, 168}, videoButton{left + bw + 30, buttonY, bw, 168};
        const SkinInsets bp = skin.Padding("button");
        // The height that coin, icon and labels are centred on: the middle of what is left of 168
        // after the padding and 9 more at the bottom. With padding of 20 below and 11 above, that
        // is 29 + 128 / 2 = 93 over buttonY.
        const float faceY = buttonY + bp.bottom + 9 + (168 - bp.bottom - bp.top - 9) / 2;
        sheet.Draw(*b, coinButton, Palette::success, true);
        if (auto coin = skin.coinSmall()) sheet.Draw(*coin, Rect{left + bw / 2 - 70, faceY - 25, 50, 50});
        sheet.TextCentred("30", TypeScale::button, left + bw / 2 + 20, faceY, Palette::textLight);
        sheet.Draw(*b, videoButton, Palette::accent, true);
        sheet.TextCentred(Icons::video, TypeScale::iconSmall, videoButton.x + bw / 2 - 68, faceY,
                          Palette::textLight);
        sheet.TextCentred("Free", TypeScale::button, videoButton.x + bw / 2 + 28, faceY, Palette::textLight);
    }

    // 3. A home-screen header: round buttons, a coin counter, tabs and a grid of tiles.
    const float hx = popup.xMax() + 60, hTop = top;
    if (auto round = skin.buttonRound()) {
        const Rect r = round->rect();
        const Rect backRect{hx, hTop - r.height, r.width, r.height};
        sheet.Draw(*round, backRect, Color::white());
        // 86 above the image's bottom is the centre of the face, the same point as in the themes'
        // round button: 22 of room, 8 of lip and a radius of 56.
        sheet.TextCentred(Icons::back, TypeScale::icon, backRect.x + r.width / 2, backRect.y + 22 + 64,
                          Palette::primary);
        const Rect setRect{hx + r.width + 20, hTop - r.height, r.width, r.height};
        sheet.Draw(*round, setRect, Palette::primary);
        sheet.TextCentred(Icons::settings, TypeScale::icon, setRect.x + r.width / 2, setRect.y + 22 + 64,
                          Palette::textLight);
    }
    if (auto pill = skin.pill(); auto coin = skin.coin()) {
        const Rect chip{hx + 340, hTop - 110, 250, 68};
        sheet.Draw(*pill, chip, Color{0.f, 0.f, 0.f, 0.22f}, true);
        // The coin is 28 taller than the chip and starts 14 below it, so both share a centre line,
        // 34 above the chip's bottom, where the number goes too.
        sheet.Draw(*coin, Rect{chip.x - 14, chip.y - 14, 96, 96});
        sheet.TextCentred("1,250", engine::TextStyle{engine::FontFace::Bold, 46}, chip.x + 150, chip.y + 34,
                          Palette::textLight);
    }
    float ty = hTop - 240;
    if (auto pillButton = skin.buttonPill()) {
        const char* tabs[] = {Icons::image, Icons::calendar, Icons::trophy};
        for (int i = 0; i < 3; ++i) {
            const Rect r{hx + i * 250.f, ty - 160, 230, 160};
            sheet.Draw(*pillButton, r, i == 0 ? Palette::primary : Color::white(), true);
            sheet.TextCentred(tabs[i], TypeScale::icon, r.x + r.width / 2, r.y + 22 + 9 + 60,
                              i == 0 ? Palette::textLight : Palette::primary);
        }
    }
    // Past the 160 of the tabs and a gap of 40, to the top of the tiles.
    ty -= 200;
    // Tiles with their marks: new, locked, in progress, done.
    for (int i = 0; i < 4; ++i) {
        // Column by remainder, row by integer division: tile 3 sits 390 to the right and 400 down.
        const Rect tile{hx + (i % 2) * 390.f, ty - 360 - (i / 2) * 400.f, 360, 360};
        DrawTile(sheet, skin, tile, 0.3f * i);
        // The corner of the picture inside the card, with the same 12 as in DrawTile. Badges reach
        // 14 past it, so they stick out of the tile by 2.
        const float bx = tile.xMax() - 12, by = tile.yMax() - 12;
        if (i == 0) {
            if (auto b = skin.newBadge()) {
                const Rect r = b->rect();
                sheet.Draw(*b, Rect{tile.x + 2, by - r.height + 14, r.width, r.height});
            }
        } else if (i == 1) {
            // The shade must use the same rectangle as the picture in DrawTile, or it would spill
            // onto the card's rim. It goes on before the badge so that the lock stays bright.
            if (auto m = skin.cardMask())
                sheet.Masked(*m, Rect{tile.x + 12, tile.y + 12, tile.width - 24, tile.height - 24},
                             [](float, float) {
                                 return Color{0, 0, 0, 0.3f};
                             });
            if (auto b = skin.lockBadge()) {
                const Rect r = b->rect();
                sheet.Draw(*b, Rect{tile.x + (tile.width - r.width) / 2,
                                    tile.y + (tile.height - r.height) / 2, r.width, r.height});
            }
        } else if (i == 2) {
            if (auto p = skin.pill()) {
                const Rect r{tile.x + 24, by - 60, 130, 48};
                sheet.Draw(*p, r, Color{0, 0, 0, 0.45f}, true);
                sheet.TextCentred("37%", TypeScale::badge, r.x + r.width / 2, r.y + r.height / 2,
                                  Palette::textLight);
            }
        } else if (auto b = skin.tickBadge()) {
            const Rect r = b->rect();
            sheet.Draw(*b, Rect{bx - r.width + 14, by - r.height + 14, r.width, r.height});
        }
    }

    // 4. Small sizes, drawn as a scaled-down image would be.
    float sx = 40;
    const float sy = 60;
    const std::pair<const char*, float> small[] = {{"badge_lock", 56}, {"badge_lock", 40}, {"badge_tick", 56},
                                                   {"badge_tick", 40}, {"coin", 48},       {"coin_small", 36},
                                                   {"coin_small", 28}, {"badge_new", 34}};
    for (const auto& [name, height] : small) {
        auto s = skin.Get(name);
        // Only the height is given; the width follows by the same factor, so a sprite of 100 x 80
        // at height 40 becomes 50 wide.
        const float k = height / s->rect().height;
        sheet.Draw(*s, Rect{sx, sy, s->rect().width * k, height});
        sx += s->rect().width * k + 26;
    }
    // Every icon glyph, so a wrong code point shows as a missing box.
    float ix = 40;
    for (const Icons::Entry& e : Icons::kAll) {
        // One row only: it ends when the next glyph would start beyond x = 1520.
        if (ix > kWidth - 80) break;
        ix += 12 + sheet.Text(e.utf8, TypeScale::iconSmall, ix, sy + 90, Palette::textDark);
    }
    return sheet.ToTexture();
}

std::shared_ptr<Texture2D> SkinSheet::ComposeCloseUp(const Skin& skin, int scale) {
    scale = std::max(1, scale);
    const int width = 1800;
    // Lay out first to know the height.
    struct Place {
        // Holds the sprite between the two passes; x and y give its top left corner, with y
        // counted down from the sheet's top.
        std::shared_ptr<Sprite> sprite;
        int x, y;
    };
    std::vector<Place> places;
    int x = 20, y = 20, rowHeight = 0;
    for (const std::string& name : skin.names()) {
        auto s = skin.Get(name);
        // The whole texture counts, not the sprite's rectangle, because the painting pass copies
        // every texel.
        const int w = s->texture()->width() * scale, h = s->texture()->height() * scale;
        // The test x > 20 keeps a sprite too wide for any row from leaving an empty row behind.
        // The order matters: y needs the old rowHeight before it is cleared. At scale 3, textures
        // of 140 x 152 take 420 x 456, so four fit and the fifth starts a row at y = 496.
        if (x + w > width - 20 && x > 20) x = 20, y += rowHeight + 20, rowHeight = 0;
        places.push_back({s, x, y});
        x += w + 20;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = y + rowHeight + 20;
    Sheet sheet(width, height);
    // A mid-tone checker shows white shapes and their shadows alike.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            sheet.Put(px, py, ((px / 16 + py / 16) % 2) ? Palette::Hex(0x9BB6E0) : Palette::Hex(0x8FAAD6));
    for (const Place& p : places) {
        const Texture2D& t = *p.sprite->texture();
        for (int ty = 0; ty < t.height(); ++ty)
            for (int tx = 0; tx < t.width(); ++tx) {
                const Color c = t.GetPixel(tx, ty);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        sheet.Put(p.x + tx * scale + dx,
                                  height - 1 - (p.y + (t.height() - 1 - ty) * scale + dy), c);
            }
    }
    return sheet.ToTexture();
}

bool SkinSheet::Write(const Skin& skin, const std::string& path, const std::string& closeUpPath) {
    const std::vector<uint8_t> png = Compose(skin)->EncodeToPNG();
    if (png.empty() || !engine::FileSystem::WriteAtomic(path, png)) return false;
    if (closeUpPath.empty()) return true;
    const std::vector<uint8_t> closeUp = ComposeCloseUp(skin, 3)->EncodeToPNG();
    // If this step fails the result is false, though the main sheet has already been written.
    return !closeUp.empty() && engine::FileSystem::WriteAtomic(closeUpPath, closeUp);
}
