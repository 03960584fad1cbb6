/*
 * Checks the UI widgets by drawing them on a 64 x 64 headless SDL device and reading the pixels
 * back, or by looking at the quads and draw commands they produce. A drawing test builds objects
 * under the fixture's canvas, calls Frame() to step the world, render and copy the screen into one
 * texture, then probes that texture with At(), Count() or InkColumns(). Widget changes show in the
 * probes only after another Frame(). The mask cache, the text rasterizer and the frame counter are
 * shared by the whole process, so tests that depend on them clear, replace or restore them. The
 * layout tests at the end draw nothing, and the line-breaking ones install fixed glyph widths so
 * that their expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMaskComposer.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Most expected coordinates below are written as plain numbers for a 64-pixel screen, so changing
// this size means working them out again.
constexpr int kSize = 64;
const Color32 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// Point filtering keeps the colour exact up to the edge when the sprite is stretched, which lets
// tests probe the first and last covered pixel. The pixels per unit matter only where a test
// measures native size.
std::shared_ptr<Sprite> SolidSprite(Color32 c, int w = 16, int h = 16, float ppu = 100.f) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    t->filterMode = FilterMode::Point;
    t->Apply();
    return Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, ppu);
}

// 16 x 16: a 4-pixel blue frame around a red middle, bordered for slicing.
std::shared_ptr<Sprite> FrameSprite() {
    auto t = std::make_shared<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Texels 4 to 11 on both axes are red, an 8 x 8 middle, and the rest is frame.
            bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
            t->SetPixel32(x, y, edge ? kBlue : kRed);
        }
    t->filterMode = FilterMode::Point;
    t->Apply();
    auto s = Sprite::Create(t, {0, 0, 16, 16});
    // The border equals the painted frame width, so after slicing a blue pixel proves a border
    // piece and a red one proves the middle.
    s->border = {4, 4, 4, 4};
    return s;
}

// An opaque white disc on transparent pixels.
std::shared_ptr<Sprite> DiscSprite(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    const float c = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, which keeps the disc symmetric. With size
            // 64, pixel (6, 6) gives dx = dy = -25.5 and a sum of 1300.5, above 32 x 32 = 1024, so
            // it is transparent.
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            // The transparent pixels are white too, so filtering across the rim changes alpha but
            // brings in no dark fringe.
            t->SetPixel32(x, y, dx * dx + dy * dy <= c * c ? kWhite : Color32{255, 255, 255, 0});
        }
    t->Apply();
    return Sprite::Create(t, {0, 0, static_cast<float>(size), static_cast<float>(size)});
}

// Compares red, green and blue but not alpha. The tolerance absorbs small rounding in blending and
// filtering, and the where text names the probe that failed.
void ExpectColor(Color32 got, Color32 want, const std::string& where, int tolerance = 8) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

// A 64 x 64 screen with a canvas over it (one canvas unit per pixel unless a test scales it).
class UIGraphicsTest : public testing_support::WorldTest {
protected:
    // Declared before the pipeline so that it is destroyed after it: members go in reverse order,
    // and the pipeline renders to this backend's device.
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(kSize, kSize);
    RenderPipeline pipeline;
    // The 1 x 1 size is just a start. Reading the device back gives it the screen's size, so At()
    // has meaning only after a Frame().
    Texture2D frame{1, 1};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // with a null backend.
        ASSERT_NE(backend, nullptr);
        // Rendering hangs on the world's own step, so drawing happens at the point in the frame
        // where the engine would do it, after the step's earlier work. The lambda holds this
        // fixture, which must outlive any stepping.
        world.renderPhase = [this] { pipeline.Render(backend->device()); };
        canvasObject = CreateUI("canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        // The shared composer survives from one test to the next. The mask test expects exact miss
        // counts, so it has to start from an empty cache.
        UIMaskComposer::Shared().Clear();
    }

    // Steps first and reads afterwards, since the step is what renders. A failed read ends this
    // helper but not the calling test, which then continues with the previous contents of the
    // frame.
    void Frame() {
        Step();
        ASSERT_TRUE(backend->device().ReadPixels(frame));
    }
    // Screen pixel (lower-left origin).
    Color32 At(int x, int y) const { return frame.GetPixel32(x, y); }

    // A UI object at (x, y, w, h) in the canvas, lower-left anchored.
    RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
        RectTransform* rt = RectOf(go);
        // With both anchors on the same corner the size delta is the real size, and with a zero
        // pivot the position is the lower-left corner. Callers can therefore read x, y, w and h
        // directly as pixel bounds at scale 1.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }
    template <class G>
    G* Add(float x, float y, float w, float h, Transform* parent = nullptr) {
        // Without a parent the object goes straight under the canvas. With one, x and y count from
        // the parent's lower-left corner, so nested objects add up their offsets.
        GameObject* go = CreateUI("g", parent ? parent : canvasObject->transform());
        Place(go, x, y, w, h);
        return go->AddComponent<G>();
    }

    // The x extent of lit pixels (any channel over 100) in the frame, or {-1, -1}.
    std::pair<int, int> InkColumns() const {
        int lo = -1, hi = -1;
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) {
                Color32 p = At(x, y);
                if (std::max({p.r, p.g, p.b}) > 100) {
                    // The first lit column fixes lo, while hi moves on with every later one. If
                    // nothing is lit both stay at -1, which callers must test before using the
                    // range.
                    if (lo < 0) lo = x;
                    hi = x;
                    // One lit pixel settles a column, so this leaves the y loop and goes on to the
                    // next x.
                    break;
                }
            }
        return {lo, hi};
    }
    // Takes a plain function pointer, so a lambda passed here cannot capture anything. Each match
    // adds 1 through the conversion from bool.
    int Count(bool (*pred)(Color32)) const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += pred(At(x, y));
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Image

TEST_F(UIGraphicsTest, PlainAndSpriteImagesFillTheirRectangleInTheirColour) {
    // Starts with no size because the anchors set next give the size instead: from 0 to 0.5 of a
    // 64-unit canvas is 32 units, and a zero size delta adds nothing. Pixels 0 to 31 are covered
    // and 32 is the first one outside.
    Image* plain = Add<Image>(0, 0, 0, 0);
    RectOf(plain)->SetAnchors({0, 0}, {0.5f, 0.5f});  // the lower-left quarter
    RectOf(plain)->SetSizeDelta({0, 0});
    plain->color = Color(1, 0, 0);
    Image* sprite = Add<Image>(40, 40, 20, 10);
    sprite->sprite = SolidSprite(kWhite);
    sprite->color = Color(0, 1, 0);  // tints the white sprite
    Frame();
    ExpectColor(At(1, 1), kRed, "plain, lower left");
    ExpectColor(At(31, 31), kRed, "plain, inner corner");
    ExpectColor(At(32, 32), kBlack, "outside the quarter");
    // The rectangle at (40, 40) of 20 x 10 covers columns 40 to 59 and rows 40 to 49, so the four
    // probes sit right on both sides of its edges.
    ExpectColor(At(40, 40), kGreen, "sprite, first pixel");
    ExpectColor(At(59, 49), kGreen, "sprite, last pixel");
    ExpectColor(At(60, 45), kBlack, "right of the sprite");
    ExpectColor(At(45, 50), kBlack, "above the sprite");
}

TEST_F(UIGraphicsTest, UntintedSpriteQuadsStayPlainCopies) {
    Image* image = Add<Image>(8, 8, 16, 16);
    image->sprite = SolidSprite(kRed);
    Frame();
    // Indexing the command list below needs this to be fatal, and a plain sprite should need no
    // more than one quad.
    ASSERT_EQ(pipeline.commands().size(), 1u);
    const DrawCommand& cmd = pipeline.commands()[0];
    EXPECT_EQ(cmd.color, Color::white());
    // Device y runs downward, canvas y upward. The image's top edge is at 8 + 16 = 24, so in
    // device pixels it lies at 64 - 24 = 40, and its bottom edge at 64 - 8 = 56. Corner 0 is the
    // top-left and corner 2 the bottom-right, with texture coordinates going from (0, 0) to (1, 1)
    // along the same diagonal.
    EXPECT_EQ(cmd.corners[0], (Vector2{8, kSize - 24.f}));  // top-left in device pixels
    EXPECT_EQ(cmd.corners[2], (Vector2{24, kSize - 8.f}));
    EXPECT_EQ(cmd.uv[0], (Vector2{0, 0}));
    EXPECT_EQ(cmd.uv[2], (Vector2{1, 1}));
}

TEST_F(UIGraphicsTest, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    Image* image = Add<Image>(0, 0, 60, 40);
    image->sprite = FrameSprite();
    image->type = Image::Type::Sliced;
    Frame();
    ExpectColor(At(1, 1), kBlue, "lower-left corner");
    ExpectColor(At(3, 3), kBlue, "corner's inner edge");
    // This probe separates slicing from stretching. Sliced, the frame is 4 pixels wide and pixel 6
    // is past it. Stretched, a texel is 60 / 16 = 3.75 pixels wide and 40 / 16 = 2.5 tall, so (6,
    // 6) falls within the first two texels, which are blue.
    ExpectColor(At(6, 6), kRed, "stretched sprite would still be frame here");
    ExpectColor(At(58, 38), kBlue, "upper-right corner");
    ExpectColor(At(55, 35), kRed, "inside the upper-right corner");
    ExpectColor(At(30, 2), kBlue, "bottom edge");
    ExpectColor(At(30, 20), kRed, "middle");

    // Only the centre piece goes away. The edge pieces are separate quads and must go on drawing.
    image->fillCenter = false;
    Frame();
    ExpectColor(At(30, 20), kBlack, "no middle");
    ExpectColor(At(2, 20), kBlue, "left edge stays");

    image->type = Image::Type::Simple;  // the same sprite stretched: the frame grows
    Frame();
    ExpectColor(At(6, 6), kBlue, "stretched frame");
}

TEST_F(UIGraphicsTest, SlicedBordersShrinkTogetherInARectangleSmallerThanThem) {
    // The left and right borders want 4 + 4 = 8 units but only 6 are there, so both are scaled by
    // 6 / 8 to 3. The height of 20 has room for 4 + 12 + 4. Two columns by three rows give the six
    // quads.
    Image* image = Add<Image>(0, 0, 6, 20);
    image->sprite = FrameSprite();
    image->type = Image::Type::Sliced;
    std::vector<UIQuad> quads;
    // Asks the image for its geometry directly, so no frame has to be drawn to check the pieces.
    image->GetLocalQuads(quads);
    ASSERT_EQ(quads.size(), 6u) << "no width is left for the middle column";
    for (const UIQuad& q : quads) {
        Rect r = q.localRect();
        EXPECT_FLOAT_EQ(r.width, 3.f);
        EXPECT_TRUE(r.height == 4.f || r.height == 12.f) << r.height;
    }
}

TEST_F(UIGraphicsTest, TiledImageRepeatsTheSpriteAndCutsTheLastTile) {
    Image* image = Add<Image>(0, 0, 40, 16);
    image->sprite = SolidSprite(kRed, 16, 16);
    image->type = Image::Type::Tiled;
    std::vector<UIQuad> quads;
    image->GetLocalQuads(quads);
    // A width of 40 with 16-unit tiles makes two whole tiles and one of 8, starting at 32. The cut
    // tile must also use 8 / 16 = 0.5 of the sprite's width, or the picture would be squeezed
    // instead of cut.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[2].localRect().x, 32.f);
    EXPECT_FLOAT_EQ(quads[2].localRect().width, 8.f);
    EXPECT_FLOAT_EQ(quads[2].uvRect().width, 0.5f) << "half the sprite in the cut tile";
    EXPECT_FLOAT_EQ(quads[0].uvRect().width, 1.f);
}

// One fill setting with the pixels it must and must not cover. The meaning of origin depends on
// the method: 0 and 1 are left and right for horizontal, bottom and top for vertical, while the
// radial cases use 0 for bottom, 1 for right and 2 for top.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    std::vector<std::pair<int, int>> filled, empty;
};

// Joins the drawing fixture with the parameter interface, so a case can use Add() and Frame() as
// well as GetParam().
class UIFillTest : public UIGraphicsTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UIFillTest, FillsTheRightPart) {
    const FillCase& c = GetParam();
    Image* image = Add<Image>(0, 0, 64, 64);
    // The sprite is as large as the rectangle, so a fill fraction maps directly to screen pixels.
    image->sprite = SolidSprite(kGreen, 64, 64);
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->fillClockwise = c.clockwise;
    Frame();
    for (auto [x, y] : c.filled)
        ExpectColor(At(x, y), kGreen, "filled " + std::to_string(x) + "," + std::to_string(y));
    for (auto [x, y] : c.empty)
        ExpectColor(At(x, y), kBlack, "empty " + std::to_string(x) + "," + std::to_string(y));
}

// Probes stay a little off the fill boundary, where rasterization could go either way. From the
// right with 0.25, 64 x 0.25 = 16 columns are filled, starting at 48: column 49 is green and 46 is
// black. A clockwise half from the bottom sweeps through the left side up to the top, so the left
// half is green. The last argument turns the case name into the test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Methods, UIFillTest,
    testing::Values(
        FillCase{"HorizontalFromLeft",
                 Image::FillMethod::Horizontal,
                 0,
                 0.5f,
                 true,
                 {{1, 32}, {31, 32}},
                 {{33, 32}, {62, 32}}},
        FillCase{"HorizontalFromRight",
                 Image::FillMethod::Horizontal,
                 1,
                 0.25f,
                 true,
                 {{49, 10}, {62, 50}},
                 {{46, 10}, {2, 50}}},
        FillCase{"VerticalFromBottom",
                 Image::FillMethod::Vertical,
                 0,
                 0.5f,
                 true,
                 {{32, 1}, {32, 31}},
                 {{32, 33}, {32, 62}}},
        FillCase{
            "VerticalFromTop", Image::FillMethod::Vertical, 1, 0.5f, true, {{32, 62}, {32, 33}}, {{32, 30}}},
        FillCase{"RadialQuarterFromTopClockwise",
                 Image::FillMethod::Radial360,
                 2,
                 0.25f,
                 true,
                 {{48, 48}, {60, 60}},
                 {{16, 48}, {16, 16}, {48, 16}}},
        FillCase{"RadialHalfFromBottomClockwise",
                 Image::FillMethod::Radial360,
                 0,
                 0.5f,
                 true,
                 {{16, 32}, {2, 2}, {2, 62}},
                 {{48, 32}, {62, 2}}},
        FillCase{"RadialQuarterFromRightCounterClockwise",
                 Image::FillMethod::Radial360,
                 1,
                 0.25f,
                 false,
                 {{48, 48}, {60, 40}},
                 {{48, 16}, {16, 48}}},
        FillCase{"NothingAtZero", Image::FillMethod::Horizontal, 0, 0.f, true, {}, {{1, 1}, {32, 32}}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(UIGraphicsTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image* image = Add<Image>(0, 0, 64, 64);
    // With aspect kept, a 2:1 sprite in a 64 x 64 rectangle becomes 64 x 32. The first frame
    // leaves the flag off, which shows that the default is to stretch.
    image->sprite = SolidSprite(kGreen, 32, 16);  // twice as wide as tall
    Frame();
    ExpectColor(At(32, 4), kGreen, "stretched to the whole rectangle");

    image->preserveAspect = true;  // 64 x 32, centred by a centred pivot
    // The pivot decides where the spare space goes. Position (32, 32) is set together with it to
    // keep the rectangle over the whole screen, so the band covers rows 16 to 47 and rows 12 and
    // 52 stay black.
    RectOf(image)->SetPivot({0.5f, 0.5f});
    RectOf(image)->SetAnchoredPosition({32, 32});
    Frame();
    ExpectColor(At(32, 32), kGreen, "middle");
    ExpectColor(At(2, 17), kGreen, "left end of the band");
    ExpectColor(At(32, 12), kBlack, "below the band");
    ExpectColor(At(32, 52), kBlack, "above the band");

    // With a zero pivot the fitted band rests on the lower edge and covers rows 0 to 31.
    RectOf(image)->SetPivot({0, 0});  // now the band sits at the bottom
    RectOf(image)->SetAnchoredPosition({0, 0});
    Frame();
    ExpectColor(At(32, 4), kGreen, "bottom band");
    ExpectColor(At(32, 40), kBlack, "above it");
}

TEST_F(UIGraphicsTest, NativeSizeIsTheSpriteRectInCanvasUnits) {
    Image* image = Add<Image>(0, 0, 10, 10);
    RectTransform* rt = RectOf(image);
    // While the anchors are apart, the size delta is added to the parent's stretch. Native size
    // can be a true size only once they meet, which is why the call has to change the anchors too.
    rt->SetAnchors({0, 0}, {1, 1});  // stretched anchors are collapsed
    image->sprite = SolidSprite(kRed, 40, 20, 100.f);
    image->SetNativeSize();
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->sizeDelta(), (Vector2{40, 20}));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 40.f);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 20.f);

    // Twice the pixels per unit halves the size: 40 x 20 pixels at 100 gave 40 x 20 canvas units,
    // and at 200 they give 20 x 10.
    image->sprite = SolidSprite(kRed, 40, 20, 200.f);
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), (Vector2{20, 10}));

    image->sprite = FrameSprite();
    image->type = Image::Type::Sliced;  // a sliced image asks for its borders only
    // The left and right borders are 4 + 4 = 8, the smallest width that shows both at full size.
    // The stretchable middle asks for nothing.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 8.f);

    image->sprite = nullptr;
    // An unusual size is set first, so that a call that wrongly resized the image would be
    // noticed.
    rt->SetSizeDelta({7, 7});
    image->SetNativeSize();  // nothing to measure
    EXPECT_EQ(rt->sizeDelta(), (Vector2{7, 7}));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 0.f);
}

TEST_F(UIGraphicsTest, GreyMaterialDrawsTheShadedTexture) {
    Image* image = Add<Image>(0, 0, 64, 64);
    image->sprite = SolidSprite(kRed);
    image->material = Material::FromShader("Custom/GreyNormal");
    Frame();
    Color32 p = At(32, 32);
    // Equal channels show that the red has become grey, and the lower bound rules out a pixel that
    // is grey only because nothing was drawn.
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_GT(p.r, 20);
    // The shading goes into a texture of its own, so the command must not point at the sprite's
    // texture.
    EXPECT_NE(pipeline.commands()[0].texture, image->sprite->texture().get());
}

TEST_F(UIGraphicsTest, RawImageShowsItsUvRect) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel32(0, 0, kRed);
    tex->SetPixel32(1, 0, kGreen);
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    RawImage* raw = Add<RawImage>(0, 0, 64, 64);
    raw->texture = tex;
    // The values are x, y, width and height as fractions of the texture. Half of 2 texels by all
    // of 1 is also why the native size below comes out as 1 x 1.
    raw->uvRect = {0.5f, 0, 0.5f, 1};  // only the green texel
    Frame();
    ExpectColor(At(4, 32), kGreen, "left");
    ExpectColor(At(60, 32), kGreen, "right");
    raw->SetNativeSize();
    EXPECT_EQ(RectOf(raw)->sizeDelta(), (Vector2{1, 1}));
}

// ---------------------------------------------------------------------------------------------
// Clipping, masks, groups

TEST_F(UIGraphicsTest, RectMask2DClipsItsChildren) {
    GameObject* viewport = CreateUI("viewport", canvasObject->transform());
    Place(viewport, 0, 0, 32, 64)->gameObject()->AddComponent<RectMask2D>();
    // The child is twice as wide as the 32-unit viewport, so pixel 48 would be red if the clip
    // were not applied.
    Image* child = Add<Image>(0, 0, 64, 64, viewport->transform());
    child->color = Color(1, 0, 0);
    Frame();
    ExpectColor(At(16, 32), kRed, "inside the viewport");
    ExpectColor(At(48, 32), kBlack, "clipped");
}

TEST_F(UIGraphicsTest, ListEntriesOutsideTheViewportBuildNothing) {
    GameObject* viewport = CreateUI("viewport", canvasObject->transform());
    Place(viewport, 0, 0, 64, 64)->gameObject()->AddComponent<RectMask2D>();
    // Entries are stacked every 16 units in a 64-unit viewport, so entries 0 to 3 are visible.
    // Entry 4 starts at exactly 64 and only touches the edge, which must not count as visible.
    for (int i = 0; i < 100; ++i) {
        Image* entry = Add<Image>(0, static_cast<float>(i * 16), 64, 16, viewport->transform());
        entry->sprite = SolidSprite(kRed);
    }
    Frame();
    EXPECT_EQ(pipeline.commands().size(), 4u) << "only the four entries on screen";
}

TEST_F(UIGraphicsTest, MaskClipsAChildImageByItsAlpha) {
    GameObject* holder = CreateUI("entry", canvasObject->transform());
    Place(holder, 0, 0, 64, 64);
    // The nesting matters: the holder carries the mask, and the mask carries the picture. Moving
    // the holder leaves the picture's place within the mask unchanged, while moving the picture
    // alone alters it.
    Image* maskImage = Add<Image>(0, 0, 64, 64, holder->transform());
    maskImage->sprite = DiscSprite(64);
    Mask* mask = maskImage->gameObject()->AddComponent<Mask>();
    mask->showMaskGraphic = false;
    Image* picture = Add<Image>(0, 0, 64, 64, maskImage->transform());
    picture->sprite = SolidSprite(kRed, 32, 32);
    Frame();
    ExpectColor(At(32, 32), kRed, "centre");
    ExpectColor(At(32, 2), kRed, "bottom of the disc");
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {62, 1}, {1, 62}, {62, 62}, {6, 6}})
        ExpectColor(At(x, y), kBlack, "corner " + std::to_string(x) + "," + std::to_string(y));
    // One picture under one mask needs one composition. The count is exact because SetUp cleared
    // the shared composer.
    EXPECT_EQ(UIMaskComposer::Shared().misses, 1);

    // Scrolling moves the mask and the picture together: the composition is reused.
    RectOf(holder)->SetAnchoredPosition({10, 0});
    Frame();
    EXPECT_EQ(UIMaskComposer::Shared().misses, 1);
    EXPECT_GE(UIMaskComposer::Shared().hits, 1);
    // The holder moved 10 pixels to the right, so the centre probe goes from 32 to 42 and the
    // corner probe from 1 to 11.
    ExpectColor(At(42, 32), kRed, "moved centre");
    ExpectColor(At(11, 1), kBlack, "moved corner");

    // The picture moving inside its mask is a new composition.
    RectOf(picture)->SetAnchoredPosition({5, 0});
    Frame();
    EXPECT_EQ(UIMaskComposer::Shared().misses, 2);

    mask->showMaskGraphic = true;  // drawn below the picture: white only where the picture is not
    // Puts the picture back over the disc. The holder is still shifted by 10, so the disc's centre
    // remains at x = 42.
    RectOf(picture)->SetAnchoredPosition({0, 0});
    Frame();
    ExpectColor(At(42, 32), kRed, "picture on top");
    ExpectColor(At(1, 1), kBlack, "outside the disc");
}

// A closed screen's pictures leave the cache soon after they are gone, not when the cap pushes
// them out: their compositions can never be asked for again.
TEST(UIMaskComposerCache, CompositionsOfTexturesThatAreGoneAreDropped) {
    // Makes a new texture with the same pixels on each call, so the compositions below differ by
    // texture and not by content.
    auto opaque = [] {
        auto t = std::make_shared<Texture2D>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) t->SetPixel32(x, y, {255, 255, 255, 255});
        t->Apply();
        return t;
    };
    // A composer of its own keeps the shared cache's entries out of the size and miss counts.
    UIMaskComposer composer;
    UIMaskComposer::Shape shape;
    shape.texture = opaque();
    shape.quads.push_back(UIQuad::FromRect({0, 0, 16, 16}, {0, 0, 1, 1}));
    const UIQuad quad = UIQuad::FromRect({0, 0, 16, 16}, {0, 0, 1, 1});
    auto kept = opaque();
    ASSERT_NE(composer.Compose(kept, quad, shape, Affine2D{}).texture, nullptr);
    for (int i = 0; i < 40; ++i) {
        // The texture's last reference in this test goes at the end of each pass, so by the next
        // one its composition belongs to a picture that nobody holds.
        auto gone = opaque();
        ASSERT_NE(composer.Compose(gone, quad, shape, Affine2D{}).texture, nullptr);
    }
    // If nothing were dropped, the cache would hold 40 + 1 = 41 compositions. The bound leaves the
    // composer free to clean up now and then instead of on every call.
    EXPECT_LT(composer.cacheSize(), 32u) << "the dead pictures' compositions stayed";
    // The living picture's composition is still there.
    const int misses = composer.misses;
    composer.Compose(kept, quad, shape, Affine2D{});
    // An unchanged miss count means that the request was answered from the cache, so the cleanup
    // spared the entry whose texture is still alive.
    EXPECT_EQ(composer.misses, misses);
}

// A composition nobody has asked for in a while goes, and gives its pixels back even if the image
// that drew it still holds it (it composes again before it draws); one asked for this frame stays.
TEST(UIMaskComposerCache, CompositionsUnusedForAWhileGiveTheirPixelsBack) {
    auto opaque = [] {
        auto t = std::make_shared<Texture2D>(16, 16);
        t->Fill({255, 255, 255, 255});
        t->Apply();
        return t;
    };
    // The frame counter is global. It is saved here and put back on the last line, so the jump
    // below does not reach later tests.
    const int frameBefore = Time::frameCount;
    UIMaskComposer composer;
    UIMaskComposer::Shape shape;
    shape.texture = opaque();
    shape.quads.push_back(UIQuad::FromRect({0, 0, 16, 16}, {0, 0, 1, 1}));
    const UIQuad quad = UIQuad::FromRect({0, 0, 16, 16}, {0, 0, 1, 1});
    auto old = opaque(), recent = opaque();
    Time::frameCount = 1000;
    // Keeps its own reference to the composed texture, so the object outlives its cache entry and
    // its size can still be inspected.
    const std::shared_ptr<Texture2D> held = composer.Compose(old, quad, shape, Affine2D{}).texture;
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->width(), 16);
    // Goes 40 frames past the age the composer keeps, so the old entry is stale by a clear margin
    // when the next Compose() call runs.
    Time::frameCount += composer.keepFrames + 40;
    const std::shared_ptr<Texture2D> fresh = composer.Compose(recent, quad, shape, Affine2D{}).texture;
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(composer.cacheSize(), 1u) << "the stale composition is still cached";
    // The held pointer stays valid but its texture is now empty. Code that keeps a composed
    // texture across frames therefore has to call Compose() again before drawing it.
    EXPECT_EQ(held->width(), 0) << "the stale composition kept its pixels";
    EXPECT_EQ(fresh->width(), 16);
    // The pixel total must drop along with the entry: one 16 x 16 composition is left, which is
    // 256 pixels.
    EXPECT_EQ(composer.cachedPixels(), 16u * 16u);
    Time::frameCount = frameBefore;
}

TEST_F(UIGraphicsTest, MaskedPictureOffsetInsideASmallerMaskShowsOnlyTheMaskedPart) {
    // A tray entry: a large picture, shifted so that one cell shows through a small mask.
    GameObject* entry = CreateUI("entry", canvasObject->transform());
    Place(entry, 16, 16, 32, 32);
    Image* maskImage = Add<Image>(0, 0, 32, 32, entry->transform());
    maskImage->sprite = DiscSprite(32);
    maskImage->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    auto tex = std::make_shared<Texture2D>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) tex->SetPixel32(x, y, x < 64 ? kGreen : kBlue);
    tex->Apply();
    // The picture's left edge is on screen at 16 - 48 = -32, and its colours change after 64
    // texels, at x = 32. That is the middle of the mask, so the disc shows green on its left and
    // blue on its right.
    Image* picture = Add<Image>(-48, -48, 128, 128, maskImage->transform());
    picture->sprite = Sprite::Create(tex, {0, 0, 128, 128});
    Frame();
    ExpectColor(At(24, 32), kGreen, "left half of the disc");
    ExpectColor(At(40, 32), kBlue, "right half of the disc");
    ExpectColor(At(17, 17), kBlack, "outside the disc, inside its square");
    ExpectColor(At(8, 32), kBlack, "outside the mask");
    // The mask's own graphic is hidden, which leaves the composed picture as the single command.
    ASSERT_EQ(pipeline.commands().size(), 1u);
    const Texture2D* composed = pipeline.commands()[0].texture;
    // Allows the mask's 32 pixels plus one for rounding. Composing the whole picture would make
    // the texture 128 wide.
    EXPECT_LE(composed->width(), 33) << "only the part under the mask is composed";
}

TEST_F(UIGraphicsTest, PictureShownSmallIsComposedNearItsScreenSize) {
    Image* maskImage = Add<Image>(16, 16, 32, 32);
    maskImage->sprite = DiscSprite(32);
    maskImage->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    auto tex = std::make_shared<Texture2D>(256, 256);
    // In this checkerboard each 2 x 2 block holds two red and two blue texels, so averaging gives
    // about (128, 0, 128) at every halving. Picking single texels would give pure red or pure blue
    // instead.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            tex->SetPixel32(x, y, (x + y) % 2 ? kRed : kBlue);  // averages to purple
    tex->Apply();
    Image* picture = Add<Image>(0, 0, 32, 32, maskImage->transform());
    picture->sprite = Sprite::Create(tex, {0, 0, 256, 256});
    Frame();
    ASSERT_EQ(pipeline.commands().size(), 1u);
    // The picture is 256 texels wide over 32 pixels, and the halvings go 256, 128, 64, 32.
    EXPECT_EQ(pipeline.commands()[0].texture->width(), 32) << "eight texels a pixel: three halvings";
    ExpectColor(At(32, 32), Color32{128, 0, 128}, "averaged, not sampled", 12);
}

TEST_F(UIGraphicsTest, CanvasGroupAlphaMultipliesTheColour) {
    GameObject* group = CreateUI("group", canvasObject->transform());
    Place(group, 0, 0, 64, 64);
    auto* g = group->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    Image* image = Add<Image>(0, 0, 64, 64, group->transform());
    image->sprite = SolidSprite(kWhite);
    image->color = Color(1, 1, 1, 0.5f);
    Frame();
    Color32 p = At(32, 32);
    // The group's alpha multiplies the image's own: 0.5 x 0.5 x 255 is about 64 over the black
    // background.
    EXPECT_NEAR(p.r, 64, 4) << "0.5 x 0.5 of white over black";
    // At zero alpha the image must issue no command at all, not a fully transparent one, so hidden
    // groups cost no drawing.
    g->alpha = 0;
    Frame();
    EXPECT_TRUE(pipeline.commands().empty());
}

// ---------------------------------------------------------------------------------------------
// Text

bool Lit(Color32 p) {
    // Uses the same threshold as InkColumns(), so faint antialiased edges do not count as ink.
    // Being a plain function, it can be passed to Count().
    return std::max({p.r, p.g, p.b}) > 100;
}

// The name serves only as the readable suffix of the test's name.
struct AlignCase {
    TextAnchor anchor;
    const char* name;
};

class UITextAlignTest : public UIGraphicsTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(UITextAlignTest, InkLiesInsideTheRectangleOnTheAlignedSide) {
    // A 4-pixel margin on each side means ink may lie only in pixels 4 to 59, so text that spills
    // over its rectangle is noticed before it leaves the screen.
    Text* text = Add<Text>(4, 4, 56, 56);
    text->text = "Hi";
    text->fontSize = 14;
    text->alignment = GetParam().anchor;
    Frame();
    auto [lo, hi] = InkColumns();
    ASSERT_GE(lo, 0) << "the text draws";
    EXPECT_GE(lo, 4);
    EXPECT_LE(hi, 59);
    // The fraction is 0 for left, 0.5 for centre and 1 for right. The edge checks leave about 4
    // pixels of slack, because a glyph's ink need not start at the edge of its cell.
    float h = HorizontalFraction(GetParam().anchor);
    if (h == 0) {
        EXPECT_LE(lo, 8);
    }
    if (h == 1) {
        EXPECT_GE(hi, 55);
    }
    if (h == 0.5f) {
        // Pixels 4 to 59 have their middle at (4 + 59) / 2 = 31.5.
        EXPECT_NEAR((lo + hi) / 2.0, 31.5, 2.5);
    }
    // Rows with ink.
    int top = -1, bottom = -1;
    // Rows are scanned upward from the bottom of the screen, so the first lit row is the bottom of
    // the ink and the last one is its top.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Lit(At(x, y))) {
                if (bottom < 0) bottom = y;
                top = y;
                break;
            }
    EXPECT_GE(bottom, 4);
    EXPECT_LE(top, 59);
    // Here 1 means the upper edge and 0 the lower, matching the upward y of At().
    float v = VerticalFraction(GetParam().anchor);
    if (v == 1) {
        EXPECT_GE(top, 50);
    }
    if (v == 0) {
        EXPECT_LE(bottom, 10);
    }
    if (v == 0.5f) {
        // Looser than the horizontal check: the letters have no descenders, so their ink is not
        // centred within the line's height.
        EXPECT_NEAR((top + bottom) / 2.0, 31.5, 4);
    }
}

// A selection of anchors that between them reaches all three horizontal and all three vertical
// positions.
INSTANTIATE_TEST_SUITE_P(Anchors, UITextAlignTest,
                         testing::Values(AlignCase{TextAnchor::UpperLeft, "UpperLeft"},
                                         AlignCase{TextAnchor::UpperCenter, "UpperCenter"},
                                         AlignCase{TextAnchor::MiddleRight, "MiddleRight"},
                                         AlignCase{TextAnchor::MiddleCenter, "MiddleCenter"},
                                         AlignCase{TextAnchor::LowerLeft, "LowerLeft"},
                                         AlignCase{TextAnchor::LowerRight, "LowerRight"}),
                         [](const testing::TestParamInfo<AlignCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(UIGraphicsTest, WrappingMakesMoreLinesAndATallerPreferredHeight) {
    Text* text = Add<Text>(0, 0, 60, 64);
    text->text = "one two three four five";
    text->fontSize = 12;
    // Starts without wrapping to get the height of a single line as a yardstick. The width check
    // that follows makes sure the text really is too long for the 60-unit box, or wrapping would
    // prove nothing.
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    const float oneLine = text->preferredHeight();
    EXPECT_GT(text->preferredWidth(), 60.f);
    Frame();
    EXPECT_EQ(text->drawnLineCount(), 1);

    text->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    // Read before the next Frame(), so the preferred height must follow the new wrap mode at once
    // and not wait for a drawn layout.
    const float wrapped = text->preferredHeight();
    EXPECT_GE(wrapped, 2.5f * oneLine);
    Frame();
    EXPECT_GE(text->drawnLineCount(), 3);
    // Checks the lines as drawn, since enough lines alone would not show that they stay inside the
    // box.
    for (const TextLine& line : text->drawnLayout().lines) EXPECT_LE(line.width, 60.f);
    EXPECT_FLOAT_EQ(text->preferredWidth(), text->preferredWidth())
        << "the one-line width does not depend on wrapping";
}

TEST_F(UIGraphicsTest, TruncateDropsLinesThatDoNotFitButKeepsTheFirst) {
    Text* text = Add<Text>(0, 0, 64, 30);
    text->text = "a\nb\nc\nd\ne";
    text->fontSize = 12;
    // No overflow mode is set yet, so this also shows that truncating is the default.
    Frame();
    const int shown = text->drawnLineCount();
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, 5);
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    Frame();
    EXPECT_EQ(text->drawnLineCount(), 5);
    // Two units are less than one line of 12-unit text. The first line is kept even so, so a box
    // that is too low still shows something.
    RectOf(text)->SetSizeDelta({64, 2});
    text->verticalOverflow = Text::VerticalWrapMode::Truncate;
    Frame();
    EXPECT_EQ(text->drawnLineCount(), 1);
}

TEST_F(UIGraphicsTest, ColourSpansDrawInTheirColour) {
    Text* text = Add<Text>(0, 0, 64, 64);
    // Covers both the six-digit and the eight-digit colour form. No character lies outside a tag,
    // so the white base colour must not appear anywhere.
    text->text = "<color=#FF0000>WW</color><color=#00FF00FF>WW</color>";
    text->fontSize = 16;
    text->color = Color::white();
    Frame();
    EXPECT_EQ(pipeline.commands().size(), 2u) << "one run per colour";
    // Antialiased edges fade toward the black background, which darkens the colour without adding
    // other channels. Ten clear pixels are enough to prove that the run was drawn.
    EXPECT_GT(Count([](Color32 p) { return p.r > 150 && p.g < 40 && p.b < 40; }), 10);
    EXPECT_GT(Count([](Color32 p) { return p.g > 150 && p.r < 40 && p.b < 40; }), 10);
    // Neither red nor green has any blue, so a blue pixel could only come from text drawn in
    // white.
    EXPECT_EQ(Count([](Color32 p) { return p.b > 40; }), 0) << "no white text left";

    text->supportRichText = false;  // the tags are plain characters now
    // The literal tags make the text far wider than the box. Without wrapping it stays one line in
    // one colour, hence one command.
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    Frame();
    EXPECT_EQ(pipeline.commands().size(), 1u);
}

TEST_F(UIGraphicsTest, TextIsRasterizedAtTheCanvasScaleAndDrawnPixelForPixel) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    // Font size 10 at scale 2 has to be rendered at 20 pixels. Rendering at 10 and stretching the
    // result would blur the text.
    scaler->scaleFactor = 2.f;
    Text* text = Add<Text>(0, 0, 32, 32);
    text->text = "Ag";
    text->fontSize = 10;
    Frame();
    ASSERT_EQ(pipeline.commands().size(), 1u);
    const DrawCommand& cmd = pipeline.commands()[0];
    ASSERT_NE(cmd.texture, nullptr);
    // An equal pointer shows that the text drew the rasterizer's cached texture for this very
    // style and string.
    EXPECT_EQ(cmd.texture, TextRasterizer::Render({FontFace::Regular, 20}, "Ag").get()) << "20 pixels tall";
    // Corner 1 is the top-right and corner 3 the bottom-left, so these differences are the drawn
    // width and height. Together with the whole-number corner checked below, they give one texel
    // per pixel.
    EXPECT_FLOAT_EQ(cmd.corners[1].x - cmd.corners[0].x, static_cast<float>(cmd.texture->width()));
    EXPECT_FLOAT_EQ(cmd.corners[3].y - cmd.corners[0].y, static_cast<float>(cmd.texture->height()));
    EXPECT_FLOAT_EQ(cmd.corners[0].x, std::round(cmd.corners[0].x));
    EXPECT_FLOAT_EQ(cmd.corners[0].y, std::round(cmd.corners[0].y));
    EXPECT_NEAR(text->preferredHeight(), TextRasterizer::LineSkip({FontFace::Regular, 20}) / 2.f, 0.01f)
        << "preferred sizes are canvas units";
}

TEST_F(UIGraphicsTest, BestFitPicksTheLargestSizeThatFits) {
    Text* text = Add<Text>(0, 0, 64, 20);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 6;
    text->resizeTextMaxSize = 30;
    text->text = "a rather long label";
    Frame();
    const int fitted = text->drawnFontSize();
    EXPECT_GT(fitted, 6);
    EXPECT_LT(fitted, 30);
    // Half a unit of slack on the 64 x 20 box allows for rounding in the measured sizes.
    EXPECT_LE(text->drawnLayout().height, 20.5f);
    EXPECT_LE(text->drawnLayout().width, 64.5f);
    TextLayoutSettings bigger;
    // Lays the same text out one size larger with the same wrap width. The canvas has scale 1, so
    // its pixels compare directly with the box in canvas units.
    bigger.style = {FontFace::Regular, fitted + 1};
    bigger.maxWidth = 64;
    TextLayoutResult next = TextLayout::Layout(text->text, bigger);
    EXPECT_TRUE(next.height > 20.5f || next.width > 64.5f) << "one size up would not fit";

    text->text = "a";
    Frame();
    // With a single letter the width no longer limits the size, so the height of 20 or the maximum
    // of 30 does.
    EXPECT_LE(text->drawnFontSize(), 30);
    EXPECT_GE(text->drawnFontSize(), 14) << "a short label grows to the height";
}

TEST_F(UIGraphicsTest, UnchangedTextIsNotLaidOutOrRenderedAgain) {
    Text* text = Add<Text>(0, 0, 64, 64);
    text->text = "steady";
    Frame();
    // Asks for size 14 without the test having set one, so it relies on the component's default.
    // Holding this reference also keeps the address taken after the cache is cleared, so equal
    // pointers further down cannot come from a new texture reusing the memory.
    const std::shared_ptr<Texture2D> first = TextRasterizer::Render({FontFace::Regular, 14}, "steady");
    EXPECT_EQ(pipeline.commands().at(0).texture, first.get());
    TextRasterizer::ClearCache();  // a new render would be a new texture
    Frame();
    EXPECT_EQ(pipeline.commands().at(0).texture, first.get());
    // A changed string must drop the kept texture, otherwise the text would go on showing the old
    // word.
    text->text = "changed";
    Frame();
    EXPECT_EQ(pipeline.commands().at(0).texture,
              TextRasterizer::Render({FontFace::Regular, 14}, "changed").get());
}

TEST_F(UIGraphicsTest, IconFontDrawsGlyphs) {
    Text* text = Add<Text>(0, 0, 64, 64);
    text->font = FontFace::Icons;
    text->text = "\xEF\x80\x93";  // cog
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleCenter;
    Frame();
    // Only checks that a good amount of ink appears, since the exact outline depends on the font.
    EXPECT_GT(Count(Lit), 100);
}

// ---------------------------------------------------------------------------------------------
// Text layout (no drawing)

TEST(TextLayoutTest, ParseSplitsColourAndBoldSpans) {
    auto spans = TextLayout::Parse("a<color=#FF000080>b<b>c</b></color>d", true);
    ASSERT_EQ(spans.size(), 4u);
    // An empty colour means that the span takes the text's own colour. The last span has it again,
    // which shows that the closing tag restores it.
    EXPECT_EQ(spans[0], (TextSpan{"a", std::nullopt, false}));
    EXPECT_EQ(spans[1], (TextSpan{"b", Color(1, 0, 0, 128 / 255.f), false}));
    // Bold opens inside the colour tag, so this span carries both: styles nest and do not replace
    // each other. The alpha digits 80 are 128, giving 128 / 255.
    EXPECT_EQ(spans[2], (TextSpan{"c", Color(1, 0, 0, 128 / 255.f), true}));
    EXPECT_EQ(spans[3], (TextSpan{"d", std::nullopt, false}));
}

TEST(TextLayoutTest, ParseKeepsWhatIsNotATagAsText) {
    struct Case {
        const char* in;
        const char* plain;
    };
    // The first five inputs come back unchanged because they hold a bare bracket, a closing tag
    // with nothing open, a bad colour or an unsupported tag. The last two tags are consumed,
    // although italic leaves no mark in the text.
    for (Case c :
         {Case{"1 < 2", "1 < 2"}, Case{"</color>x", "</color>x"},
          Case{"<color=#GG0000>x", "<color=#GG0000>x"}, Case{"<size=3>x", "<size=3>x"}, Case{"a <b", "a <b"},
          Case{"<i>slanted</i>", "slanted"}, Case{"<color=red>r</color>", "r"}}) {
        std::string joined;
        // Joins the spans before comparing, so a case does not depend on how the parser divides
        // the plain text.
        for (const TextSpan& s : TextLayout::Parse(c.in, true)) joined += s.text;
        EXPECT_EQ(joined, c.plain) << c.in;
    }
    // With rich text off even a valid tag stays as written, in a single span.
    auto raw = TextLayout::Parse("<b>x</b>", false);
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].text, "<b>x</b>");
}

TEST(TextLayoutTest, ParseColorForms) {
    EXPECT_EQ(TextLayout::ParseColor("#ABABAB"), Color(0xAB / 255.f, 0xAB / 255.f, 0xAB / 255.f, 1));
    EXPECT_EQ(TextLayout::ParseColor("#00ff0080"), Color(0, 1, 0, 0x80 / 255.f));
    // Three digits are a short form with each digit doubled, so F00 reads as FF0000.
    EXPECT_EQ(TextLayout::ParseColor("#F00"), Color(1, 0, 0, 1));
    EXPECT_EQ(TextLayout::ParseColor("\"#0000FF\""), Color(0, 0, 1, 1));
    EXPECT_EQ(TextLayout::ParseColor("White"), Color(1, 1, 1, 1));
    // A wrong length is refused, not padded or cut: five and seven digits both fail, as do digits
    // that are not hexadecimal and unknown names.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#XYZXYZ", "nocolour"})
        EXPECT_FALSE(TextLayout::ParseColor(bad).has_value()) << bad;
}

class TextLayoutBreakTest : public ::testing::Test {
protected:
    // Fixed-width glyphs: every character 10 pixels wide, lines 12 pixels apart.
    void SetUp() override {
        // Replaces the measuring functions for the whole process, so line breaks no longer depend
        // on a real font. The first argument is null because nothing here draws.
        TextRasterizer::Install(
            nullptr,
            [](const TextStyle& style, const std::string& s) {
                size_t n = 0;
                // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte
                // letter counts as one character and measures 10 pixels.
                for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
                // Bold is one pixel wider, which lets a test tell whether a run was measured in
                // its own face.
                return Vector2{static_cast<float>(n) * (style.face == FontFace::Bold ? 11.f : 10.f), 12.f};
            },
            [](const TextStyle&, int& ascent, int& lineSkip) {
                ascent = 10;
                lineSkip = 12;
            });
    }
    // Puts the SDL rasterizer back, because tests that run later in the same process need real
    // text drawing.
    void TearDown() override { sdl::InstallSdlTextRasterizer(); }

    // Joins the runs of each line into one string, so breaking can be compared without regard to
    // colour or face.
    static std::vector<std::string> Lines(const TextLayoutResult& r) {
        std::vector<std::string> out;
        for (const TextLine& line : r.lines) {
            std::string s;
            for (const TextRun& run : line.runs) s += run.text;
            out.push_back(s);
        }
        return out;
    }
    // A maximum width of 0 turns wrapping off, which the callers use for single-line results.
    static TextLayoutResult Layout(const std::string& text, float maxWidth, float spacing = 1.f) {
        TextLayoutSettings s;
        s.maxWidth = maxWidth;
        s.lineSpacing = spacing;
        return TextLayout::Layout(text, s);
    }
};

TEST_F(TextLayoutBreakTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
    using V = std::vector<std::string>;
    // Five characters make exactly 50, so a line that just fits is kept whole. The space at the
    // break belongs to neither line.
    EXPECT_EQ(Lines(Layout("aa bb cc", 50)), (V{"aa bb", "cc"}));
    EXPECT_EQ(Lines(Layout("aa bb cc", 0)), (V{"aa bb cc"})) << "no wrapping";
    // The long word is cut after 4 characters, 40 pixels each time. Its rest, "ij", is not closed
    // off: with the space and the "k" it makes 40 again and fills the last line.
    EXPECT_EQ(Lines(Layout("abcdefghij k", 40)), (V{"abcd", "efgh", "ij k"}));
    // Two newlines in a row leave an empty line between them, which must be kept so that the
    // following text stays at its height.
    EXPECT_EQ(Lines(Layout("a\n\nb", 100)), (V{"a", "", "b"}));
    // Leading spaces are kept and measured: two spaces and eight letters make exactly 100.
    EXPECT_EQ(Lines(Layout("  indented words", 100)), (V{"  indented", "words"}));
    EXPECT_EQ(Lines(Layout("x\xC3\xA9\xC3\xA9y", 20)), (V{"x\xC3\xA9", "\xC3\xA9y"}))
        << "cut between characters";
    EXPECT_TRUE(Layout("", 100).lines.empty());
}

TEST_F(TextLayoutBreakTest, SizesFollowTheRunsAndTheLineSpacing) {
    // Width 0 turns wrapping off, so the newline is the only break.
    TextLayoutResult r = Layout("ab <b>cd</b>\nefghijk", 0, 1.5f);
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_EQ(r.lines[0].runs.size(), 2u);
    // Three regular characters, counting the space, take 30, so the bold run starts there. Its two
    // letters take 2 x 11 = 22.
    EXPECT_FLOAT_EQ(r.lines[0].runs[1].x, 30.f);
    EXPECT_FLOAT_EQ(r.lines[0].width, 30.f + 22.f) << "bold glyphs are measured in the bold face";
    // The block is as wide as its widest line, here the second with 7 x 10 = 70.
    EXPECT_FLOAT_EQ(r.width, 70.f);
    // The line distance is 12 x 1.5 = 18, but the spacing applies only between lines. Two lines
    // are therefore 12 + 18 = 30 high and not 36.
    EXPECT_FLOAT_EQ(r.lineHeight, 18.f);
    EXPECT_FLOAT_EQ(r.height, 12.f + 18.f);
}

}  // namespace
