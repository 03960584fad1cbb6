/*
 * Drives the shell's alert, tip and waiting popups and the back-key dispatcher through simulated
 * frames, and checks what they answer, show and leave on the scene stack. The fixture rebuilds the
 * shared singletons and opens one screen, so each test starts with a stack of one scene. Tests
 * then show a popup, step frames until it is open, press a button or key, and step again until its
 * Ref goes empty. Two tables feed the parameterized tests: one arranges dispatcher handlers before
 * a back press, the other pairs a press on the alert with the answers expected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "game/progress/PlayerDataStore.h"
#include "game/scenes/ShellPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/EscapeInputManager.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/MyInputModule.h"
#include "game/shell/NavigationEffect.h"
#include "game/shell/SimpleAlertPopup.h"
#include "game/shell/WaitingPopup.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Ref;
using engine::Transform;
namespace ui = engine::ui;

// An empty scene that adds nothing to BaseScene, so tests can watch how popups treat the screen
// beneath them.
class TestScreen : public BaseScene {};

// A screen open at the bottom of the scene stack, the shell's popup assets, a plain backdrop, and
// a 1920 x 1080 screen (slides with time scale 1).
class PopupsTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    // Screen's size is static and outlives a test, so SetUp keeps the old values here and TearDown
    // puts them back.
    int savedWidth = 0, savedHeight = 0;
    TestScreen* screen = nullptr;

    void SetUp() override {
        savedWidth = engine::Screen::width;
        savedHeight = engine::Screen::height;
        engine::Screen::width = 1920;
        engine::Screen::height = 1080;
        engine::Input::Reset();
        // Preferences live in this test's own temporary folder, so nothing saved by another test
        // or a real run is read.
        engine::PlayerPrefs::Open(folder.path());
        PlayerDataStore::Unload();
        // Old registrations and cached assets are dropped before the new ones are made; clearing
        // after Register would wipe the prefabs that the tests load.
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        ShellPrefabs::Register();
        engine::Prefab::Register("Scenes/SceneBackground", [](Transform* parent) {
            GameObject* root = GameObject::Create("SceneBackground", parent);
            ui::Canvas* canvas = UiKit::SceneCanvas(root->transform());
            ui::Image* dim = UiKit::Image("Background", canvas->transform(), nullptr, engine::Color::clear());
            // The controller is handed its image here because this prefab is built in code; the
            // image is fully clear and has no sprite.
            root->AddComponent<BackgroundController>()->Background = dim;
            return root;
        });
        engine::Prefab::Register("Scenes/TestScreen", [](Transform* parent) {
            GameObject* root = GameObject::Create("TestScreen", parent);
            UiKit::SceneCanvas(root->transform());
            root->AddComponent<TestScreen>();
            return root;
        });
        // The manager is a singleton, so it is emptied before the base screen opens. The checks
        // that Count() is 1 after a popup closes rely on this.
        MySceneManager::Get().Reset();
        screen = MySceneManager::Get().Navigation<TestScreen>("Scenes/TestScreen",
                                                              std::make_shared<NavigationEffect>());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use screen
        // without checking it for null.
        ASSERT_NE(screen, nullptr);
        Step();
    }
    void TearDown() override {
        // Scenes go first, while the registrations, cached assets and preferences they were built
        // with are still in place.
        MySceneManager::Get().Reset();
        engine::Input::Reset();
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        PlayerDataStore::Unload();
        engine::PlayerPrefs::Close();
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
    }

    // Runs at most seconds * 60 frames, so the default 3 seconds gives 180. The condition is
    // tested before each step, so one that already holds costs no frame, and it is tested again at
    // the end, so it must be harmless to call repeatedly.
    bool StepUntil(const std::function<bool()>& done, float seconds = 3.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
    bool Opened(BaseScene* scene) {
        // Waiting may outlast the scene. The Ref is tested before state is read, so a scene
        // destroyed meanwhile gives false at the timeout instead of a read through a dead pointer.
        Ref<BaseScene> ref = scene;
        return StepUntil([ref] { return ref && ref->state == SceneState::Opened; });
    }
    // Down in one frame, up in the next.
    void PressBack() {
        engine::InputSimulator::KeyPress(KeyCode::Escape);
        Step(2);
    }
    // False for a missing button as well as an inactive one. Only the button's own active flag is
    // read, not that of its parents.
    static bool Shown(const Ref<ui::Button>& button) { return button && button->gameObject()->activeSelf(); }
};

// ---- The back key -------------------------------------------------------------------------------

TEST_F(PopupsTest, TheBackKeyReachesNoHandlerWhileAPopupCloses) {
    SimpleAlertPopup* alert = SimpleAlertPopup::ShowAlertPopup(
        "Quit?", "Really?", [](bool) {}, true);
    ASSERT_TRUE(Opened(alert));
    // The raw pointer says nothing about the popup's lifetime, while the Ref turns false once the
    // popup is destroyed. That is how these tests wait for a close to finish.
    Ref<SimpleAlertPopup> ref = alert;
    int presses = 0;
    EscapeInputManager::Get()->Append([&] {
        ++presses;
        return true;
    });

    alert->onCloseClick();
    ASSERT_TRUE(EscapeInputManager::Get()->IsBusying());
    // A press made while the dispatcher is busy is lost, not queued: the count is 0 here and
    // exactly 1 after the later press, where a queued press would have made it 2.
    PressBack();
    EXPECT_EQ(presses, 0);

    ASSERT_TRUE(StepUntil([&] { return !ref; }));
    EXPECT_FALSE(EscapeInputManager::Get()->IsBusying());
    PressBack();
    EXPECT_EQ(presses, 1);
}

// One step of setting the dispatcher up before a press.
struct Arrange {
    // Normal and Top register a handler under name, and Remove unregisters it by that name. Clear
    // ignores name, while Busy and Idle add and remove it as a busy key.
    enum What { Normal, Top, Remove, Clear, Busy, Idle } what;
    std::string name;  // the handler, or the busy key
    // What the handler returns: true ends the dispatch, false passes the press on. Only Normal and
    // Top steps use it.
    bool takes = true;
};

// The setup steps run in order, then back is pressed once. Each handler adds its name to a string,
// so "TA" means T was asked first and then A, and "" means nobody was asked.
struct DispatchRow {
    const char* title;
    std::vector<Arrange> setup;
    // Handlers asked, in order.
    std::string asked;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in failure messages
// instead of the raw bytes of the row.
void PrintTo(const DispatchRow& row, std::ostream* os) {
    *os << row.title;
}

class BackKeyDispatchTest : public PopupsTest, public ::testing::WithParamInterface<DispatchRow> {};

TEST_P(BackKeyDispatchTest, AsksTopsThenNormalsNewestFirstUpToTheFirstThatTakesIt) {
    EscapeInputManager* escape = EscapeInputManager::Get();
    std::string asked;
    // Remove steps know a handler only by name, so the id returned at registration is kept beside
    // it.
    std::vector<std::pair<std::string, EscapeInputManager::HandlerId>> ids;
    for (const Arrange& s : GetParam().setup) {
        // Name and result are copied so each handler keeps its own, while asked is shared by
        // reference so the order across all handlers ends up in one string.
        auto handler = [&asked, name = s.name, takes = s.takes] {
            asked += name;
            return takes;
        };
        switch (s.what) {
            case Arrange::Normal:
                ids.emplace_back(s.name, escape->Append(handler));
                break;
            case Arrange::Top:
                ids.emplace_back(s.name, escape->InsertTop(handler));
                break;
            case Arrange::Remove:
                for (auto& [name, id] : ids)
                    if (name == s.name) escape->Remove(id);
                break;
            case Arrange::Clear:
                escape->Clear();
                break;
            case Arrange::Busy:
                escape->AppendKey(s.name);
                break;
            case Arrange::Idle:
                escape->RemoveKey(s.name);
                break;
        }
    }
    PressBack();
    EXPECT_EQ(asked, GetParam().asked);
    // PressBack has already run the down and up frames. With the record emptied, a repeat of the
    // dispatch in the next three frames would show up as new letters.
    asked.clear();
    Step(3);
    EXPECT_EQ(asked, "") << "one press, one dispatch";
}

// In FalsePassesThePressOn, A is the newest and returns false, B is asked next and takes the
// press, and C is never reached, giving "AB". In BusyKeysDoNotStack, the same key is added twice
// and removed once, yet A is asked, so busy keys act as a set and not as a counter. Titles become
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyDispatchTest,
    ::testing::Values(
        DispatchRow{"NewestNormalFirst", {{Arrange::Normal, "A"}, {Arrange::Normal, "B"}}, "B"},
        DispatchRow{"FalsePassesThePressOn",
                    {{Arrange::Normal, "C"}, {Arrange::Normal, "B"}, {Arrange::Normal, "A", false}},
                    "AB"},
        DispatchRow{"TrueTopHidesItFromNormals", {{Arrange::Normal, "A"}, {Arrange::Top, "T"}}, "T"},
        DispatchRow{"FalseTopLetsNormalsSeeIt", {{Arrange::Normal, "A"}, {Arrange::Top, "T", false}}, "TA"},
        DispatchRow{"NoneTakesIt", {{Arrange::Normal, "A", false}, {Arrange::Top, "T", false}}, "TA"},
        DispatchRow{"RemovedIsNotAsked",
                    {{Arrange::Normal, "A"},
                     {Arrange::Normal, "B"},
                     {Arrange::Top, "T"},
                     {Arrange::Remove, "B"},
                     {Arrange::Remove, "T"}},
                    "A"},
        DispatchRow{"ClearKeepsTops",
                    {{Arrange::Normal, "A"}, {Arrange::Top, "T", false}, {Arrange::Clear, ""}},
                    "T"},
        DispatchRow{"BusyIgnoresTheKey", {{Arrange::Normal, "A"}, {Arrange::Busy, "CloseScene"}}, ""},
        DispatchRow{"BusyKeysDoNotStack",
                    {{Arrange::Normal, "A"},
                     {Arrange::Busy, "CloseScene"},
                     {Arrange::Busy, "CloseScene"},
                     {Arrange::Idle, "CloseScene"}},
                    "A"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(PopupsTest, AHandlerBoundToADestroyedOwnerIsDropped) {
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0, fallback = 0;
    // Registered first, so the owned handler below is newer and would be asked before it. Reaching
    // this one proves the owned handler was passed over.
    EscapeInputManager::Get()->Append([&] {
        ++fallback;
        return true;
    });
    EscapeInputManager::Get()->Append(
        [&] {
            ++calls;
            return true;
        },
        owner);
    engine::Destroy(owner);
    // Gives the destruction a frame to take effect before the key goes down.
    Step();
    PressBack();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fallback, 1);
    // Only the fallback remains, so the dead owner's entry was removed from the list and not
    // merely skipped.
    EXPECT_EQ(EscapeInputManager::Get()->normals.size(), 1u);
}

// ---- The alert ----------------------------------------------------------------------------------

TEST_F(PopupsTest, TheOkOnlyAlertAnswersOnceItIsGone) {
    int answers = 0;
    bool goneThen = false;
    // Declared before the popup because the callback captures it by reference; it is filled once
    // the call has returned, well before any answer can come.
    Ref<SimpleAlertPopup> ref;
    SimpleAlertPopup* alert = SimpleAlertPopup::ShowAlertPopup("Saved", "Your picture is saved.", [&] {
        ++answers;
        // The answer may arrive while the object is still being torn down, so a popup marked as
        // destroying counts as gone too.
        goneThen = !ref || ref->IsDestroying();
    });
    ref = alert;
    ASSERT_TRUE(Opened(alert));
    // This callback takes no bool, which selects the form with OK alone.
    EXPECT_FALSE(Shown(alert->btnCancel));
    EXPECT_TRUE(Shown(alert->btnOk));
    EXPECT_FALSE(Shown(alert->btnConfirm));
    EXPECT_EQ(alert->txtContent->text, "Your picture is saved.");

    alert->btnOk->onClick.Invoke();
    // Five frames are too few for the close to finish, so an answer by now would have come from
    // the click itself.
    Step(5);
    EXPECT_EQ(answers, 0) << "not while the close animates";
    ASSERT_TRUE(StepUntil([&] { return !ref; }));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(goneThen);
    EXPECT_EQ(MySceneManager::Get().Count(), 1);
}

struct AnswerRow {
    const char* title;
    bool showCancel;
    // 0 OK, 1 Cancel, 2 close with no answer.
    int press;
    // Every answer in the order given, so a double answer shows as a second element. Empty means
    // the callback never ran.
    std::vector<bool> answers;
};

void PrintTo(const AnswerRow& row, std::ostream* os) {
    *os << row.title;
}

class AlertAnswerTest : public PopupsTest, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(AlertAnswerTest, GivesTheAnswerOfThePressOnce) {
    const AnswerRow& row = GetParam();
    std::vector<bool> answers;
    SimpleAlertPopup* alert = SimpleAlertPopup::ShowAlertPopup(
        "Unlock", "Spend 30 coins?", [&](bool ok) { answers.push_back(ok); }, row.showCancel);
    Ref<SimpleAlertPopup> ref = alert;
    ASSERT_TRUE(Opened(alert));
    EXPECT_EQ(Shown(alert->btnCancel), row.showCancel);
    switch (row.press) {
        case 0:
            alert->btnOk->onClick.Invoke();
            break;
        case 1:
            alert->btnCancel->onClick.Invoke();
            break;
        default:
            alert->Close();
            break;
    }
    // A second press while it closes changes nothing.
    alert->onOkClick();
    ASSERT_TRUE(StepUntil([&] { return !ref; }));
    EXPECT_EQ(answers, row.answers);
}

INSTANTIATE_TEST_SUITE_P(Presses, AlertAnswerTest,
                         ::testing::Values(AnswerRow{"Ok", true, 0, {true}},
                                           AnswerRow{"Cancel", true, 1, {false}},
                                           AnswerRow{"OkWithoutCancel", false, 0, {true}},
                                           AnswerRow{"CloseGivesNoAnswer", true, 2, {}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(PopupsTest, ReturnAnswersOnlyTheTopDialogAndOnlyOnceItIsOpen) {
    // The game's event system, which lays new popups out before anything hit-tests them.
    GameObject::Create("EventSystem")->AddComponent<MyInputModule>();
    std::vector<std::string> answers;
    auto pressReturn = [this] {
        engine::InputSimulator::KeyPress(KeyCode::Return);
        Step(2);
    };
    SimpleAlertPopup* question = SimpleAlertPopup::ShowAlertPopup(
        "Quit?", "Really?", [&](bool ok) { answers.push_back(ok ? "quit" : "stay"); }, true);
    Ref<SimpleAlertPopup> questionRef = question;
    // Pressed straight after the call, before the popup has had the frames it needs to open.
    pressReturn();
    EXPECT_TRUE(answers.empty()) << "not while it opens";
    ASSERT_TRUE(Opened(question));

    SimpleAlertPopup* alert = SimpleAlertPopup::ShowAlertPopup(
        "Oops", "Try again.", [&](bool ok) { answers.push_back(ok ? "ok" : "cancel"); }, false);
    Ref<SimpleAlertPopup> alertRef = alert;
    ASSERT_TRUE(Opened(alert));
    // Both dialogs are on the stack now. The single entry "ok" shows that Return went to the upper
    // one and did not also answer the question below.
    pressReturn();
    ASSERT_TRUE(StepUntil([&] { return !alertRef; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"ok"}));
    ASSERT_TRUE(questionRef);
    // Shown again as the alert went: a key while that animates is not taken (it would close the
    // question before it is shown), one once it is shown answers it.
    ASSERT_EQ(question->state, SceneState::Showing);
    pressReturn();
    // A scene uncovered by a closing popup goes from Showing to Showed, not back to Opened, so the
    // Opened helper would time out here.
    ASSERT_TRUE(StepUntil([&] { return question->state == SceneState::Showed; }));
    pressReturn();
    ASSERT_TRUE(StepUntil([&] { return !questionRef; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "quit"}));
}

TEST_F(PopupsTest, AnEmptyTitleKeepsTheAssetsTitle) {
    // Reads the title from a throwaway copy of the asset, so the test keeps working when the
    // asset's wording changes.
    GameObject* copy =
        engine::Instantiate(engine::Resources::Load<engine::Prefab>(SimpleAlertPopup::kAssetPath));
    ASSERT_NE(copy, nullptr);
    const std::string assetTitle = copy->GetComponent<SimpleAlertPopup>()->txtTitle->text;
    engine::Destroy(copy);
    // With an empty title in the asset, the first case below could not tell a kept title from a
    // blank one.
    ASSERT_FALSE(assetTitle.empty());

    // No frame is stepped in this loop, so the texts must already be set when ShowAlertPopup
    // returns. The first alert is still on the stack when the second one is shown.
    for (const auto& [title, shown] :
         std::vector<std::pair<std::string, std::string>>{{"", assetTitle}, {"Quit?", "Quit?"}}) {
        SimpleAlertPopup* alert = SimpleAlertPopup::ShowAlertPopup(
            title, "message", [](bool) {}, false);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->txtTitle->text, shown) << "title '" << title << "'";
        EXPECT_EQ(alert->txtContent->text, "message");
    }
}

TEST_F(PopupsTest, TheTipFormFillsItsLinesAndItsOkRunsOnlyTheGivenCallback) {
    int tips = 0;
    SimpleAlertPopup* tip = SimpleAlertPopup::ShowTipPopupAsset(
        SimpleAlertPopup::kAssetPath, "How to play", {"Drag pieces", "Use hints"}, [&] { ++tips; }, "Got it");
    ASSERT_TRUE(Opened(tip));
    EXPECT_EQ(tip->txtTitle->text, "How to play");
    // The asset holds a fixed set of line objects filled from the first child on. Two tips use
    // children 0 and 1, and child 2 must be switched off so that no leftover line shows.
    Transform* lines = tip->trfContentContainer.Get();
    ASSERT_NE(lines, nullptr);
    auto line = [&](int i) { return lines->GetChild(i)->gameObject(); };
    EXPECT_TRUE(line(0)->activeSelf());
    EXPECT_EQ(line(0)->GetComponent<ui::Text>()->text, "Drag pieces");
    EXPECT_EQ(line(1)->GetComponent<ui::Text>()->text, "Use hints");
    EXPECT_FALSE(line(2)->activeSelf());
    ui::Text* okLabel =
        tip->btnOk->transform()->GetChild(0)->gameObject()->GetComponentInChildren<ui::Text>();
    ASSERT_NE(okLabel, nullptr);
    EXPECT_EQ(okLabel->text, "Got it");

    tip->btnOk->onClick.Invoke();
    // A second's worth of frames, so that a close wrongly started by OK would have changed the
    // state by now.
    Step(60);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(tip->state, SceneState::Opened) << "OK with a callback does not close";
    EXPECT_EQ(MySceneManager::Get().GetTopScene(), tip);

    // Without a callback, OK closes.
    SimpleAlertPopup* plain =
        SimpleAlertPopup::ShowTipPopupAsset(SimpleAlertPopup::kAssetPath, "Tip", {"One"}, nullptr, "OK");
    Ref<SimpleAlertPopup> plainRef = plain;
    ASSERT_TRUE(Opened(plain));
    plain->btnOk->onClick.Invoke();
    EXPECT_TRUE(StepUntil([&] { return !plainRef; }));
    // The first tip is still open underneath. The count staying at 1 shows that OK on the second
    // popup did not run the first one's callback.
    EXPECT_EQ(tips, 1);
}

// ---- The waiting popup --------------------------------------------------------------------------

TEST_F(PopupsTest, TheWaitingPopupSlidesInAndVanishesAtOnceWhenClosed) {
    WaitingPopup* waiting = WaitingPopup::showWaiting();
    ASSERT_NE(waiting, nullptr);
    Ref<WaitingPopup> ref = waiting;
    // Read before any frame runs, while the popup is still at the start of its slide; once open it
    // rests at zero.
    EXPECT_GT(waiting->GetSceneEffectTransform()->localPosition().y, 0.f) << "from the top";
    EXPECT_EQ(screen->state, SceneState::Opened) << "the screen under the wait stays as it is";
    ASSERT_TRUE(Opened(waiting));
    EXPECT_EQ(waiting->GetSceneEffectTransform()->localPosition(), engine::Vector3::zero());

    waiting->closeWaiting();
    // No step separates this from the close: the popup is hidden and off the stack within the call
    // itself. The object may live a little longer, so its destruction is waited for separately.
    EXPECT_FALSE(waiting->gameObject()->activeSelf());
    EXPECT_EQ(MySceneManager::Get().Count(), 1);
    EXPECT_TRUE(StepUntil([&] { return !ref; }));
}

}  // namespace
