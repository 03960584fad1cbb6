/*
 * Checks the painted theme set, the components that show it, the draggable background and an
 * optional contact sheet. A theme is a list of sprites in fixed positions; a loader picks one by
 * the current theme id and its own position, and looks again when the scene's theme-changed event
 * fires. Most component tests use a small two-by-three theme list and compare sprite pointers, so
 * they don't depend on what is painted. The theme id, preferences, input and screen size are
 * global state that the fixtures set up, and most of it is put back afterwards.
 */
#include "game/scenes/skin/Themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "game/play/Background.h"
#include "game/play/GameplayController.h"
#include "game/play/ThemeLoader.h"
#include "game/play/ThemeSelectedView.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/skin/ThemeSheet.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::InputSimulator;
using engine::LogLevel;
using engine::Sprite;
using engine::Vector3;

// Needs a sprite with a texture, since both are dereferenced unchecked. One pixel that is not
// fully transparent is enough.
bool HasVisiblePixel(const Sprite& s) {
    const engine::Texture2D& t = *s.texture();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.GetPixel32(x, y).a > 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The painted set

TEST(ThemesTest, FiveThemesWithASpriteWithPixelsAtEveryPosition) {
    const auto& themes = Themes::All();
    ASSERT_EQ(themes.size(), static_cast<size_t>(Themes::kCount));
    std::string problem;
    EXPECT_TRUE(Themes::Consistent(themes, &problem)) << problem;
    for (size_t t = 0; t < themes.size(); ++t) {
        // Fatal on purpose: the loop and the checks after it index this list up to kSlotCount.
        ASSERT_EQ(themes[t].lstSpr.size(), static_cast<size_t>(Themes::kSlotCount)) << Themes::Names()[t];
        for (size_t s = 0; s < themes[t].lstSpr.size(); ++s) {
            SCOPED_TRACE(std::string(Themes::Names()[t]) + " position " + std::to_string(s));
            ASSERT_TRUE(themes[t].lstSpr[s]);
            EXPECT_TRUE(HasVisiblePixel(*themes[t].lstSpr[s]));
        }
        // The expand button must change when the tray does.
        EXPECT_NE(themes[t].lstSpr[Themes::kExpanded], themes[t].lstSpr[Themes::kCollapsed]);
    }
    // All() returns a reference to one shared set, so repeated calls give the same sprites and
    // pointer comparisons elsewhere hold.
    EXPECT_EQ(&Themes::All(), &themes);
}

TEST(ThemesTest, ThemesLookDifferent) {
    // A theme painted from another's colours by mistake shows up as a repeated backdrop.
    std::set<std::tuple<int, int, int>> backdrops;
    for (int t = 0; t < Themes::kCount; ++t) {
        // Colours are compared after rounding to bytes, so two that differ only by a fraction too
        // small to show count as the same backdrop.
        const engine::Color32 c = engine::Color32::From(Themes::BackdropColor(t));
        backdrops.insert({c.r, c.g, c.b});
        EXPECT_EQ(c.a, 255);
    }
    // Every repeated colour makes the set one smaller than the number of themes.
    EXPECT_EQ(backdrops.size(), static_cast<size_t>(Themes::kCount));
    // Out of range falls back to the first theme rather than reading past the list.
    EXPECT_EQ(Themes::BackdropColor(-1), Themes::BackdropColor(0));
    EXPECT_EQ(Themes::BackdropColor(Themes::kCount), Themes::BackdropColor(0));
}

TEST(ThemesTest, EachBuildPaintsTheSamePixels) {
    // Build() paints a new set while All() hands out the shared one, so equal bytes mean that
    // painting does not depend on earlier runs or on random state.
    const std::vector<ThemeConfig> fresh = Themes::Build();
    const auto& shared = Themes::All();
    ASSERT_EQ(fresh.size(), shared.size());
    for (size_t t = 0; t < fresh.size(); ++t)
        for (size_t s = 0; s < fresh[t].lstSpr.size(); ++s) {
            SCOPED_TRACE(fresh[t].lstSpr[s]->name);
            const auto a = fresh[t].lstSpr[s]->texture()->data(), b = shared[t].lstSpr[s]->texture()->data();
            // The four-iterator form of std::equal also fails when the lengths differ, instead of
            // reading past the shorter buffer.
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
            EXPECT_EQ(fresh[t].lstSpr[s]->border, shared[t].lstSpr[s]->border);
        }
}

TEST(ThemesTest, SlicedSpritesLeaveAMiddleToStretch) {
    for (const ThemeConfig& theme : Themes::All())
        for (int slot : {Themes::kTrayPanel, Themes::kPill, Themes::kFrame}) {
            const Sprite& s = *theme.lstSpr[static_cast<size_t>(slot)];
            SCOPED_TRACE(s.name);
            EXPECT_TRUE(s.border.any());
            // Strictly less, because borders that add up to the full width would leave a middle
            // zero pixels wide with nothing to stretch.
            EXPECT_LT(s.border.left + s.border.right, s.rect().width);
            EXPECT_LT(s.border.bottom + s.border.top, s.rect().height);
        }
}

// Describes one way to break a good set. An index of -1 switches that damage off, so each case has
// a single fault.
struct ConsistencyCase {
    const char* name;
    int shortTheme;  // this theme loses its last sprite (-1: none)
    int nullSprite;  // this theme's first sprite is null (-1: none)
    bool empty;      // no themes at all
};

class ThemesConsistencyTest : public testing::TestWithParam<ConsistencyCase> {};

TEST_P(ThemesConsistencyTest, FindsThemesThatDoNotMatch) {
    const ConsistencyCase c = GetParam();
    // Works on a copy. The sprite pointers are shared with the global set, but the lists are not,
    // so popping or nulling an entry leaves Themes::All() intact.
    std::vector<ThemeConfig> themes = c.empty ? std::vector<ThemeConfig>{} : Themes::All();
    if (c.shortTheme >= 0) themes[static_cast<size_t>(c.shortTheme)].lstSpr.pop_back();
    if (c.nullSprite >= 0) themes[static_cast<size_t>(c.nullSprite)].lstSpr[0] = nullptr;
    std::string problem;
    EXPECT_FALSE(Themes::Consistent(themes, &problem));
    EXPECT_FALSE(problem.empty());
}

// Theme 4 is the last of five, so the short-theme cases cover both ends of the list. The trailing
// function turns each case's name into the test name, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, ThemesConsistencyTest,
                         testing::Values(ConsistencyCase{"LastThemeShort", 4, -1, false},
                                         ConsistencyCase{"FirstThemeShort", 0, -1, false},
                                         ConsistencyCase{"MissingSprite", -1, 2, false},
                                         ConsistencyCase{"NoThemes", -1, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Components

// A world with a preference store in a temporary folder and a gameplay scene that never wakes
// (its object is inactive): it only carries the theme list and the theme-changed event.
class ThemeComponentsTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    // Capturing starts when the fixture is constructed, so error counts include anything logged
    // during SetUp.
    storage_test::LogCapture log;
    GameplayController* scene = nullptr;
    // Two themes of three distinct sprites each.
    std::vector<ThemeConfig> themes;

    void SetUp() override {
        engine::PlayerPrefs::Open(folder.path());
        GameObject* holder = GameObject::Create("GameplayController");
        // Deactivated before the component is added; on an active object the controller would wake
        // at once and start real gameplay.
        holder->SetActive(false);
        scene = holder->AddComponent<GameplayController>();
        // Sprites are named after their place, so "t1s2" is theme 1, position 2, and a failed
        // comparison can be traced.
        for (int t = 0; t < 2; ++t) {
            ThemeConfig theme;
            for (int s = 0; s < 3; ++s)
                theme.lstSpr.push_back(Plain("t" + std::to_string(t) + "s" + std::to_string(s)));
            themes.push_back(theme);
        }
        // The list is copied but its sprites are shared, so a test can compare what an element
        // shows with themes[t].lstSpr[s] by pointer.
        scene->themeConfig = themes;
        ResourceManager::Get()->themeID = 0;
    }
    void TearDown() override {
        ResourceManager::Get()->themeID = 0;
        // The controller instance and the theme id are static state, and the next test would
        // otherwise see leftovers from this world.
        GameplayController::instance.Reset();
        engine::PlayerPrefs::Close();
    }

    // All these sprites look alike; each call makes a new object, and the tests tell them apart by
    // identity alone.
    static std::shared_ptr<Sprite> Plain(const std::string& name) {
        auto tex = std::make_shared<engine::Texture2D>(1, 1);
        tex->SetPixel32(0, 0, {255, 255, 255, 255});
        auto s = Sprite::Create(tex, {0, 0, 1, 1});
        s->name = name;
        return s;
    }

    // A UI image and a sprite renderer on one element, both themed.
    ThemeLoader* Element(int themIndex, bool handScene = true) {
        GameObject* go = engine::ui::CreateUI("Themed");
        auto* loader = go->AddComponent<ThemeLoader>();
        loader->themIndex = themIndex;
        loader->image = go->AddComponent<engine::ui::Image>();
        loader->spriteRenderer =
            GameObject::Create("Renderer", go->transform())->AddComponent<engine::SpriteRenderer>();
        loader->image->sprite = loader->spriteRenderer->sprite = original;
        if (handScene) loader->scene = scene;
        return loader;
    }

    const std::shared_ptr<Sprite> original = Plain("original");
};

TEST_F(ThemeComponentsTest, LoaderShowsTheCurrentThemeAndFollowsItsChanges) {
    ResourceManager::Get()->themeID = 1;
    ThemeLoader* loader = Element(2);
    // Nothing happens before the element's first frame.
    EXPECT_EQ(loader->image->sprite, original);
    Step();
    // Theme 1 at position 2, the sprite named "t1s2".
    EXPECT_EQ(loader->image->sprite, themes[1].lstSpr[2]);
    EXPECT_EQ(loader->spriteRenderer->sprite, themes[1].lstSpr[2]);

    ResourceManager::Get()->themeID = 0;
    scene->timeChangeEvent.Invoke();
    // No step in between: the event updates its listeners during Invoke.
    EXPECT_EQ(loader->image->sprite, themes[0].lstSpr[2]);
    EXPECT_EQ(loader->spriteRenderer->sprite, themes[0].lstSpr[2]);

    // The expand button moves its element to another position at run time.
    loader->themIndex = 1;
    // The position is read again on this call, so an element can be moved to another slot without
    // firing the event for everyone.
    loader->changeTheme();
    EXPECT_EQ(loader->image->sprite, themes[0].lstSpr[1]);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ThemeComponentsTest, LoaderWithoutAHandedSceneUsesTheOpenOne) {
    GameplayController::instance = scene;
    ResourceManager::Get()->themeID = 1;
    ThemeLoader* loader = Element(0, false);
    Step();
    EXPECT_EQ(loader->image->sprite, themes[1].lstSpr[0]);
    // The listener count shows that the loader also subscribed to the scene it found, so later
    // theme changes will reach it.
    EXPECT_EQ(scene->timeChangeEvent.listenerCount(), 1);
}

struct OutOfRangeCase {
    const char* name;
    int themeID, themIndex;
};

// Combines the component fixture with a parameter, so every bad index pair runs against a fresh
// world, log and loader.
class ThemeLoaderOutOfRangeTest : public ThemeComponentsTest,
                                  public testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(ThemeLoaderOutOfRangeTest, LeavesTheElementAndLogsOnce) {
    const OutOfRangeCase c = GetParam();
    ResourceManager::Get()->themeID = c.themeID;
    ThemeLoader* loader = Element(c.themIndex);
    // The first failure happens on the element's first frame and the two events repeat it, making
    // three failed attempts with one error between them.
    Step();
    scene->timeChangeEvent.Invoke();
    scene->timeChangeEvent.Invoke();
    EXPECT_EQ(loader->image->sprite, original);
    EXPECT_EQ(loader->spriteRenderer->sprite, original);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "ThemeLoader on 'Themed'"));

    // Once the configuration is right again it works, and a new fault is reported anew.
    ResourceManager::Get()->themeID = 1;
    loader->themIndex = 0;
    scene->timeChangeEvent.Invoke();
    EXPECT_EQ(loader->image->sprite, themes[1].lstSpr[0]);
    // Three is one past the last position, 2. The element keeps the sprite of its last successful
    // update instead of going back to the original.
    loader->themIndex = 3;
    scene->timeChangeEvent.Invoke();
    EXPECT_EQ(loader->image->sprite, themes[1].lstSpr[0]);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The fixture has themes 0 and 1 with positions 0 to 2. Each case puts exactly one index outside
// its range, just past the end or at -1, and keeps the other valid.
INSTANTIATE_TEST_SUITE_P(Cases, ThemeLoaderOutOfRangeTest,
                         testing::Values(OutOfRangeCase{"PositionPastTheList", 0, 3},
                                         OutOfRangeCase{"NegativePosition", 1, -1},
                                         OutOfRangeCase{"ThemePastTheList", 2, 0},
                                         OutOfRangeCase{"NegativeTheme", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThemeComponentsTest, LoaderLeavesTheEventWhenDestroyedAndOutlivesTheScene) {
    ThemeLoader* first = Element(0);
    ThemeLoader* second = Element(1);
    Step();
    EXPECT_EQ(scene->timeChangeEvent.listenerCount(), 2);
    // The object is only checked after a step, once the destruction has been carried out. The
    // count falling from 2 to 1 shows that the loader removed its own subscription.
    engine::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(scene->timeChangeEvent.listenerCount(), 1);
    // The scene goes first; the element dies after it without touching it.
    engine::Destroy(scene->gameObject());
    Step();
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle. The
    // final check thus confirms that the element really died.
    engine::Ref<ThemeLoader> survivor = second;
    engine::Destroy(second->gameObject());
    Step();
    EXPECT_FALSE(survivor);
}

TEST_F(ThemeComponentsTest, PickerMarkFollowsTheStoredThemeOnEnable) {
    GameObject* picker = engine::ui::CreateUI("Picker");
    // Inactive while it is being built, so that no view reads the preference before its children
    // and its index are set.
    picker->SetActive(false);
    std::vector<GameObject*> marks;
    for (int i = 0; i < 3; ++i) {
        GameObject* button = engine::ui::CreateUI("Theme" + std::to_string(i), picker->transform());
        // The swatch comes first so that the mark is child 1, the same place where the built
        // picker's mark is checked.
        engine::ui::CreateUI("Swatch", button->transform());
        marks.push_back(engine::ui::CreateUI("Mark", button->transform()));
        button->AddComponent<ThemeSelectedView>()->themIndex = i;
    }
    // Reads each mark's own active flag, which does not depend on whether the picker above it is
    // shown.
    auto shown = [&] {
        std::vector<bool> on;
        for (GameObject* m : marks) on.push_back(m->activeSelf());
        return on;
    };
    // Stored before activation, because the views read the choice when they are enabled; a change
    // made while the picker is open is not tested here.
    engine::PlayerPrefs::SetInt("themID", 2);
    picker->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Reopened after another choice was stored.
    picker->SetActive(false);
    engine::PlayerPrefs::SetInt("themID", 0);
    picker->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // With nothing stored the first theme is the chosen one.
    picker->SetActive(false);
    engine::PlayerPrefs::DeleteKey("themID");
    picker->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(ThemeComponentsTest, BuiltPickerCallsBackWithTheThemeIndex) {
    GameObject* canvas = engine::ui::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    std::vector<int> chosen;
    int closed = 0;
    // Index 3 rather than 0, so that a mark that merely fell back to the first theme would fail
    // the check.
    engine::PlayerPrefs::SetInt("themID", 3);
    ThemePicker picker = Themes::BuildPicker(
        canvas->transform(), [&chosen](int i) { chosen.push_back(i); }, [&closed] { ++closed; });
    ASSERT_NE(picker.node, nullptr);
    // The picker is built hidden. The marks are only checked after it has been activated, since
    // enabling is what updates them.
    EXPECT_FALSE(picker.node->activeSelf());
    ASSERT_EQ(picker.buttons.size(), static_cast<size_t>(Themes::kCount));
    picker.node->SetActive(true);
    for (int i = 0; i < Themes::kCount; ++i) {
        GameObject* b = picker.buttons[static_cast<size_t>(i)];
        // Guards the access to child 1 below, which is the mark.
        ASSERT_GE(b->transform()->childCount(), 2);
        EXPECT_EQ(b->GetComponent<ThemeSelectedView>()->themIndex, i);
        EXPECT_EQ(b->transform()->GetChild(1)->gameObject()->activeSelf(), i == 3);
        // Fires the button directly, without pointer input or layout, so only the connection from
        // button to callback is tested. The order in chosen shows that each button captured its
        // own index.
        b->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 3, 4}));
    // Choosing a theme does not close the picker by itself; the close callback is kept for a
    // separate action.
    EXPECT_EQ(closed, 0);
}

TEST_F(ThemeComponentsTest, AppliedScreenFollowsTheSceneTheme) {
    // Emptied first, so the full list seen below can only come from ApplyTo.
    scene->themeConfig.clear();
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    auto* board = GameObject::Create("Bg")->AddComponent<engine::SpriteRenderer>();
    // A translucent tint, so that the check for plain white proves ApplyTo or the loader resets
    // it; otherwise the themed board would be drawn nearly invisible.
    board->color = {1, 1, 1, 0.28f};
    ResourceManager::Get()->themeID = 2;
    ThemedPlayScreen screen;
    screen.scene = scene;
    screen.board = board;
    screen.camera = camera;
    Themes::ApplyTo(screen);
    EXPECT_EQ(scene->themeConfig.size(), Themes::All().size());
    // The camera colour is set inside ApplyTo itself, while the board's sprite is checked only
    // after its first frame.
    EXPECT_EQ(camera->backgroundColor, Themes::BackdropColor(2));
    Step();
    EXPECT_EQ(board->sprite, Themes::All()[2].lstSpr[Themes::kBoard]);
    EXPECT_EQ(board->color, engine::Color::white());

    ResourceManager::Get()->themeID = 4;
    // One event has to move both the board and the camera colour to the new theme, with no step
    // and no second ApplyTo.
    scene->timeChangeEvent.Invoke();
    EXPECT_EQ(board->sprite, Themes::All()[4].lstSpr[Themes::kBoard]);
    EXPECT_EQ(camera->backgroundColor, Themes::BackdropColor(4));
}

// ---------------------------------------------------------------------------------------------
// The draggable background

class BackgroundTest : public testing_support::WorldTest {
protected:
    engine::Camera* cam = nullptr;
    Background* background = nullptr;

    void SetUp() override {
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        // Turned off so that the simulated mouse is handled only as a mouse and not also as a
        // touch; TearDown turns it back on.
        engine::Input::simulateMouseWithTouches = false;
        engine::Screen::width = 500;
        engine::Screen::height = 1000;
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        cam = camObj->AddComponent<engine::Camera>();
        // The orthographic size is half the view height: 1000 pixels show 1000 units. With the
        // camera at (100, 50), screen point (250, 500) maps to world (100, 50), and every expected
        // position below follows from that.
        cam->orthographicSize = 500;  // one world unit per screen pixel
        camObj->transform()->SetPosition({100, 50, -500});

        GameObject* bg = GameObject::Create("Background");
        auto* renderer = bg->AddComponent<engine::SpriteRenderer>();
        auto tex = std::make_shared<engine::Texture2D>(4, 4);
        // Four pixels at 0.001 pixels per unit make 4 / 0.001 = 4000 units, far more than the 500
        // by 1000 view, so the pointer stays over the background even after it has been dragged.
        renderer->sprite = Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.001f);  // 4000 units a side
        bg->transform()->SetPosition({100, 50, 10});
        background = bg->AddComponent<Background>();

        // The lower quarter of the screen is user interface.
        GameObject* canvas = engine::ui::CreateUI("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        GameObject* tray = engine::ui::CreateUI("Tray", canvas->transform());
        // The anchors span the full width and the lowest quarter of the height, pixels 0 to 250.
        // With a zero size delta the rectangle matches them exactly.
        engine::ui::RectOf(tray)->SetAnchors({0, 0}, {1, 0.25f});
        engine::ui::RectOf(tray)->SetSizeDelta({0, 0});
        // The image is what makes the tray a target for the interface's pointer test; an empty
        // rectangle would let presses through.
        tray->AddComponent<engine::ui::Image>();
        GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        // One frame lets the components start before a test sends any input.
        Step();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        engine::Input::simulateMouseWithTouches = true;
    }
    Vector3 pos() const { return background->transform()->position(); }
};

TEST_F(BackgroundTest, FollowsTheDragByTheCameraOffset) {
    // The fixture adds no collider explicitly, yet the background needs one to receive pointer
    // events, so it has to come with the components.
    EXPECT_NE(background->gameObject()->GetComponent<engine::BoxCollider2D>(), nullptr);
    InputSimulator::MoveTo({250, 600});
    InputSimulator::Press({250, 600});
    // The offset is fixed at the press as camera minus pointer: (100 - 100, 50 - 150, -500 - 0).
    Step();
    // Pressed at the world point (100, 150): the camera sits 100 below it.
    EXPECT_EQ(background->offset, (Vector3{0, -100, -500}));
    EXPECT_EQ(pos(), (Vector3{100, 50, 10}));
    // Pointer (140, 120) plus offset (0, -100) gives (140, 20). The offset's depth is left out, as
    // it would pull the background from 10 to -500.
    InputSimulator::MoveTo({290, 570});
    Step();
    // The pointer is at (140, 120); the background keeps its own depth.
    EXPECT_EQ(pos(), (Vector3{140, 20, 10}));
    InputSimulator::Release({290, 570});
    Step();
    // After the release a move without a button must change nothing, so the drag has to end with
    // the release.
    InputSimulator::MoveTo({400, 900});
    Step();
    EXPECT_EQ(pos(), (Vector3{140, 20, 10}));
}

TEST_F(BackgroundTest, IgnoresThePointerOverTheInterface) {
    // A press on the tray does not take the background.
    InputSimulator::MoveTo({250, 100});
    InputSimulator::Press({250, 100});
    Step();
    // The button is still held as the pointer leaves the tray. Where the press began decides, so
    // the drag does not start halfway.
    InputSimulator::MoveTo({300, 600});
    Step();
    EXPECT_EQ(pos(), (Vector3{100, 50, 10}));
    InputSimulator::Release({300, 600});
    Step();

    // A drag that wanders over the tray leaves the background where the last free move put it.
    InputSimulator::MoveTo({250, 600});
    InputSimulator::Press({250, 600});
    Step();
    InputSimulator::MoveTo({260, 600});
    Step();
    const Vector3 before = pos();
    // Screen x 260 is world x 110, and y is 150 - 100 = 50, so the background moved ten units to
    // the right.
    EXPECT_EQ(before, (Vector3{110, 50, 10}));
    // Height 100 is inside the tray, which ends at 250. Without the check the background would
    // jump down by 500 units.
    InputSimulator::MoveTo({260, 100});
    Step();
    EXPECT_EQ(pos(), before);
    InputSimulator::Release({260, 100});
    Step();
}

// ---------------------------------------------------------------------------------------------
// The contact sheet: set JIGSAW_THEME_SHEET to a .png path to write it (off by default, so test
// runs write no files).

TEST(ThemeSheetTest, WritesTheSheetWhenAsked) {
    const char* path = std::getenv("JIGSAW_THEME_SHEET");
    // An unset and an empty variable both skip the test, and the skip returns before any codec is
    // installed.
    if (!path || !*path) GTEST_SKIP() << "set JIGSAW_THEME_SHEET to a .png path to write the sheet";
    // The image codec and the text rasterizer are installed here because no world fixture is used;
    // both must be in place before the sheet is written.
    engine::sdl::InstallSdlImageCodec();
    engine::sdl::InstallSdlTextRasterizer();
    ASSERT_TRUE(ThemeSheet::Write(Themes::All(), path));
    EXPECT_TRUE(engine::FileSystem::IsFile(path));
}

}  // namespace
