/*
 * Checks the sprites the skin draws in code, mostly by reading their pixels back: nine-slice
 * borders, the outlines and colours of discs, badges and coins, and the equality of two separate
 * builds. Further tests cover the contrast of the palette, the order of the type scale, the UTF-8
 * of the icon glyphs and the contact sheet. Most tests read the shared Skin::Instance(); those
 * that need a certain diameter or a second copy call SkinFactory directly. Pixel row 0 is the
 * bottom of a texture throughout, so larger y means higher up.
 */
#include "game/scenes/skin/Skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/SkinFactory.h"
#include "game/scenes/skin/SkinSheet.h"
#include "game/scenes/skin/TypeScale.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// The local sprite handle ends with the call, so the returned reference is good only while the
// skin itself still holds the sprite.
const Texture2D& TextureOf(const Skin& skin, const std::string& name) {
    auto sprite = skin.Get(name);
    EXPECT_TRUE(sprite) << name;
    return *sprite->texture();
}

// Blended edge pixels are left out by the alpha test, while channels of 241 to 255 still pass, so
// slight shading doesn't lose a white shape.
bool IsWhite(Color32 c) {
    return c.a == 255 && c.r > 240 && c.g > 240 && c.b > 240;
}

// ---------------------------------------------------------------------------------------------
// The set

TEST(SkinTest, BuildsEveryNamedSpriteWithItsAccessor) {
    const Skin& skin = Skin::Instance();
    const std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> named{
        {"white", skin.white()},
        {"gradient_bg", skin.background()},
        {"panel", skin.panel()},
        {"card", skin.card()},
        {"card_mask", skin.cardMask()},
        {"button", skin.button()},
        {"button_pill", skin.buttonPill()},
        {"button_round", skin.buttonRound()},
        {"circle", skin.circle()},
        {"ring", skin.ring()},
        {"pill", skin.pill()},
        {"knob", skin.knob()},
        {"shadow", skin.shadow()},
        {"coin", skin.coin()},
        {"coin_small", skin.coinSmall()},
        {"badge_tick", skin.tickBadge()},
        {"badge_lock", skin.lockBadge()},
        {"badge_new", skin.newBadge()},
        {"badge_new_blank", skin.newBadgeBlank()},
        {"progress_track", skin.progressTrack()},
        {"progress_fill", skin.progressFill()},
    };
    // Equal counts make the list above complete: a sprite added to the skin without a row here
    // fails, as does one that was dropped.
    ASSERT_EQ(skin.names().size(), named.size());
    for (const auto& [name, sprite] : named) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite, skin.Get(name));
        EXPECT_EQ(sprite->name, name);
        EXPECT_EQ(sprite->pixelsPerUnit(), Skin::kPixelsPerUnit);
        // The rect must span the whole texture; the other tests rely on this when they use texture
        // coordinates as sprite coordinates.
        const engine::Rect r = sprite->rect();
        EXPECT_EQ(r.width, static_cast<float>(sprite->texture()->width()));
        EXPECT_EQ(r.height, static_cast<float>(sprite->texture()->height()));
    }
    // An unknown name is an ordinary answer, null and zero insets, not an error.
    EXPECT_EQ(skin.Get("no_such_sprite"), nullptr);
    EXPECT_EQ(skin.Padding("no_such_sprite"), SkinInsets{});
    EXPECT_EQ(&Skin::Instance(), &skin);
}

TEST(SkinTest, TwoBuildsDrawTheSamePixels) {
    const Skin a = SkinFactory::Build();
    const Skin b = SkinFactory::Build();
    ASSERT_EQ(a.names(), b.names());
    for (const std::string& name : a.names()) {
        SCOPED_TRACE(name);
        const auto sa = a.Get(name), sb = b.Get(name);
        // The textures must be separate objects, or the pixel comparison below would compare a
        // drawing with itself.
        EXPECT_NE(sa->texture(), sb->texture());
        EXPECT_EQ(sa->border, sb->border);
        EXPECT_EQ(a.Padding(name), b.Padding(name));
        const auto pa = sa->texture()->data(), pb = sb->texture()->data();
        EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end()));
    }
}

TEST(SkinTest, SpritesLoadAsResourcesUnderSkin) {
    Skin::RegisterResources();
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("Skin/coin"), Skin::Instance().coin());
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("Skin/panel.png"), Skin::Instance().panel());
    // Registrations are global, so they are dropped here before another test can load through
    // them.
    engine::Resources::ResetRegistrations();
}

TEST(SkinTest, FullyTransparentPixelsKeepTheShapeColour) {
    // Bilinear filtering mixes in the colour of transparent neighbours: black there would draw
    // a dark fringe around a white circle.
    const Texture2D& circle = TextureOf(Skin::Instance(), "circle");
    const Color32 corner = circle.GetPixel32(0, 0);
    EXPECT_EQ(corner.a, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 255);
    EXPECT_EQ(corner.b, 255);
}

// ---------------------------------------------------------------------------------------------
// Nine-slice borders

struct SliceCase {
    const char* name;
    bool slicedVertically;  // pills only stretch sideways
    // Whether the shape casts a shadow; only then are the rows below and above it compared.
    bool shadowed;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the bytes of the struct.
void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.name;
}

class SkinSliceTest : public testing::TestWithParam<SliceCase> {};

TEST_P(SkinSliceTest, BorderLeavesAStretchableMiddleAndKeepsTheCornersWhole) {
    const SliceCase c = GetParam();
    const Skin& skin = Skin::Instance();
    const auto sprite = skin.Get(c.name);
    ASSERT_TRUE(sprite);
    const Texture2D& t = *sprite->texture();
    const engine::SpriteBorder b = sprite->border;
    const int w = t.width(), h = t.height();

    // Inside the texture, at least one column (row) left to stretch.
    ASSERT_GT(b.left, 0);
    ASSERT_GT(b.right, 0);
    // One column must remain: at width 64, borders of 31 and 32 add up to 63 and just pass.
    EXPECT_LE(b.left + b.right, w - 1);
    // With width 40 and borders of 12, x0 is 12 and x1 is 28: columns 12 to 27 stretch, and the
    // loop below checks 11 to 28.
    const int x0 = static_cast<int>(b.left), x1 = w - static_cast<int>(b.right);  // middle [x0, x1)
    // A sprite that only stretches sideways may have no bottom or top border, so these are
    // demanded only of the others.
    if (c.slicedVertically) {
        ASSERT_GT(b.bottom, 0);
        ASSERT_GT(b.top, 0);
    }
    EXPECT_LE(b.bottom + b.top, h - 1);
    const int y0 = static_cast<int>(b.bottom), y1 = h - static_cast<int>(b.top);

    // The rounded corners lie wholly in the border: every column of the middle, and the one
    // the filter reads on either side, is the same top to bottom, so stretching repeats a
    // straight edge and never a piece of a curve.
    for (int x = std::max(0, x0 - 1); x <= std::min(w - 1, x1); ++x)
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(t.GetPixel32(x, y), t.GetPixel32(x0, y)) << "column " << x << " row " << y;
    // Rows may differ by a vertical gradient, which stretches smoothly, but not in outline, and
    // no pixel may change more than the middle of the row does (that would be a curve, such as
    // the lip under a button's face, being stretched).
    const SkinInsets pad = skin.Padding(c.name);
    // The centre of the visible shape, not of the texture, because the padding may differ between
    // bottom and top. With h 100, bottom 20 and top 10, cy is 20 + 70 / 2 = 55.
    const int cx = (x0 + x1) / 2, cy = static_cast<int>(pad.bottom + (h - pad.bottom - pad.top) / 2);
    // A single middle row has nothing to be compared with. The bottom and top borders asserted
    // above keep y0 - 1 and y1 inside the texture, so this loop needs no clamping as the column
    // loop does.
    if (c.slicedVertically && y1 - y0 >= 2) {
        for (int y = y0 - 1; y <= y1; ++y) {
            // The centre column stands for the pure gradient: whatever it changes between row y0
            // and row y is allowed to the rest of the row. If its largest channel change is 10,
            // other pixels may change by up to 13.
            const Color32 mid = t.GetPixel32(cx, y), mid0 = t.GetPixel32(cx, y0);
            const int gradient =
                std::max({std::abs(mid.r - mid0.r), std::abs(mid.g - mid0.g), std::abs(mid.b - mid0.b)});
            for (int x = 0; x < w; ++x) {
                const Color32 p = t.GetPixel32(x, y), q = t.GetPixel32(x, y0);
                ASSERT_EQ(p.a, q.a) << "row " << y << " column " << x;
                // The colour of a fully transparent pixel isn't seen, so for those the equal alpha
                // above is enough.
                if (p.a == 0) continue;
                const int change = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                ASSERT_LE(change, gradient + 3) << "row " << y << " column " << x;
            }
        }
    }
    // The stretched middle is solid shape, and the texture's corners are outside the curve.
    EXPECT_EQ(t.GetPixel32(cx, cy).a, 255);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_LT(t.GetPixel32(x, y).a, 40);

    if (c.shadowed) {
        // Lit from above: the shadow shows below the shape, hardly above it.
        const int below = static_cast<int>(pad.bottom) - 4, above = h - static_cast<int>(pad.top) + 3;
        EXPECT_GT(t.GetPixel32(cx, below).a, t.GetPixel32(cx, above).a + 8);
        const Color32 s = t.GetPixel32(cx, below);
        // The three channels must average below 128.
        EXPECT_LT(s.r + s.g + s.b, 3 * 128) << "shadow should be dark";
    }
}

INSTANTIATE_TEST_SUITE_P(Sliced, SkinSliceTest,
                         testing::Values(SliceCase{"panel", true, true}, SliceCase{"card", true, true},
                                         SliceCase{"card_mask", true, false}, SliceCase{"button", true, true},
                                         SliceCase{"button_pill", true, true}, SliceCase{"pill", true, false},
                                         SliceCase{"progress_track", true, false},
                                         SliceCase{"progress_fill", true, false},
                                         SliceCase{"badge_new_blank", false, true}),
                         [](const testing::TestParamInfo<SliceCase>& info) {
                             // The sprite name becomes the end of the test's name, so it may hold
                             // only letters, digits and underscores and must not occur twice in
                             // the list.
                             return std::string(info.param.name);
                         });

// Stricter than the slice test, which is content with a single column or row: these three must
// keep 16 pixels each way.
TEST(SkinTest, PanelsAndButtonsKeepARealMiddleToStretch) {
    const Skin& skin = Skin::Instance();
    for (const char* name : {"panel", "card", "button"}) {
        SCOPED_TRACE(name);
        const auto s = skin.Get(name);
        EXPECT_GE(s->rect().width - s->border.left - s->border.right, 16);
        EXPECT_GE(s->rect().height - s->border.bottom - s->border.top, 16);
    }
}

TEST(SkinTest, SliceMultiplierScalesTheVisibleShapeToTheAskedHeight) {
    const Skin& skin = Skin::Instance();
    const auto pill = skin.pill();
    const SkinInsets pad = skin.Padding("pill");
    // The multiplier is the visible height over the asked height, with the padding left out: 64
    // visible pixels asked to be 32 high give 2. A height of zero and an unknown name both fall
    // back to 1.
    const float visible = pill->rect().height - pad.bottom - pad.top;
    EXPECT_FLOAT_EQ(skin.SliceMultiplierForHeight("pill", visible / 2), 2.f);
    EXPECT_FLOAT_EQ(skin.SliceMultiplierForHeight("pill", visible), 1.f);
    EXPECT_FLOAT_EQ(skin.SliceMultiplierForHeight("pill", 0), 1.f);
    EXPECT_FLOAT_EQ(skin.SliceMultiplierForHeight("unknown", 10), 1.f);
}

// ---------------------------------------------------------------------------------------------
// Shapes

TEST(SkinTest, CircleIsOpaqueInsideWithAnAntiAliasedEdge) {
    // An even, an odd and a very small size. For 37 the centre is pixel 18, with 18 pixels on
    // either side.
    for (int diameter : {128, 37, 8}) {
        SCOPED_TRACE(diameter);
        const SkinSprite s = SkinFactory::Circle(diameter);
        const Texture2D& t = *s.sprite->texture();
        EXPECT_EQ(t.GetPixel32(diameter / 2, diameter / 2).a, 255);
        int partial = 0, inside = 0;
        for (int y = 0; y < diameter; ++y)
            for (int x = 0; x < diameter; ++x) {
                const uint8_t a = t.GetPixel32(x, y).a;
                partial += a > 0 && a < 255;
                // Summed alpha divided by 255 is the covered area in pixels, so a half-covered rim
                // pixel counts as half.
                inside += a;
            }
        EXPECT_GT(partial, diameter);  // a soft rim all round, not a staircase
        // Coverage adds up to the disc's area.
        const float r = diameter / 2.f - 0.5f;
        // For diameter 128 the radius is 63.5 and the area about 12668 pixels, give or take 64.
        // The tolerance grows with the diameter because the error sits along the rim, whose length
        // does too.
        EXPECT_NEAR(inside / 255.f, 3.14159265f * r * r, diameter * 0.5f);
    }
}

TEST(SkinTest, RingIsHollow) {
    const Texture2D& t = TextureOf(Skin::Instance(), "ring");
    const int c = t.width() / 2;
    EXPECT_EQ(t.GetPixel32(c, c).a, 0);
    // This row is 7 up from the bottom edge and the next sample 6 down from the top edge, so a
    // band that is thinner or set further in fails here.
    EXPECT_EQ(t.GetPixel32(c, 2 + 5).a, 255);  // in the band near the bottom
    EXPECT_EQ(t.GetPixel32(c, t.height() - 1 - 6).a, 255);
}

TEST(SkinTest, ShadowBlobFadesOutToTheEdge) {
    const Texture2D& t = TextureOf(Skin::Instance(), "shadow");
    const int c = t.width() / 2;
    // Halfway is taken from the centre to the right edge: for width 128, c is 64 and the sample is
    // column 96.
    const uint8_t centre = t.GetPixel32(c, c).a, halfway = t.GetPixel32(c + c / 2, c).a;
    EXPECT_GT(centre, halfway);
    EXPECT_GT(halfway, 0);
    EXPECT_EQ(t.GetPixel32(t.width() - 1, c).a, 0);
    EXPECT_EQ(t.GetPixel32(0, 0).a, 0);
}

TEST(SkinTest, BackgroundRunsFromTheTopColourToTheBottomColour) {
    const Texture2D& t = TextureOf(Skin::Instance(), "gradient_bg");
    // Row 0 is the bottom, so the top colour is read from the last row. Each channel checked may
    // be off by 2 levels.
    const Color32 top = t.GetPixel32(0, t.height() - 1), bottom = t.GetPixel32(0, 0);
    const Color32 wantTop = Color32::From(Palette::backgroundTop),
                  wantBottom = Color32::From(Palette::backgroundBottom);
    EXPECT_NEAR(top.r, wantTop.r, 2);
    EXPECT_NEAR(top.b, wantTop.b, 2);
    EXPECT_NEAR(bottom.r, wantBottom.r, 2);
    EXPECT_NEAR(bottom.g, wantBottom.g, 2);
    EXPECT_EQ(top.a, 255);
}

// Pixels of the middle third of a badge's disc.
struct CentreCount {
    // Coloured means opaque but not white, which includes the blended pixels where a white glyph
    // meets its disc. Translucent pixels count as neither.
    int white = 0, coloured = 0;
};
CentreCount CountCentre(const Texture2D& t) {
    CentreCount n;
    // Integer bounds with the upper one left out: for a width of 80 the columns run from 26 to 52.
    const int w = t.width(), h = t.height();
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x) {
            const Color32 p = t.GetPixel32(x, y);
            if (IsWhite(p))
                ++n.white;
            else if (p.a == 255)
                ++n.coloured;
        }
    return n;
}

TEST(SkinTest, TickBadgeIsAGreenDiscWithAWhiteCheck) {
    for (int diameter : {80, 40}) {
        SCOPED_TRACE(diameter);
        const SkinSprite badge = SkinFactory::TickBadge(diameter);
        const Texture2D& t = *badge.sprite->texture();
        const CentreCount n = CountCentre(t);
        EXPECT_GT(n.white, 0);
        // The check has to stay a thin mark; a white blob filling the centre would fail.
        EXPECT_GT(n.coloured, n.white / 2);
        // The disc beside the check is green.
        const Color32 p = t.GetPixel32(t.width() / 2, t.height() / 2 + diameter / 4 + 2);
        // The sample lies above the middle by a quarter of the diameter plus 2: 22 rows for 80, 12
        // for 40. The margins over red and blue rule out grey and white, whose channels are nearly
        // equal.
        EXPECT_GT(p.g, p.r + 40);
        EXPECT_GT(p.g, p.b + 20);
    }
}

TEST(SkinTest, LockBadgeShowsAPadlockWithAKeyholeEvenWhenSmall) {
    for (int diameter : {80, 40}) {
        SCOPED_TRACE(diameter);
        const SkinSprite badge = SkinFactory::LockBadge(diameter);
        const Texture2D& t = *badge.sprite->texture();
        EXPECT_GT(CountCentre(t).white, diameter / 2);
        // Up the middle from the bottom of the disc: grey disc, white body, the keyhole, white
        // body again, the shackle's opening (grey), the white shackle, grey disc.
        const int x = t.width() / 2;
        std::string runs;
        for (int y = 0; y < t.height(); ++y) {
            const Color32 p = t.GetPixel32(x, y);
            // Opaque pixels that aren't white all become 'g', so the grey disc, the keyhole and
            // the blended edges between white and grey share one letter. A soft edge thus joins
            // the neighbouring grey run instead of starting a new one.
            const char k = p.a < 200 ? '.' : IsWhite(p) ? 'W' : 'g';
            // A letter is added only when it changes, so the string records the order of the parts
            // and not their thickness, and one pattern serves both diameters.
            if (runs.empty() || runs.back() != k) runs.push_back(k);
        }
        // The pattern is searched for rather than compared whole, because transparent rows outside
        // the disc may add dots at the ends.
        EXPECT_NE(runs.find("gWgWgWg"), std::string::npos) << runs;
    }
}

TEST(SkinTest, CoinIsGoldAndOpaque) {
    for (const char* name : {"coin", "coin_small"}) {
        SCOPED_TRACE(name);
        const Texture2D& t = TextureOf(Skin::Instance(), name);
        int gold = 0, total = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const Color32 p = t.GetPixel32(x, y);
                // Soft edges and any translucent shadow are left out, so the share of gold is
                // measured on the solid coin alone.
                if (p.a < 255) continue;
                ++total;
                gold += p.r > 180 && p.r >= p.g && p.g > p.b + 40;
            }
        // More than 70 percent: of 1000 opaque pixels at least 701. The strict comparison also
        // fails a texture with no opaque pixel, where both sides are 0.
        EXPECT_GT(gold, total * 7 / 10);
        EXPECT_EQ(t.GetPixel32(0, 0).a, 0);
    }
}

TEST(SkinTest, NewBadgeCarriesTheWordAndTheBlankOneDoesNot) {
    const Skin& skin = Skin::Instance();
    const CentreCount word = CountCentre(TextureOf(skin, "badge_new"));
    const CentreCount blank = CountCentre(TextureOf(skin, "badge_new_blank"));
    EXPECT_GT(word.white, 40);
    EXPECT_GT(word.coloured, word.white);
    // With no white at all on the blank badge, the white counted on the other one must come from
    // its lettering.
    EXPECT_EQ(blank.white, 0);
    const Texture2D& t = TextureOf(skin, "badge_new_blank");
    const Color32 mid = t.GetPixel32(t.width() / 2, t.height() / 2);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.b, 140);
}

// ---------------------------------------------------------------------------------------------
// Palette, type and icons

float Luminance(engine::Color c) {
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
    // weights add up to 1, so black gives 0 and white 1. Alpha is ignored, so this suits opaque
    // colours only.
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    // Taking the larger luminance first makes the order of the arguments irrelevant. Equal colours
    // give 1, and black against white gives 1.05 / 0.05 = 21, the highest possible.
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(SkinPaletteTest, TextStaysReadableOnItsBackgrounds) {
    struct Pair {
        const char* what;
        engine::Color text, back;
        // The lowest ratio accepted. WCAG asks 4.5 of normal text and 3 of large text; 7 is its
        // stricter level.
        float minimum;
    };
    for (const Pair& p : {Pair{"dark on panel", Palette::textDark, Palette::surface, 7.f},
                          Pair{"dark on alt panel", Palette::textDark, Palette::surfaceAlt, 7.f},
                          Pair{"muted on panel", Palette::textMuted, Palette::surface, 3.f},
                          Pair{"light on primary", Palette::textLight, Palette::primary, 3.f},
                          Pair{"light on primary dark", Palette::textLight, Palette::primaryDark, 4.5f},
                          Pair{"light on danger", Palette::textLight, Palette::danger, 3.f},
                          Pair{"dark on coin", Palette::textDark, Palette::coin, 4.5f}}) {
        EXPECT_GE(Contrast(p.text, p.back), p.minimum) << p.what;
    }
    EXPECT_FLOAT_EQ(Palette::overlayDim.a, 0.6f);
    EXPECT_EQ(Palette::overlayDim.r + Palette::overlayDim.g + Palette::overlayDim.b, 0.f);
    // Bytes are divided by 255, so 0x80 becomes 128 / 255, slightly more than a half.
    EXPECT_EQ(Palette::Hex(0xFF8000, 0.5f), (engine::Color{1.f, 128 / 255.f, 0.f, 0.5f}));
}

TEST(SkinTypeScaleTest, SizesDescendAndIconsUseTheIconFace) {
    const std::vector<engine::TextStyle> text{TypeScale::display, TypeScale::title, TypeScale::heading,
                                              TypeScale::body, TypeScale::caption};
    // Strictly smaller at each step: two equal sizes fail. A new size belongs in this list at its
    // place in the order.
    for (size_t i = 1; i < text.size(); ++i) EXPECT_GT(text[i - 1].pixelSize, text[i].pixelSize) << i;
    for (const auto& s : text) EXPECT_NE(s.face, engine::FontFace::Icons);
    EXPECT_GE(TypeScale::button.pixelSize, TypeScale::body.pixelSize);
    EXPECT_EQ(TypeScale::button.face, engine::FontFace::Bold);
    for (const auto& s : {TypeScale::iconLarge, TypeScale::icon, TypeScale::iconSmall})
        EXPECT_EQ(s.face, engine::FontFace::Icons);
}

TEST(SkinIconsTest, EveryGlyphIsItsCodePointInUtf8) {
    std::set<std::string> names;
    for (const Icons::Entry& e : Icons::kAll) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "duplicate name";
        // The stored bytes and the code point are two spellings of one glyph; encoding one and
        // comparing catches a slip in either.
        EXPECT_EQ(std::string(e.utf8), Icons::ToUtf8(e.codePoint));
        // Font Awesome 4.7 lives in the private-use block F000..F2E0.
        EXPECT_GE(e.codePoint, 0xF000u);
        EXPECT_LE(e.codePoint, 0xF2E0u);
    }
    // The loop only shows that the table agrees with itself, so three glyphs are pinned to literal
    // bytes. EF 80 93 carries the bits F, 00 and 13 (hex), which is U+F013.
    EXPECT_STREQ(Icons::settings, "\xEF\x80\x93");
    EXPECT_STREQ(Icons::lock, "\xEF\x80\xA3");
    EXPECT_STREQ(Icons::puzzle, "\xEF\x84\xAE");
}

TEST(SkinIconsTest, ToUtf8EncodesEveryLength) {
    // One code point for each length from one to four bytes. U+00E9 splits into the bits 00011 and
    // 101001, giving C3 A9.
    EXPECT_EQ(Icons::ToUtf8(U'A'), "A");
    EXPECT_EQ(Icons::ToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(Icons::ToUtf8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(Icons::ToUtf8(0x1F600), "\xF0\x9F\x98\x80");
    // Surrogates and values above U+10FFFF have no UTF-8 form, and the answer is an empty string.
    EXPECT_EQ(Icons::ToUtf8(0xD800), "");
    EXPECT_EQ(Icons::ToUtf8(0x110000), "");
}

// ---------------------------------------------------------------------------------------------
// The contact sheet

TEST(SkinSheetTest, ComposesAnOpaqueSheet) {
    const auto sheet = SkinSheet::Compose(Skin::Instance());
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->width(), 1000);
    EXPECT_EQ(sheet->GetPixel32(sheet->width() / 2, sheet->height() / 2).a, 255);
}

// JIGSAW_SKIN_SHEET=/tmp/skin.png writes the sheet for a person to look at, and beside it
// skin_closeup.png with every sprite three times its size. Off by default, so test runs write
// no files.
TEST(SkinSheetTest, WritesTheSheetWhenAsked) {
    const char* path = std::getenv("JIGSAW_SKIN_SHEET");
    // An empty variable counts as unset. The skip returns at once, so the SDL codec and rasterizer
    // below are installed only when a sheet will be written.
    if (!path || !*path) GTEST_SKIP() << "set JIGSAW_SKIN_SHEET to a .png path to write the sheet";
    engine::sdl::InstallSdlImageCodec();
    engine::sdl::InstallSdlTextRasterizer();
    std::string closeUp = path;
    const size_t dot = closeUp.rfind(".png");
    // The ending is cut off before the suffix is added; a path without .png keeps its whole name,
    // so /tmp/skin also leads to /tmp/skin_closeup.png.
    closeUp = (dot == std::string::npos ? closeUp : closeUp.substr(0, dot)) + "_closeup.png";
    ASSERT_TRUE(SkinSheet::Write(Skin::Instance(), path, closeUp));
    EXPECT_TRUE(engine::FileSystem::IsFile(path));
    EXPECT_TRUE(engine::FileSystem::IsFile(closeUp));
}

}  // namespace
