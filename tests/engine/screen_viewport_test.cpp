#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlInputTranslator.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenViewport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

constexpr float kPortrait = 9.f / 16.f;

TEST(ScreenViewportTest, ColumnForEachWindowShape) {
    struct Case {
        int w, h;
        float aspect;
        PixelRect want;
    };
    const Case cases[] = {
        {1920, 1080, kPortrait, {656, 0, 608, 1080}},  // a maximised landscape window
        {1280, 800, kPortrait, {415, 0, 450, 800}},   {800, 800, kPortrait, {175, 0, 450, 800}},
        {540, 960, kPortrait, {0, 0, 540, 960}},      // exactly the layouts' shape
        {1080, 2340, kPortrait, {0, 0, 1080, 2340}},  // a tall phone keeps all of it
        {1920, 1080, 0.f, {0, 0, 1920, 1080}},        // no column asked for
    };
    for (const Case& c : cases) {
        const PixelRect got = ScreenViewport::Fit(c.w, c.h, c.aspect);
        EXPECT_EQ(got, c.want) << c.w << " x " << c.h << ": " << got.x << ", " << got.y << ", " << got.width
                               << " x " << got.height;
    }
}

// A 320 x 180 landscape frame showing a 9:16 column (101 x 180 pixels from x = 109) with a
// camera two units tall over it, and the SDL translator mapping the window to the column as the
// window backend does.
class ViewportFrameTest : public testing_support::WorldTest {
protected:
    static constexpr int kW = 320, kH = 180;
    std::unique_ptr<sdl::SdlHeadlessBackend> backend;
    RenderPipeline pipeline;
    Texture2D frame{1, 1};
    Camera* camera = nullptr;
    sdl::SdlInputTranslator translator;
    const Color32 kSide{20, 40, 200};

    void SetUp() override {
        ScreenViewport::maxAspect = kPortrait;
        ScreenViewport::sideColor = Color32{20, 40, 200}.ToColor();
        backend = sdl::SdlHeadlessBackend::Create(kW, kH);
        ASSERT_NE(backend, nullptr);
        camera = GameObject::Create("cam")->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = Color::black();
        world.renderPhase = [this] { pipeline.Render(backend->device()); };
        const PixelRect view = ScreenViewport::area();
        translator.SetSizes(kW, kH, kW, kH);
        translator.SetViewport(view.x, view.y, view.width, view.height);
    }
    void TearDown() override {
        backend.reset();
        ScreenViewport::Reset();
        ScreenViewport::SetDrawable(540, 960);
    }

    void Frame() {
        Step();
        ASSERT_TRUE(backend->device().ReadPixels(frame));
    }

    static std::shared_ptr<Sprite> Solid(Color32 c, int side) {
        auto t = std::make_shared<Texture2D>(side, side);
        t->Fill(c);
        t->Apply();
        return Sprite::Create(t, {0, 0, static_cast<float>(side), static_cast<float>(side)}, {0.5f, 0.5f},
                              100.f);
    }

    // The middle of the pixels of colour `c` in the frame, as SDL names a window position (top
    // left origin); false when there are none.
    bool DrawnAt(Color32 c, int& x, int& y) const {
        long sx = 0, sy = 0, n = 0;
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
                const Color32 p = frame.GetPixel32(px, py);
                if (std::abs(p.r - c.r) < 8 && std::abs(p.g - c.g) < 8 && std::abs(p.b - c.b) < 8) {
                    sx += px;
                    sy += py;
                    ++n;
                }
            }
        if (n == 0) return false;
        x = static_cast<int>(sx / n);
        y = kH - 1 - static_cast<int>(sy / n);  // the frame's rows count from the bottom
        return true;
    }
    Vector2 PointerAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return translator.Translate(e)->position;
    }
    bool Near(Color32 got, Color32 want) const {
        return std::abs(got.r - want.r) < 8 && std::abs(got.g - want.g) < 8 && std::abs(got.b - want.b) < 8;
    }
};

TEST_F(ViewportFrameTest, ScenesDrawInTheColumnAndClicksLandOnWhatIsDrawn) {
    EXPECT_EQ(Screen::width, 101);
    EXPECT_EQ(Screen::height, 180);
    // One sprite through the backdrop's off-screen copy, one drawn every frame reaching past the
    // column's right edge (half a unit wide around x = 0.55, the edge being at about 0.56).
    auto* board = GameObject::Create("board")->AddComponent<SpriteRenderer>();
    board->sprite = Solid({255, 0, 0}, 20);
    board->backdrop = true;
    board->transform()->SetPosition({0.3f, -0.4f, 0});
    auto* spill = GameObject::Create("spill")->AddComponent<SpriteRenderer>();
    spill->sprite = Solid({0, 255, 0}, 50);
    spill->sortingOrder = 1;
    spill->transform()->SetPosition({0.55f, 0.5f, 0});
    Frame();

    const PixelRect view = ScreenViewport::area();
    EXPECT_TRUE(Near(frame.GetPixel32(view.x / 2, kH / 2), kSide)) << "left side";
    EXPECT_TRUE(Near(frame.GetPixel32(kW - 1, kH / 2), kSide)) << "right side";
    EXPECT_TRUE(Near(frame.GetPixel32(view.x + 1, kH / 2), {0, 0, 0})) << "the camera's clear inside";
    const int spillRow = static_cast<int>(kH / 2 + 0.5f * 90);
    EXPECT_TRUE(Near(frame.GetPixel32(view.x + view.width - 2, spillRow), {0, 255, 0}));
    EXPECT_TRUE(Near(frame.GetPixel32(view.x + view.width + 1, spillRow), kSide))
        << "the sides cover a spill";

    int x = 0, y = 0;
    ASSERT_TRUE(DrawnAt({255, 0, 0}, x, y));
    const Vector2 screen = PointerAt(x, y);
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const float pixel = 2.f / kH;  // world units per pixel
    EXPECT_NEAR(world.x, 0.3f, 1.5f * pixel);
    EXPECT_NEAR(world.y, -0.4f, 1.5f * pixel);

    EXPECT_EQ(PointerAt(view.x, 0).x, 0.f) << "the column's left edge is screen x 0";
}

TEST_F(ViewportFrameTest, ASideSpriteFillsBothSides) {
    // A picture whose left half is orange and right half violet: covering, each side shows the
    // half it lies over; stretched, each side shows the whole (a narrow gradient must not thin to
    // nothing on a narrow side).
    const Color32 orange{250, 140, 0}, violet{140, 0, 250};
    auto texture = std::make_shared<Texture2D>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel32(x, y, x < 2 ? orange : violet);
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    auto sprite = Sprite::Create(texture, {0, 0, 4, 2});
    ScreenViewport::sideSprite = sprite.get();
    const PixelRect view = ScreenViewport::area();

    ScreenViewport::sideFit = ScreenViewport::SideFit::Cover;
    Frame();
    EXPECT_TRUE(Near(frame.GetPixel32(2, kH / 2), orange)) << "left side";
    EXPECT_TRUE(Near(frame.GetPixel32(view.x - 3, kH / 2), orange));
    EXPECT_TRUE(Near(frame.GetPixel32(view.x + view.width + 2, kH / 2), violet)) << "right side";
    EXPECT_TRUE(Near(frame.GetPixel32(kW - 3, kH / 2), violet));

    ScreenViewport::sideFit = ScreenViewport::SideFit::Stretch;
    Frame();
    for (int x : {2, view.x + view.width + 2}) {
        EXPECT_TRUE(Near(frame.GetPixel32(x, kH / 2), orange)) << "x = " << x;
        EXPECT_TRUE(Near(frame.GetPixel32(x + view.x - 5, kH / 2), violet)) << "x = " << x + view.x - 5;
    }
    ScreenViewport::sideSprite = nullptr;
}

TEST_F(ViewportFrameTest, UiIsLaidOutInTheColumnAndRaycastAtTheDrawnPlace) {
    GameObject* canvasObject = ui::CreateUI("canvas");
    canvasObject->AddComponent<ui::Canvas>();
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    // A button-sized image in the top-right corner of the screen: in the column, not the window.
    GameObject* button = ui::CreateUI("button", canvasObject->transform());
    ui::RectTransform* rt = ui::RectOf(button);
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({30, 20});
    rt->SetAnchoredPosition({0, 0});
    button->AddComponent<ui::Image>()->color = Color32{250, 200, 0}.ToColor();
    Frame();

    int x = 0, y = 0;
    ASSERT_TRUE(DrawnAt({250, 200, 0}, x, y));
    const PixelRect view = ScreenViewport::area();
    EXPECT_NEAR(x, view.x + view.width - 15, 1) << "right-anchored to the column";
    EXPECT_NEAR(y, 10, 1);
    const auto hits = ui::EventSystem::RaycastAll(PointerAt(x, y));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, button);
    EXPECT_TRUE(ui::EventSystem::RaycastAll(PointerAt(x + 20, y)).empty()) << "over the side";
}

// The window going full screen on a landscape display (SDL's dummy one, 1024 x 768): the scenes
// get the column, and a mouse event in window coordinates reaches Input in the column's pixels.
TEST(WindowViewportTest, AFullScreenLandscapeWindowGivesTheScenesTheColumn) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ScreenViewport::maxAspect = kPortrait;
    {
        auto window = sdl::SdlWindowBackend::Create();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Screen::width, window->width()) << "a portrait window is all scene";
        window->SetFullscreen(true);
        World world;
        world.Step(1 / 60.f);
        if (window->width() <= window->height()) {
            window.reset();
            ScreenViewport::Reset();
            GTEST_SKIP() << "the display did not give a landscape full screen";
        }
        const PixelRect view = ScreenViewport::Fit(window->width(), window->height(), kPortrait);
        EXPECT_EQ(ScreenViewport::area(), view);
        EXPECT_EQ(Screen::width, view.width);
        EXPECT_EQ(Screen::height, view.height);

        Input::Reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = view.x + 10;
        move.motion.y = view.height - 1 - 20;  // the window's size is its drawable's on this display
        SDL_PushEvent(&move);
        ASSERT_TRUE(window->PumpEvents(world));
        world.Step(1 / 60.f);
        EXPECT_EQ(Input::mousePosition().x, 10.f);
        EXPECT_EQ(Input::mousePosition().y, 20.f);
        Input::Reset();
    }
    ScreenViewport::Reset();
    ScreenViewport::SetDrawable(540, 960);
    if (saved)
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
