#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/home/HomeKeys.h"
#include "game/progress/HintBalance.h"
#include "game/resources/LanguageManage.h"
#include "game/scenes/HelpOverlayPrefabs.h"
#include "game/shell/HelpOverlay.h"
#include "game/utility/PlatformUtility.h"
#include "support/HomeSceneFixture.h"
#include "support/PlaySceneFixture.h"
#include "support/ScreenWriter.h"

using engine::InputSimulator;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace {

// The play screen driven by the keyboard and the mouse together.
class DesktopPlayTest : public testing_support::PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        previousQuit_ = vantor::PlatformUtility::SetQuitHandler([this] { ++quits; });
    }
    void TearDown() override {
        engine::Input::StopTextInput();
        vantor::PlatformUtility::SetQuitHandler(std::move(previousQuit_));
        PlaySceneFixture::TearDown();
    }

    void Key(KeyCode key) {
        InputSimulator::KeyPress(key);
        Step(2);
    }
    HelpOverlay* Help() const { return scene->gameObject()->GetComponent<HelpOverlay>(); }
    float Size() const { return engine::Camera::main()->orthographicSize; }
    int Loose() const {
        int n = 0;
        for (TileMovement* tm : game->Pieces()) n += tm->isOutDest && !tm->isInplace ? 1 : 0;
        return n;
    }
    // Puts an inner piece loose on the board under the middle of the free screen and returns it.
    TileMovement* LoosePiece() {
        TileMovement* tm = Piece(1, 1);
        if (!tm) return nullptr;
        const Vector3 spot = BoardOf({engine::Screen::width * 0.5f, engine::Screen::height * 0.55f});
        const float h = TileSize() / 2;
        DropOnBoard(tm, {spot.x - h, spot.y - h, tm->transform()->position().z});
        Step();
        return tm->isOutDest && !tm->isInplace ? tm : nullptr;
    }
    // Takes the piece by its middle and moves it a little, held past a tap; returns the pointer.
    Vector2 Hold(TileMovement* tm) {
        const Vector2 from = ScreenOf(CellCentre(tm));
        EXPECT_FALSE(OverUI(from)) << "the piece lies under the UI";
        Press(from);
        const Vector2 to = from + Vector2{30, -20};
        MoveFinger(from, to, 5);
        Step(20);
        return to;
    }
    // Where the middle of the held piece shows, from the pointer: it rides the lift above it.
    Vector2 Grip(TileMovement* tm, Vector2 pointer) const { return ScreenOf(CellCentre(tm)) - pointer; }

    int quits = 0;

private:
    vantor::PlatformUtility::QuitHandler previousQuit_;
};

struct ToolKey {
    const char* name;
    KeyCode key;
    std::function<float()> probe;
    // Frames the effect takes to show (the pieces fly back to the tray).
    int settle = 0;
};

TEST_F(DesktopPlayTest, EachKeyTriggersItsToolButNotWhileTyping) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, true, false}));
    ASSERT_NE(LoosePiece(), nullptr);
    const std::vector<ToolKey> keys = {
        {"C", KeyCode::C, [this] { return static_cast<float>(Loose()); }, 30},
        {"P", KeyCode::P, [this] { return scene->hintImgObj->activeSelf() ? 1.f : 0.f; }},
        {"B", KeyCode::B, [this] { return scene->isShowCornor ? 1.f : 0.f; }},
        {"T", KeyCode::T, [this] { return scene->themNode->activeSelf() ? 1.f : 0.f; }},
        {"H", KeyCode::H, [] { return static_cast<float>(HintBalance::Get()); }},
        {"M", KeyCode::M, [this] { return scene->multible ? 1.f : 0.f; }},
        {"+", KeyCode::Plus, [this] { return Size(); }},
        {"=", KeyCode::Equals, [this] { return Size(); }},
        {"-", KeyCode::Minus, [this] { return Size(); }},
    };

    // Letters typed into a text field, and Control chords, are not tools.
    engine::Input::StartTextInput({0, 0, 10, 10});
    for (const ToolKey& k : keys) {
        const float before = k.probe();
        Key(k.key);
        Step(k.settle);
        EXPECT_EQ(k.probe(), before) << k.name << " acted while a text field had the keys";
    }
    engine::Input::StopTextInput();
    const float preview = keys[1].probe();
    InputSimulator::Shortcut(KeyCode::LeftControl, KeyCode::P);
    Step(3);
    EXPECT_EQ(keys[1].probe(), preview) << "Ctrl+P toggled the preview";

    for (const ToolKey& k : keys) {
        const float before = k.probe();
        Key(k.key);
        Step(k.settle);
        EXPECT_NE(k.probe(), before) << k.name << " did nothing";
        if (k.key == KeyCode::T) scene->closeSelectThem();
    }
}

// The list of keys: F1 and "?" open and close it, Escape and a click on the cover close it, and
// while it shows the tools stay quiet and Escape does not quit.
TEST_F(DesktopPlayTest, HelpKeyOpensAndClosesTheList) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({}));
    HelpOverlay* help = Help();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->panel.Get(), nullptr);
    EXPECT_FALSE(help->panel->activeSelf());

    Key(KeyCode::F1);
    EXPECT_TRUE(help->isOpen());
    EXPECT_TRUE(help->panel->activeInHierarchy());
    const bool preview = scene->hintImgObj->activeSelf();
    Key(KeyCode::P);
    EXPECT_EQ(scene->hintImgObj->activeSelf(), preview) << "a tool acted under the list";
    Key(KeyCode::F1);
    EXPECT_FALSE(help->isOpen());
    EXPECT_FALSE(help->panel->activeSelf());

    Key(KeyCode::Slash);
    EXPECT_TRUE(help->isOpen());
    Key(KeyCode::Escape);
    EXPECT_FALSE(help->isOpen());
    EXPECT_EQ(quits, 0) << "the Escape that closed the list also quit";

    // A click on the card keeps the list; one on the cover around it closes it.
    Key(KeyCode::F1);
    InputSimulator::MoveTo({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f});
    InputSimulator::Tap({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f});
    Step(3);
    EXPECT_TRUE(help->isOpen());
    InputSimulator::MoveTo({4, 4});
    InputSimulator::Tap({4, 4});
    Step(3);
    EXPECT_FALSE(help->isOpen());

    engine::Input::StartTextInput({0, 0, 10, 10});
    Key(KeyCode::F1);
    EXPECT_FALSE(help->isOpen()) << "F1 opened the list while a text field had the keys";
    engine::Input::StopTextInput();

    // With the list closed, Escape on a board opened on its own still quits.
    Key(KeyCode::Escape);
    EXPECT_EQ(quits, 1);
}

// Mid-drag, the tools that rearrange the board wait, the wheel and the zoom keys zoom about the
// pointer, and the piece stays under it all along.
TEST_F(DesktopPlayTest, KeysAndWheelMidDragKeepThePieceUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, true, false}));
    TileMovement* tm = LoosePiece();
    ASSERT_NE(tm, nullptr);
    const Vector2 pointer = Hold(tm);
    ASSERT_TRUE(tm->isSelected);
    const Vector2 lift{0, LiftPixels()};
    EXPECT_NEAR(Grip(tm, pointer).x, lift.x, 2.f);
    EXPECT_NEAR(Grip(tm, pointer).y, lift.y, 2.f);
    const int loose = Loose();

    for (KeyCode key : {KeyCode::C, KeyCode::B, KeyCode::M, KeyCode::T, KeyCode::H, KeyCode::P}) Key(key);
    float size = Size();
    InputSimulator::Scroll({0, 1});
    Step(5);
    EXPECT_LT(Size(), size) << "the wheel does not zoom while a piece is held";
    size = Size();
    Key(KeyCode::Minus);
    Step(3);
    EXPECT_GT(Size(), size);

    EXPECT_TRUE(tm->isSelected) << "a key ended the drag";
    EXPECT_FALSE(scene->multible);
    EXPECT_FALSE(scene->themNode->activeSelf());
    EXPECT_EQ(Loose(), loose);
    EXPECT_NEAR(Grip(tm, pointer).x, lift.x, 2.f);
    EXPECT_NEAR(Grip(tm, pointer).y, lift.y, 2.f);

    const Vector2 to = pointer + Vector2{-40, 30};
    MoveFinger(pointer, to, 5);
    Step(20);
    EXPECT_NEAR(Grip(tm, to).x, lift.x, 2.f);
    EXPECT_NEAR(Grip(tm, to).y, lift.y, 2.f);
    Release(to);
    EXPECT_FALSE(tm->isSelected);
    EXPECT_TRUE(tm->isOutDest) << "the piece went back to the tray";
}

// In rotation mode R turns the held piece a quarter turn where it is under the pointer.
TEST_F(DesktopPlayTest, RotateKeyTurnsTheHeldPieceInPlace) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    TileMovement* tm = LoosePiece();
    ASSERT_NE(tm, nullptr);
    ASSERT_TRUE(tm->isRotateMode);
    // Nothing held: nothing turns.
    const int start = tm->rotateValue;
    Key(KeyCode::R);
    EXPECT_EQ(tm->rotateValue, start);

    const Vector2 pointer = Hold(tm);
    const int turn = tm->rotateValue;
    Key(KeyCode::R);
    Step(5);
    EXPECT_EQ(tm->rotateValue, (turn + 3) % 4);
    EXPECT_TRUE(tm->isSelected);
    EXPECT_NEAR(Grip(tm, pointer).y, LiftPixels(), 2.f);
    EXPECT_NEAR(Grip(tm, pointer).x, 0.f, 2.f);
    const Vector2 to = pointer + Vector2{50, 0};
    MoveFinger(pointer, to, 5);
    Step(20);
    EXPECT_NEAR(Grip(tm, to).x, 0.f, 2.f);
    EXPECT_NEAR(Grip(tm, to).y, LiftPixels(), 2.f);
    Release(to);
}

// A right-button drag that starts on a piece pans the board and leaves the piece alone.
TEST_F(DesktopPlayTest, RightDragPansAndNeverMovesAPiece) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({}));
    TileMovement* tm = LoosePiece();
    ASSERT_NE(tm, nullptr);
    const Vector3 piece = tm->transform()->position();
    const Vector3 camera = engine::Camera::main()->transform()->position();
    const Vector2 from = ScreenOf(CellCentre(tm));
    InputSimulator::MoveTo(from);
    InputSimulator::Press(from, 1);
    Step();
    const Vector2 to = from + Vector2{-60, 40};
    const Vector3 grabbed = BoardOf(from);
    for (int i = 1; i <= 6; ++i) {
        InputSimulator::MoveTo(Vector2::Lerp(from, to, i / 6.f));
        Step();
    }
    EXPECT_FALSE(tm->isSelected);
    EXPECT_EQ(tm->transform()->position(), piece);
    EXPECT_NE(engine::Camera::main()->transform()->position(), camera);
    // The board point taken stays under the pointer.
    EXPECT_NEAR(BoardOf(to).x, grabbed.x, 0.5f);
    EXPECT_NEAR(BoardOf(to).y, grabbed.y, 0.5f);
    InputSimulator::Release(to, 1);
    Step(3);
    EXPECT_EQ(tm->transform()->position(), piece);
}

class DesktopHomeTest : public testing_support::HomeSceneFixture {
protected:
    void Key(KeyCode key) {
        InputSimulator::KeyPress(key);
        Step(2);
    }
    int OpenTab() const {
        for (size_t i = 0; i < home->lstToggle.size(); ++i)
            if (home->lstToggle[i] && home->lstToggle[i]->isOn()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(DesktopHomeTest, NumberKeysSwitchTabsAndTheListTakesTheKeys) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(90));
    ASSERT_EQ(OpenTab(), 0);
    const struct {
        KeyCode key;
        int tab;
    } cases[] = {{KeyCode::Alpha4, 3}, {KeyCode::Alpha2, 1}, {KeyCode::Keypad3, 2}, {KeyCode::Alpha1, 0}};
    for (const auto& c : cases) {
        Key(c.key);
        EXPECT_EQ(OpenTab(), c.tab);
    }
    EXPECT_TRUE(home->panel[0]->activeSelf());

    engine::Input::StartTextInput({0, 0, 10, 10});
    Key(KeyCode::Alpha4);
    EXPECT_EQ(OpenTab(), 0) << "a digit typed into a text field switched the tab";
    engine::Input::StopTextInput();

    HelpOverlay* help = home->gameObject()->GetComponent<HelpOverlay>();
    ASSERT_NE(help, nullptr);
    Key(KeyCode::F1);
    EXPECT_TRUE(help->isOpen());
    Key(KeyCode::Alpha4);
    EXPECT_EQ(OpenTab(), 0) << "a tab opened under the list";
    Key(KeyCode::Escape);
    EXPECT_FALSE(help->isOpen());
    EXPECT_EQ(home, SelectImageScene::instance.Get()) << "the Escape that closed the list left the screen";
    Key(KeyCode::Alpha4);
    EXPECT_EQ(OpenTab(), 3);
}

// Every row of both keys lists fits its box at its full size in both languages: the key chip's
// name inside the chip, the description inside its column with room to spare at the card's edge.
TEST_F(DesktopHomeTest, EveryRowOfTheKeysListsFitsInBothLanguages) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(10));
    auto* canvas = home->gameObject()->GetComponentInChildren<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const struct {
        const char* name;
        std::vector<HelpRow> rows;
    } lists[] = {{"play", HelpOverlayPrefabs::PlayRows()}, {"home", HelpOverlayPrefabs::HomeRows()}};
    for (const auto& list : lists) {
        engine::GameObject* host =
            engine::GameObject::Create(std::string("Host_") + list.name, canvas->transform());
        HelpOverlay* overlay = HelpOverlayPrefabs::Build(host, canvas->transform(), list.rows);
        overlay->Open();
        for (const auto language : {vantor::SystemLanguage::English, vantor::SystemLanguage::Vietnamese}) {
            vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(language));
            Step(2);
            for (size_t i = 0; i < list.rows.size(); ++i) {
                SCOPED_TRACE(std::string(list.name) + " row " + std::to_string(i) + " language " +
                             std::to_string(static_cast<int>(language)));
                engine::Transform* row = overlay->panel->transform()->Find("Card/Row" + std::to_string(i));
                ASSERT_NE(row, nullptr);
                auto* keys = row->Find("Cap/Keys")->gameObject()->GetComponent<engine::ui::Text>();
                auto* what = row->Find("What/Text")->gameObject()->GetComponent<engine::ui::Text>();
                ASSERT_TRUE(keys && what);
                EXPECT_LE(keys->preferredWidth(), engine::ui::RectOf(keys)->rect().width) << keys->text;
                EXPECT_LE(what->preferredWidth(), engine::ui::RectOf(what)->rect().width - 24) << what->text;
            }
        }
        overlay->Close();
        engine::Destroy(overlay->panel.Get());
    }
    vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(vantor::SystemLanguage::English));
}

// JIGSAW_HELP_SCREENS=<folder> draws the keys list over the play and home screens at
// 1080 x 1920 in both languages, for a person to look at. Off by default.
class HelpScreensTest : public testing_support::HomeSceneFixture {
protected:
    testing_support::ScreenWriter screens;

    void SetUp() override {
        if (!screens.Open("JIGSAW_HELP_SCREENS")) GTEST_SKIP() << "set JIGSAW_HELP_SCREENS to a folder";
        HomeSceneFixture::SetUp();
        ASSERT_TRUE(screens.Attach(world));
    }
    void TearDown() override {
        if (!screens.enabled()) return;
        screens.Detach(world);
        HomeSceneFixture::TearDown();
    }
};

TEST_F(HelpScreensTest, DrawsTheKeysList) {
    SkipTutorial();
    for (const char* lang : {"en", "vi"}) {
        const std::string l = lang;
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(
            l == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));
        ASSERT_NO_FATAL_FAILURE(OpenHome(60));
        home->gameObject()->GetComponent<HelpOverlay>()->Open();
        EXPECT_TRUE(screens.Shot(l + "_help_home", 20, [this] { Step(); }));
        ASSERT_NE(PlayScene::Open({}), nullptr);
        Step(120);
        GameplayController* play = GameplayController::instance.Get();
        ASSERT_NE(play, nullptr);
        play->gameObject()->GetComponent<HelpOverlay>()->Open();
        EXPECT_TRUE(screens.Shot(l + "_help_play", 20, [this] { Step(); }));
    }
}

}  // namespace
