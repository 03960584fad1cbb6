/*
 * Checks how the scene manager stacks screens and popups: their states, canvas orders, the
 * backdrop behind popups and the input lock while a scene opens. Navigation replaces whatever is
 * open, Popup adds on top, Close takes a scene away. Count and the orders change at once, while
 * effects run over the following frames, so tests look right after a call for the first state and
 * after Settle for the last. The manager is shared by the tests and is therefore reset before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/StartScenes.h"
#include "game/scenes/UiKit.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/EscapeInputManager.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/NavigationEffect.h"
#include "support/WorldFixture.h"

namespace {

// A screen or popup of the tests: a root with a "Canvas" child, and switches for the two
// behaviours a scene asset decides.
class TestScene : public BaseScene {
public:
    void SetStay(bool stay) { isStay = stay; }
    void SetFixed(bool fixed) { isFixed = fixed; }
    std::vector<SceneState> states;
    void OnSceneStateChanged(SceneState s) override { states.push_back(s); }
};

engine::GameObject* BuildTestScene(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("TestScene", parent);
    root->AddComponent<TestScene>();
    UiKit::SceneCanvas(root->transform());
    return root;
}

// A popup whose asset says it does not hide what lies below.
engine::GameObject* BuildOverlay(engine::Transform* parent) {
    // The flag is set while the prefab is being built, so it is in place before the manager opens
    // the popup and decides what to hide.
    engine::GameObject* root = BuildTestScene(parent);
    root->GetComponent<TestScene>()->hideOtherPop = false;
    return root;
}

class SceneManagerTest : public testing_support::WorldTest {
protected:
    // One manager serves all tests, so scenes left open by one would shift the counts and orders
    // of the next without the Reset calls.
    MySceneManager& manager = MySceneManager::Get();

    void SetUp() override {
        // A screen of sixteen by nine fixes the length of the backdrop's fade, which depends on
        // the shape of the screen. TearDown puts 540 by 960 back.
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        manager.Reset();
        StartScenes::Register();
        engine::Prefab::Register("Scenes/TestScene", BuildTestScene);
        engine::Prefab::Register("Scenes/Pops/TestScene", BuildTestScene);
        engine::Prefab::Register("Scenes/Pops/OverlayPopup", BuildOverlay);
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        // The last test watches whether this event system is enabled, so it must be the one the
        // application knows as current.
        ApplicationApp::currentEventSystem = es->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        manager.Reset();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
    }

    TestScene* Screen() { return manager.Navigation<TestScene>("Scenes/TestScene"); }
    // Returns null when the path has no registered asset. The default popup hides the scene below
    // it; OverlayPopup does not.
    TestScene* Pop(const char* path = "Scenes/Pops/TestScene") { return manager.Popup<TestScene>(path); }
    // Lets every effect and the backdrop's fade run out.
    void Settle() { Step(60 * 3); }
    static int Order(BaseScene* s) { return s->canvas()->sortingOrder; }
    static BackgroundController* Backdrop() { return BackgroundController::controller.Get(); }
    static float BackdropAlpha() { return Backdrop()->Background->color.a; }
};

TEST_F(SceneManagerTest, APopupOverTheOnlyScreenHidesItAtOnceBehindTheBackdrop) {
    TestScene* screen = Screen();
    Settle();
    ASSERT_EQ(screen->state, SceneState::Opened);
    TestScene* popup = Pop();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screen->state, SceneState::Hided) << "fewer than two scenes: no hide effect";
    EXPECT_TRUE(screen->gameObject()->activeSelf()) << "the screen stays drawn under the backdrop";
    EXPECT_EQ(manager.Count(), 2);
    // Orders go up in steps of 5 from the bottom, here 0 and 5. That leaves room for the backdrop
    // at 4, just beneath the popup and above the screen.
    EXPECT_EQ(Order(screen), 0);
    EXPECT_EQ(Order(popup), 5);
    Settle();
    EXPECT_EQ(popup->state, SceneState::Opened);
    ASSERT_NE(Backdrop(), nullptr);
    EXPECT_TRUE(Backdrop()->gameObject()->activeSelf());
    EXPECT_NEAR(BackdropAlpha(), 0.7f, 1e-3f);
    // Passing true includes inactive children, so a canvas that is switched off is checked as
    // well.
    for (engine::ui::Canvas* c : Backdrop()->GetComponentsInChildren<engine::ui::Canvas>(true))
        EXPECT_EQ(c->sortingOrder, 4);
}

TEST_F(SceneManagerTest, NavigatingWithTwoPopupsOpenClosesAllThree) {
    TestScene* screen = Screen();
    Settle();
    engine::Ref<TestScene> first = Pop();
    Settle();
    engine::Ref<TestScene> second = Pop();
    Settle();
    ASSERT_EQ(manager.Count(), 3);
    // Kept as a Ref because the old screen is destroyed further down, where a plain pointer could
    // no longer be tested.
    engine::Ref<TestScene> oldScreen = screen;
    TestScene* next = Screen();
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.GetDownScene(), next);
    // The three are already out of the manager's count but still exist, and stay in Closing until
    // their effects are over.
    for (const auto& gone : {oldScreen, first, second}) EXPECT_EQ(gone->state, SceneState::Closing);
    Settle();
    EXPECT_FALSE(oldScreen);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Order(next), 0);
    // With no popup left, the backdrop fades to nothing and is then switched off.
    EXPECT_NEAR(BackdropAlpha(), 0.f, 1e-3f);
    EXPECT_FALSE(Backdrop()->gameObject()->activeSelf());
}

TEST_F(SceneManagerTest, APopupThatDoesNotHideLeavesTheSceneBelowAsItIs) {
    Screen();
    Settle();
    TestScene* lower = Pop();
    Settle();
    ASSERT_EQ(lower->state, SceneState::Opened);
    ASSERT_NE(Pop("Scenes/Pops/OverlayPopup"), nullptr);
    Settle();
    // Compare the next test, where an ordinary popup in the same place sends the lower one to
    // Hiding. Here it keeps the state Opened it had before.
    EXPECT_EQ(lower->state, SceneState::Opened);
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    EXPECT_EQ(manager.Count(), 3);
}

TEST_F(SceneManagerTest, ClosingTheTopPopupShowsTheOneBelowAgain) {
    Screen();
    Settle();
    TestScene* lower = Pop();
    Settle();
    TestScene* upper = Pop();
    // With a screen and a popup already open the hide effect does run, so Hiding comes first and
    // Hided only after it. Unlike the bottom screen, a hidden popup is also switched off.
    EXPECT_EQ(lower->state, SceneState::Hiding);
    Settle();
    EXPECT_EQ(lower->state, SceneState::Hided);
    EXPECT_FALSE(lower->gameObject()->activeSelf());
    engine::Ref<TestScene> closing = upper;
    manager.Close();
    // Showing begins in the same call as the close, before the upper popup has gone. The state
    // ends as Showed, not Opened, because the scene was opened earlier.
    EXPECT_EQ(lower->state, SceneState::Showing);
    EXPECT_EQ(manager.Count(), 2);
    EXPECT_EQ(Order(lower), 5) << "orders are reassigned at once";
    Settle();
    EXPECT_EQ(lower->state, SceneState::Showed);
    EXPECT_TRUE(lower->gameObject()->activeSelf());
    EXPECT_FALSE(closing);
}

TEST_F(SceneManagerTest, ASceneThatStaysIsShownWithoutAnAnimation) {
    Screen();
    Settle();
    TestScene* lower = Pop();
    // Set before the next popup opens, since that is when the manager chooses between an effect
    // and a plain switch of state.
    lower->SetStay(true);
    Settle();
    Pop();
    EXPECT_EQ(lower->state, SceneState::Hided) << "a staying scene is not animated away";
    Settle();
    manager.Close();
    EXPECT_EQ(lower->state, SceneState::Showed);
}

TEST_F(SceneManagerTest, CloseLeavesTheBottomScreenAlone) {
    TestScene* screen = Screen();
    Settle();
    bool called = false;
    // The last scene cannot be closed this way: nothing happens, and so the callback is not run
    // either.
    manager.Close(nullptr, [&] { called = true; });
    Settle();
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.GetTopScene(), screen);
    EXPECT_FALSE(called);
}

TEST_F(SceneManagerTest, ClosingAGivenScene) {
    Screen();
    Settle();
    TestScene* lower = Pop();
    Settle();
    TestScene* upper = Pop();
    Settle();
    // The top one: its callback is dropped.
    bool called = false;
    // Close with a scene reports by its result whether that scene was open. A caller must not wait
    // for the callback when the scene is the top one.
    EXPECT_TRUE(manager.Close(upper, nullptr, [&] { called = true; }));
    Settle();
    EXPECT_FALSE(called);
    EXPECT_EQ(manager.GetTopScene(), lower);
    // One below the top: no layer update and no show.
    TestScene* top = Pop();
    Settle();
    // Remembered before the lower popup goes. The top keeps its number afterwards, so the orders
    // may have a gap until they are next assigned.
    const int topOrder = Order(top);
    EXPECT_TRUE(manager.Close(lower));
    EXPECT_EQ(Order(top), topOrder);
    Settle();
    EXPECT_EQ(manager.Count(), 2);
    // Closing from the middle must still release the escape key, or the back action would stay
    // blocked.
    EXPECT_FALSE(EscapeInputManager::Get()->IsBusying());
    EXPECT_FALSE(manager.Close(lower)) << "not open any more";
    EXPECT_FALSE(manager.Close(nullptr));
}

TEST_F(SceneManagerTest, AMissingPopupAssetChangesNothing) {
    Screen();
    Settle();
    EXPECT_EQ(manager.Popup<TestScene>("Scenes/Pops/NoSuchPopup"), nullptr);
    // A screen that cannot be built must not cost the player the current one, so the old screen
    // stays open.
    EXPECT_EQ(manager.Navigation<TestScene>("Scenes/NoSuchScreen"), nullptr);
    EXPECT_EQ(manager.Count(), 1);
}

TEST_F(SceneManagerTest, ANewScenesCanvasStaysOffUntilTheEndOfItsFirstFrame) {
    TestScene* screen = Screen();
    // Code that looks for the canvas right after opening a scene finds it inactive; wait a frame
    // before relying on what it shows.
    EXPECT_FALSE(screen->canvas()->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(screen->canvas()->gameObject()->activeSelf());
}

TEST(BackdropFade, TakesLongerOnScreensTallerThanSixteenByNine) {
    struct Case {
        int w, h;
        float seconds;
    };
    // The duration follows height divided by width. From 1920 to 2400 at the same width is a
    // factor of 1.25, and 1.928 times 1.25 is 2.410. The wide screen has a ratio of 0.5625 against
    // 1.778, which brings 1.928 down to 0.61.
    for (const Case& c : {Case{1080, 1920, 1.928f}, Case{1080, 2400, 2.410f}, Case{1920, 1080, 0.61f}})
        EXPECT_NEAR(BackgroundController::FadeDuration(c.w, c.h), c.seconds, 2e-3f) << c.w << "x" << c.h;
}

}  // namespace

// Opening a scene holds input back for a moment. A scene that goes before that moment is up (a
// popup closed at once, a screen replaced straight away) must not leave the game deaf to taps.
TEST_F(SceneManagerTest, InputComesBackWhenASceneGoesBeforeItsOpeningPause) {
    engine::ui::EventSystem* input = ApplicationApp::currentEventSystem.Get();
    Screen();
    Settle();
    ASSERT_TRUE(input->enabled());
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The cases cover the ways a scene can go early: closed as the top, closed by pointer,
    // replaced by a screen, and replaced together with a popup. No frame passes between opening
    // and removal.
    const Case cases[] = {
        {"a popup closed at once", [this] {
             Pop();
             manager.Close();
         }},
        {"a popup closed by name at once", [this] { manager.Close(Pop()); }},
        {"a screen replaced at once", [this] {
             Screen();
             Screen();
         }},
        {"a popup under a screen replaced at once", [this] {
             Pop();
             Screen();
         }},
    };
    // All cases run in one world, one after the other, so an input lock left behind by one would
    // show in its own check, and what names the case in the message.
    for (const Case& c : cases) {
        c.act();
        Settle();
        EXPECT_TRUE(input->enabled()) << c.what;
    }
}
