/*
 * Paints one column per theme on a single canvas and saves it as a PNG. Compose sizes the canvas
 * by the number of themes, then gives each a strip of its sprites at the bottom, a mock play
 * screen above it and a title on top. The mock uses two scales: Ui maps layout units to sheet
 * pixels, while the board and its frame go by a smaller scale for world units. Sprites are picked
 * by the slot numbers of Themes, but their padding comes from the shared Skin, so a themed panel,
 * pill or button must keep the same room round its shape as the skin's.
 */
#include "game/scenes/skin/ThemeSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rect.h"
#include "engine/render/TextRasterizer.h"
#include "engine/storage/FileSystem.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/SheetCanvas.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/Themes.h"
#include "game/scenes/skin/TypeScale.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Sprite;

// The mock screens are the 1080 x 1920 reference layout at this scale.
constexpr float kScale = 0.4f;
// kScreenW and kScreenH are 1080 x 1920 times kScale and must change with it.
constexpr int kScreenW = 432, kScreenH = 768, kGap = 28, kLabel = 70, kStrip = 330;

using Canvas = SheetCanvas;

// A stand-in for the picture on the placed pieces: hills under a sky.
Color Picture(float u, float v) {
    const Color sky = Color::Lerp(Palette::Hex(0xFFE0B0), Palette::Hex(0x86C9F5), v);
    // The hill line stays between 0.31 and 0.53, so v / hill is always defined and the sun around
    // 0.75 is never covered.
    const float hill = 0.42f + 0.07f * std::sin(u * 8.f) + 0.04f * std::sin(u * 21.f);
    if (v < hill) return Color::Lerp(Palette::Hex(0x3E9A5C), Palette::Hex(0x7CCB6E), v / hill);
    return std::hypot(u - 0.7f, v - 0.75f) < 0.08f ? Palette::Hex(0xFFD54F) : sky;
}

// A UI image of the reference layout: `units` in layout units, padded by the sprite's room.
Rect Ui(float ox, float oy, Rect units, SkinInsets pad = {}) {
    // `units` is the visible shape; the padding is added outside it before scaling. With x = 100,
    // width 200 and padding of 20 on each side, the image starts at ox + 32 and is 96 wide.
    return Rect{ox + (units.x - pad.left) * kScale, oy + (units.y - pad.bottom) * kScale,
                (units.width + pad.left + pad.right) * kScale,
                (units.height + pad.bottom + pad.top) * kScale};
}

// Sheet pixels per texture pixel of a UI sprite drawn sliced at the mock's scale.
float UiBorderScale(const Sprite& s) {
    // Dividing by the sprite's own density makes borders come out equally large however finely it
    // was painted: at the skin's density the factor is 0.4, and for a tray painted at half of it
    // 0.8.
    return kScale * Skin::kPixelsPerUnit / s.pixelsPerUnit();
}

void DrawScreen(Canvas& sheet, const ThemeConfig& theme, float ox, float oy) {
    const auto& spr = theme.lstSpr;
    // Gives null for a slot past the end of the list or left empty, and the drawing below then
    // skips that part. The theme keeps owning the sprite.
    auto at = [&](int slot) -> const Sprite* {
        return slot < static_cast<int>(spr.size()) && spr[static_cast<size_t>(slot)]
                   ? spr[static_cast<size_t>(slot)].get()
                   : nullptr;
    };
    // The backdrop sprites built by Themes are one flat colour, so a single pixel tells it;
    // without one the screen is mid-grey.
    const Color backdrop =
        at(Themes::kBackdrop) ? at(Themes::kBackdrop)->texture()->GetPixel(1, 1) : Color{0.5f, 0.5f, 0.5f, 1};
    sheet.FillRect(Rect{ox, oy, kScreenW, kScreenH}, backdrop);

    // The board as the play camera frames it: 2800 world units over the screen's height, its
    // centre at (600, 400) in the middle of the screen.
    const float world = 1920.f / 2800.f * kScale;
    // Subtracting the scaled (600, 400) puts that world point on the screen's middle. One world
    // unit is about 0.274 pixels, so the board is some 329 wide and starts about 51 right of ox
    // and 274 above oy.
    const float bx = ox + 540 * kScale - 600 * world, by = oy + 960 * kScale - 400 * world;
    const Rect board{bx, by, 1200 * world, 1200 * world};
    // The board goes under the pieces. These sample the picture by their place on the whole board,
    // so they show its lower left part at the right size.
    if (const Sprite* s = at(Themes::kBoard)) sheet.Draw(*s, board);
    // A corner of placed pieces.
    for (int y = static_cast<int>(board.y); y < static_cast<int>(board.y + board.height * 0.4f); ++y)
        for (int x = static_cast<int>(board.x); x < static_cast<int>(board.x + board.width * 0.6f); ++x)
            sheet.Put(x, y, Picture((x - board.x) / board.width, (y - board.y) / board.height));
    if (const Sprite* s = at(Themes::kFrame)) {
        // The frame sprite has 2 clear pixels and a rail of 16, so growing the board by 18 units
        // lays the rail's inner edge on the board's edge. It is painted at one pixel per world
        // unit, hence `world` as the border scale.
        const float m = 18 * world;
        sheet.DrawSliced(*s, Rect{board.x - m, board.y - m, board.width + 2 * m, board.height + 2 * m},
                         world);
    }

    const Skin& skin = Skin::Instance();
    // The tray along the bottom with a few loose pieces.
    if (const Sprite* s = at(Themes::kTrayPanel))
        sheet.DrawSliced(*s, Ui(ox, oy, Rect{0, 0, 1080, 389}, skin.Padding("panel")), UiBorderScale(*s));
    for (int i = 0; i < 5; ++i) {
        // Five pieces 196 apart end at 1014 of 1080. Each shows a slice 0.08 wide that carries on
        // from its neighbour's, from 0.6 up to 1.0 of the picture.
        const Rect piece = Ui(ox, oy, Rect{70.f + i * 196.f, 110, 160, 160});
        for (int y = static_cast<int>(piece.y); y < static_cast<int>(piece.yMax()); ++y)
            for (int x = static_cast<int>(piece.x); x < static_cast<int>(piece.xMax()); ++x)
                sheet.Put(x, y,
                          Picture(0.6f + i * 0.08f + (x - piece.x) / piece.width * 0.08f,
                                  0.3f + (y - piece.y) / piece.height * 0.5f));
    }

    // The top bar: back button, piece counter, clock.
    const float barY = 1920 - 30 - 170;
    // Font sizes are whole pixels, cut down: 64 gives 25 and 46 gives 18.
    const engine::TextStyle counter{engine::FontFace::Bold, static_cast<int>(64 * kScale)};
    const engine::TextStyle clock{engine::FontFace::Regular, static_cast<int>(46 * kScale)};
    const engine::TextStyle glyph{engine::FontFace::Icons, static_cast<int>(64 * kScale)};
    if (const Sprite* s = at(Themes::kPill)) {
        sheet.DrawSliced(*s, Ui(ox, oy, Rect{540 - 20 - 220, barY + 25, 440, 120}, skin.Padding("pill")),
                         UiBorderScale(*s));
        sheet.DrawSliced(*s, Ui(ox, oy, Rect{1080 - 30 - 280, barY + 30, 280, 110}, skin.Padding("pill")),
                         UiBorderScale(*s));
    }
    // Both texts sit on the centres of their pills: 300 + 440 / 2 = 520 and 770 + 280 / 2 = 910
    // across, and barY + 85 up for either height.
    sheet.TextCentred("12 / 36", counter, ox + 520 * kScale, oy + (barY + 85) * kScale, Palette::textDark);
    sheet.TextCentred("00:03:25", clock, ox + 910 * kScale, oy + (barY + 85) * kScale, Palette::textDark);

    // Round buttons: back in the bar, then the tools row, the last one the expand button.
    const SkinInsets roundPad = skin.Padding("button_round");
    const Sprite* face = at(Themes::kRoundButton);
    auto roundButton = [&](Rect r, const char* icon, Color color, int themedIcon) {
        if (face) sheet.Draw(*face, Ui(ox, oy, r, roundPad));
        // The lip below the face makes the face's centre 4 units higher than that of the whole
        // shape.
        const float cx = ox + (r.x + r.width / 2) * kScale, cy = oy + (r.y + r.height / 2 + 4) * kScale;
        // With a slot number of 0 or more the icon is the theme's sprite, and `icon` and `color`
        // are not read, so callers may pass null there. It is 62 units wide, as on the real
        // button.
        if (themedIcon >= 0) {
            if (const Sprite* s = at(themedIcon))
                sheet.Draw(*s, Rect{cx - 31 * kScale, cy - 31 * kScale, 62 * kScale, 62 * kScale});
        } else {
            sheet.TextCentred(icon, glyph, cx, cy, color);
        }
    };
    roundButton(Rect{30, barY + 20, 130, 130}, Icons::back, Palette::textDark, -1);
    const char* tools[] = {Icons::hint, Icons::border, Icons::eye, Icons::undo};
    // A row 130 high that ends 4 below the bar; the 6 centres buttons of 118 in it.
    const float toolY = barY - 4 - 130 + 6;
    for (int i = 0; i < 5; ++i) {
        const Rect r{185.f + i * 148.f, toolY, 118, 118};
        // `tools` has four entries, so the fifth button has to take the themed icon.
        if (i < 4)
            roundButton(r, tools[i], i == 1 ? Palette::textDark : Palette::primary, -1);
        else
            roundButton(r, nullptr, Color::white(), Themes::kCollapsed);
    }
    // The expanded icon, on a button of its own floating over the tray's corner.
    roundButton(Rect{930, 400, 118, 118}, nullptr, Color::white(), Themes::kExpanded);
}

// Every sprite of a theme at its own size (world sprites shrunk to fit) on a checker.
void DrawStrip(Canvas& sheet, const ThemeConfig& theme, float ox, float oy) {
    for (int y = 0; y < kStrip; ++y)
        for (int x = 0; x < kScreenW; ++x)
            sheet.Put(static_cast<int>(ox) + x, static_cast<int>(oy) + y,
                      ((x / 12 + y / 12) % 2) ? Palette::Hex(0x9BA8BF) : Palette::Hex(0x8995AE));
    float x = ox + 8;
    float rowTop = oy + kStrip - 8, rowHeight = 0;
    for (size_t i = 0; i < theme.lstSpr.size(); ++i) {
        const auto& s = theme.lstSpr[i];
        if (!s) continue;
        Rect r = s->rect();
        // Shrinks but never enlarges: the 256 board is fitted to 110, while a sprite of 96 stays
        // as it is.
        const float fit = std::min(1.f, 110.f / std::max(r.width, r.height));
        const float w = r.width * fit, h = r.height * fit;
        // No sprite is wider than 110 here, so it always fits an empty row. rowTop must drop
        // before rowHeight is cleared.
        if (x + w > ox + kScreenW - 8) x = ox + 8, rowTop -= rowHeight + 8, rowHeight = 0;
        sheet.Draw(*s, Rect{x, rowTop - h, w, h});
        x += w + 10;
        rowHeight = std::max(rowHeight, h);
    }
}

}  // namespace

std::shared_ptr<engine::Texture2D> ThemeSheet::Compose(const std::vector<ThemeConfig>& themes) {
    const int n = static_cast<int>(themes.size());
    // An empty list still gets the width of one column, 488, and so a valid blank sheet; five
    // themes take 5 * 460 + 28 = 2328.
    const int width = std::max(1, n) * (kScreenW + kGap) + kGap;
    const int height = kGap + kLabel + kScreenH + kGap + kStrip + kGap;
    Canvas sheet(width, height);
    sheet.FillRect(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, Palette::Hex(0xF4F5F8));
    for (int i = 0; i < n; ++i) {
        const float ox = static_cast<float>(kGap + i * (kScreenW + kGap));
        DrawStrip(sheet, themes[static_cast<size_t>(i)], ox, kGap);
        // The screen starts above the strip and its two gaps, at 386, and ends at 1154, where the
        // title's band of 70 begins.
        DrawScreen(sheet, themes[static_cast<size_t>(i)], ox, kGap * 2 + kStrip);
        // Themes beyond the built-in names are titled by their number, which keeps the index
        // inside the array.
        const std::string name =
            i < Themes::kCount ? Themes::Names()[static_cast<size_t>(i)] : std::to_string(i);
        sheet.TextCentred(std::to_string(i) + "  " + name, TypeScale::heading, ox + kScreenW / 2.f,
                          static_cast<float>(height - kGap - kLabel / 2), Palette::textDark);
    }
    return sheet.ToTexture();
}

bool ThemeSheet::Write(const std::vector<ThemeConfig>& themes, const std::string& path) {
    const std::vector<uint8_t> png = Compose(themes)->EncodeToPNG();
    // An empty encoding counts as failure and leaves `path` untouched.
    return !png.empty() && engine::FileSystem::WriteAtomic(path, png);
}
