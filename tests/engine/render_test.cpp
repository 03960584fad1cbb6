/*
 * Draws small scenes through the real pipeline into a headless 64 x 64 target and checks single
 * pixels, the pipeline's counters or coordinate maths. The fixture hooks the pipeline into the
 * world's render phase, so one step of the world draws the scene and the result is read back for
 * the checks. Scenes are built from plain coloured squares at 32 texels a unit, which match the
 * default view texel for pixel. Screen::bottomInset and the sorting layer names are static state,
 * so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A 64 x 64 frame looking at the square from (-1, -1) to (1, 1): 32 pixels a unit.
class RenderTest : public testing_support::WorldTest {
protected:
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(64, 64);
    RenderPipeline pipeline;
    // Starts as a 1 x 1 placeholder and takes the target's size when ReadPixels fills it, so At()
    // means something only after Frame() has run.
    Texture2D frame{1, 1};

    // The camera must exist before the first Frame(). An orthographic size of 1 is half the view's
    // height, so y runs from -1 to 1 over 64 rows, which is where the 32 in At() comes from.
    void SetUp() override {
        ASSERT_NE(backend, nullptr);
        GameObject* cam = GameObject::Create("cam");
        auto* c = cam->AddComponent<Camera>();
        c->orthographicSize = 1;
        c->backgroundColor = Color::black();
        world.renderPhase = [this] { pipeline.Render(backend->device()); };
    }

    // Rendering happens inside Step(), through the renderPhase hook, so the pixels may be read
    // only after it. Changes to the scene show in At() and in lastStats() only after another call.
    void Frame() {
        Step();
        ASSERT_TRUE(backend->device().ReadPixels(frame));
    }
    // The frame's pixel at world point (x, y).
    Color32 At(float x, float y) const {
        // Assumes the camera at the origin, size 1 and no inset; tests that change any of these
        // read the frame directly or check numbers instead. (0.1, 0) gives column floor(1.1 * 32)
        // = 35 and row 32. A coordinate of 1 would give 64, one past the last pixel.
        int px = static_cast<int>(std::floor((x + 1) * 32)), py = static_cast<int>(std::floor((y + 1) * 32));
        return frame.GetPixel32(px, py);
    }

    // The pivot is the middle and 32 texels make a unit, so the default 32 x 32 square reaches 0.5
    // to each side of its position, and 64 x 64 fills the view.
    static std::shared_ptr<Sprite> Solid(Color32 c, int w = 32, int h = 32) {
        auto t = std::make_shared<Texture2D>(w, h);
        t->Fill(c);
        t->Apply();
        return Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 32.f);
    }
    SpriteRenderer* Place(const std::shared_ptr<Sprite>& s, Vector3 pos, int order, Transform* parent = nullptr) {
        auto* r = GameObject::Create("s", parent)->AddComponent<SpriteRenderer>();
        r->sprite = s;
        r->sortingOrder = order;
        r->transform()->SetLocalPosition(pos);
        return r;
    }
};

// Alpha is not compared. The tolerance leaves room for rounding in blending and filtering.
void ExpectColor(Color32 got, Color32 want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

const Color32 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

}  // namespace

// Red spans x from -0.5 to 0.5 and green from -0.25 to 0.75, so x = 0.1 lies in the overlap and x
// = 0.6 only in green. Each step changes one deciding key while the keys before it are equal.
TEST_F(RenderTest, SortingLayerThenOrderThenDepthDecideWhatIsOnTop) {
    SpriteRenderer* red = Place(Solid(kRed), {0, 0, 0}, 5);
    SpriteRenderer* green = Place(Solid(kGreen), {0.25f, 0, 0}, 1);
    Frame();
    ExpectColor(At(0.1f, 0), kRed);     // higher order wins the overlap
    ExpectColor(At(0.6f, 0), kGreen);   // green alone
    ExpectColor(At(-0.9f, 0.9f), kBlack);

    green->SetSortingLayerName("Tiles");  // a later layer beats any order
    Frame();
    ExpectColor(At(0.1f, 0), kGreen);

    green->SetSortingLayerName("Default");
    green->sortingOrder = 5;
    red->transform()->SetLocalPosition({0, 0, 1});  // same order: farther (larger z) goes under
    Frame();
    ExpectColor(At(0.1f, 0), kGreen);
}

// The blue square covers the whole view and the half-transparent red only the middle unit. In the
// middle red gives 255 * 0.5 = 127.5 and blue keeps the other half; (0.8, 0.8) lies outside the
// red.
TEST_F(RenderTest, TintAlphaBlendsOverWhatIsBelow) {
    Place(Solid(kWhite, 64, 64), {0, 0, 0}, 0)->color = {0, 0, 1, 1};
    Place(Solid(kWhite), {0, 0, 0}, 1)->color = {1, 0, 0, 0.5f};
    Frame();
    ExpectColor(At(0, 0), {128, 0, 127}, 4);
    ExpectColor(At(0.8f, 0.8f), kBlue);
}

// Lying flat, the bar reaches 0.75 along x but only 0.125 along y. The points 0.6 out on each axis
// therefore swap colours after a quarter turn about the centre.
TEST_F(RenderTest, RotationTurnsTheQuadAboutItsPivot) {
    SpriteRenderer* bar = Place(Solid(kWhite, 48, 8), {0, 0, 0}, 0);  // 1.5 x 0.25 units
    Frame();
    ExpectColor(At(0.6f, 0), kWhite);
    ExpectColor(At(0, 0.6f), kBlack);
    bar->transform()->SetLocalRotation(90);
    Frame();
    ExpectColor(At(0.6f, 0), kBlack);
    ExpectColor(At(0, 0.6f), kWhite);
}

// The piece spans x from -1 to 0. The mask is its child, 0.5 wide and centred at -0.5 - 0.25 =
// -0.75, so it covers -1 to -0.5. Its custom range takes in the piece's order 2, which equals the
// front limit, but not the neighbour's order 3.
TEST_F(RenderTest, AMaskClipsItsOwnSpriteButNotTheNeighbours) {
    // Left: a red square seen through a mask covering only its left half.
    SpriteRenderer* piece = Place(Solid(kRed), {-0.5f, 0, 0}, 2);
    piece->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    GameObject* maskGo = GameObject::Create("mask", piece->transform());
    maskGo->transform()->SetLocalPosition({-0.25f, 0, 0});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = Solid(kWhite, 16, 32);
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = 1;
    mask->frontSortingOrder = 2;
    // Right: a green square at another order, overlapping the mask's area from above.
    SpriteRenderer* neighbour = Place(Solid(kGreen, 16, 16), {-0.5f, 0.75f, 0}, 3);
    neighbour->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;  // outside the mask's range
    Place(Solid(kBlue, 16, 16), {0.5f, 0.75f, 0}, 0);  // no interaction at all

    Frame();
    ExpectColor(At(-0.8f, 0), kRed);     // inside the mask
    ExpectColor(At(-0.2f, 0), kBlack);   // the masked-away half
    ExpectColor(At(0.5f, 0.75f), kBlue);
    // The neighbour asks for masks but none covers its order: nothing shows it.
    ExpectColor(At(-0.5f, 0.8f), kBlack);

    // Moving the piece with its mask reuses the composition.
    piece->transform()->SetLocalPosition({-0.4f, 0, 0});
    // The mask follows its parent, so their relative placement is unchanged and the frame must
    // count no miss. The visible half now runs from -0.9 to -0.4, which holds the sample at -0.7.
    Frame();
    EXPECT_EQ(pipeline.lastStats().compositionMisses, 0);
    EXPECT_GE(pipeline.lastStats().compositionHits, 1);
    ExpectColor(At(-0.7f, 0), kRed);
    // Moving the mask against the piece composes again.
    maskGo->transform()->SetLocalPosition({0.25f, 0, 0});
    // The mask's centre is now -0.4 + 0.25 = -0.15, so it covers -0.4 to 0.1: the right half shows
    // and the left half vanishes. A stale composition would still show red at -0.6.
    Frame();
    EXPECT_EQ(pipeline.lastStats().compositionMisses, 1);
    ExpectColor(At(-0.6f, 0), kBlack);
    ExpectColor(At(-0.05f, 0), kRed);
}

// The line is 0.2 wide around y = -0.5, so it ends at -0.6 and leaves -0.8 black.
TEST_F(RenderTest, LinesAndTextDraw) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->points = {{-0.9f, -0.5f, 0}, {0.9f, -0.5f, 0}};
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = {0, 1, 0, 1};
    auto* text = GameObject::Create("text")->AddComponent<TextMesh>();
    text->text = "Hi";
    text->style.pixelSize = 24;
    text->pixelsPerUnit = 32;
    text->transform()->SetLocalPosition({0, 0.5f, 0});
    Frame();
    ExpectColor(At(0, -0.5f), kGreen);
    ExpectColor(At(0, -0.8f), kBlack);
    // The text's anchor at (0, 0.5) is pixel (32, 48), inside the scanned block. Counting bright
    // red values leaves out the green line, and the low threshold avoids tying the test to exact
    // glyph shapes.
    int lit = 0;
    for (int x = 16; x < 48; ++x)
        for (int y = 40; y < 64; ++y) lit += frame.GetPixel32(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 10) << "no text pixels near the top";
}

// With the camera at (3, 2) the view runs from (2, 1) to (4, 3), and screen y counts upwards.
// World (3.5, 1.25) maps to 32 + 0.5 * 32 = 48 across and 32 - 0.75 * 32 = 8 up.
TEST_F(RenderTest, CameraMapsScreenAndWorldBothWays) {
    Camera* c = Camera::main();
    ASSERT_NE(c, nullptr);
    c->transform()->SetLocalPosition({3, 2, -10});
    Vector3 centre = c->ScreenToWorldPoint({32, 32, 10});
    EXPECT_NEAR(centre.x, 3, 1e-4f);
    EXPECT_NEAR(centre.y, 2, 1e-4f);
    Vector3 top = c->ScreenToWorldPoint({64, 64, 0});
    EXPECT_NEAR(top.x, 4, 1e-4f);
    EXPECT_NEAR(top.y, 3, 1e-4f);
    Vector3 back = c->WorldToScreenPoint({3.5f, 1.25f, 0});
    EXPECT_NEAR(back.x, 48, 1e-3f);
    EXPECT_NEAR(back.y, 8, 1e-3f);
    Rect view = c->worldViewRect();
    EXPECT_NEAR(view.width, 2, 1e-4f);
    EXPECT_NEAR(view.x, 2, 1e-4f);
    // Off-screen renderers are culled.
    Place(Solid(kRed), {10, 10, 0}, 0);
    Frame();
    EXPECT_EQ(pipeline.lastStats().culled, 1);
}

TEST_F(RenderTest, ABottomInsetKeepsTheWorldAndSceneCanvasesAboveIt) {
    // The destructor clears the static inset even when an ASSERT leaves the test early, so later
    // tests get the full view back.
    struct InsetReset {
        ~InsetReset() { Screen::bottomInset = 0; }
    } reset;
    Screen::bottomInset = 16;
    Camera* c = Camera::main();
    ASSERT_NE(c, nullptr);
    c->transform()->SetLocalPosition({0, 0, -10});
    // The whole view now fits the 48 rows above the inset: 24 pixels a unit, centred on row 40.
    Vector3 centre = c->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 32, 1e-3f);
    EXPECT_NEAR(centre.y, 40, 1e-3f);
    // Row 16 is the first above the inset: (16 - 40) / 24 = -1, the bottom edge of the view.
    Vector3 back = c->ScreenToWorldPoint({32, 16, 10});
    EXPECT_NEAR(back.y, -1, 1e-4f);

    // Two units at 24 pixels make 48 rows, so the square fills rows 16 to 63 and the inset below
    // shows only the background.
    Place(Solid(kRed, 64, 64), {0, 0, 0}, 0);
    Frame();
    ExpectColor(frame.GetPixel32(32, 8), kBlack);
    ExpectColor(frame.GetPixel32(32, 24), kRed);

    auto rootCanvas = [](bool fullScreen) {
        auto* canvas = GameObject::Create("canvas")->AddComponent<ui::Canvas>();
        canvas->fullScreen = fullScreen;
        return canvas->worldBounds();
    };
    // Bounds are in screen pixels: an ordinary canvas starts above the inset with 64 - 16 = 48
    // rows, while a full-screen one ignores the inset.
    Rect scene = rootCanvas(false), overlay = rootCanvas(true);
    EXPECT_FLOAT_EQ(scene.y, 16);
    EXPECT_FLOAT_EQ(scene.height, 48);
    EXPECT_FLOAT_EQ(overlay.y, 0);
    EXPECT_FLOAT_EQ(overlay.height, 64);
}

// The short list would put "UI" at index 1 instead of kCanvasLayer, so it is refused and the old
// names stay. Renaming entry 1 moves nothing and is accepted.
TEST(SortingLayerNames, AListThatMovesTheCanvasLayerIsRefused) {
    const std::vector<std::string> before = SortingLayers::Names();
    EXPECT_FALSE(SortingLayers::SetNames({"Default", "UI"}));
    EXPECT_EQ(SortingLayers::Names(), before);
    std::vector<std::string> renamed = before;
    renamed[1] = "Sky";
    ASSERT_TRUE(SortingLayers::SetNames(renamed));
    EXPECT_EQ(SortingLayers::IndexOf("Sky"), 1);
    EXPECT_EQ(SortingLayers::IndexOf("UI"), SortingLayers::kCanvasLayer);
    // The names are shared by the whole process, and other tests look layers up by name.
    SortingLayers::SetNames(before);
}

// The backdrop is the run of marked renderers at the bottom of the draw list: a marked renderer
// above an unmarked one that draws is drawn as usual, and marking changes no pixel of a frame,
// neither while the backdrop stays nor when a renderer in it moves.
TEST_F(RenderTest, TheBackdropIsTheMarkedRunAtTheBottomAndChangesNoPixel) {
    // Alpha climbs from 90 to 90 + 23 * 6 = 228 across the square, so a wrong order or a square
    // blended twice changes the pixels instead of hiding under an opaque one.
    auto soft = [](Color32 c) {
        auto s = Solid(c, 24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                s->texture()->SetPixel32(x, y, {c.r, c.g, c.b, static_cast<uint8_t>(90 + x * 6)});
        s->texture()->Apply();
        return s;
    };
    SpriteRenderer* board = Place(soft(kBlue), {0, 0, 0}, 0);
    board->transform()->SetLocalScale({2.5f, 2.5f, 1});
    SpriteRenderer* placed = Place(soft(kGreen), {-0.3f, 0.2f, 0}, 1);
    SpriteRenderer* loose = Place(soft(kRed), {0.2f, -0.1f, 0}, 5);
    SpriteRenderer* above = Place(soft(kWhite), {0.4f, 0.4f, 0}, 6);

    std::vector<std::vector<uint8_t>> unmarked;
    // Records reference pictures with nothing marked. Two frames per position cover both the frame
    // in which the square moved and the next one, where everything stands still; the second is
    // kept.
    for (int i = 0; i < 3; ++i) {
        placed->transform()->SetLocalPosition({-0.3f + 0.1f * i, 0.2f, 0});
        Frame();
        Frame();
        unmarked.push_back(frame.ToRGBA32());
    }
    // The white square is marked too, but the unmarked red one at order 5 lies beneath it and ends
    // the run after two.
    board->backdrop = placed->backdrop = above->backdrop = true;
    for (int i = 0; i < 3; ++i) {
        placed->transform()->SetLocalPosition({-0.3f + 0.1f * i, 0.2f, 0});
        Frame();
        Frame();
        EXPECT_EQ(frame.ToRGBA32(), unmarked[static_cast<size_t>(i)]) << "frame " << i;
        EXPECT_EQ(pipeline.backdropCount(), 2u) << "the white one lies above an unmarked renderer";
    }
    // A disabled renderer draws nothing and so no longer breaks the run: the white square joins
    // the other two.
    loose->SetEnabled(false);
    Frame();
    EXPECT_EQ(pipeline.backdropCount(), 3u);
}
