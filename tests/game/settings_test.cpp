#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/PictureSource.h"
#include "game/home/ScrollController.h"
#include "game/home/SelectImageScene.h"
#include "game/home/SettingButton.h"
#include "game/home/SettingPanel.h"
#include "game/home/ToggleCustom.h"
#include "game/home/TroppyPanel.h"
#include "game/home/TutorialPopup.h"
#include "game/home/WalletView.h"
#include "game/play/GameplayController.h"
#include "game/play/PlayContext.h"
#include "game/play/TileMoveTut.h"
#include "game/play/TileMovement.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/LanguageManage.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/SettingsPrefabs.h"
#include "support/HomeSceneFixture.h"
#include "support/PlaySceneFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector2;
using Sim = engine::InputSimulator;
namespace ui = engine::ui;

constexpr int kEnglish = static_cast<int>(vantor::SystemLanguage::English);
constexpr int kVietnamese = static_cast<int>(vantor::SystemLanguage::Vietnamese);

Vector2 CentreOf(const engine::Component* c) {
    return ui::RectOf(c)->worldRect().center();
}

// A user folder of its own, the packaged assets, a screen canvas at 540 x 960 and the pointer:
// the settings screens are built on the canvas and driven by taps and drags.
class SettingsTest : public testing_support::PlaySceneFixture {
protected:
    ui::Canvas* canvas = nullptr;

    void SetUp() override {
        PlaySceneFixture::SetUp();
        vantor::LanguageManage::Get().ChangeLanguage(kEnglish);
        canvas = UiKit::ScreenCanvas("Canvas");
        Step();
    }
    void TearDown() override {
        vantor::LanguageManage::Get().ChangeLanguage(kEnglish);
        PlaySceneFixture::TearDown();
    }

    SettingPanel* OpenSettings() {
        SettingPanel* panel = BuildSettingPanel(canvas->transform(), nullptr);
        panel->gameObject()->SetActive(true);
        Step(2);
        return panel;
    }
    void Tap(const engine::Component* c) {
        Sim::Tap(CentreOf(c));
        Step(3);
    }
    void Drag(Vector2 from, Vector2 to, int steps = 8) {
        Sim::Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Sim::MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        Sim::Release(to);
        Step(2);
    }
    // Steps 1/60 s frames until `seconds` have passed since `since` (the clock's time then).
    void RunTo(double since, double seconds) {
        while (engine::Time::timeAsDouble - since < seconds) Step();
    }
    static bool Shows(const ToggleCustom* toggle, bool on) {
        const GameObject* onLook = toggle->graphic->gameObject();
        const GameObject* offLook = toggle->deactiveObj.Get();
        return toggle->isOn() == on && onLook->activeSelf() == on && offLook && offLook->activeSelf() == !on;
    }
};

// A first run: sound on at the manager's starting volume, rotation and multi-select off; showing
// the panel stores nothing.
TEST_F(SettingsTest, AFreshInstallShowsSoundOnAndTheTwoPlayOptionsOff) {
    SettingPanel* panel = OpenSettings();
    auto* sound = dynamic_cast<ToggleCustom*>(panel->togSound.Get());
    auto* rotate = dynamic_cast<ToggleCustom*>(panel->togRotate.Get());
    auto* multi = dynamic_cast<ToggleCustom*>(panel->togMultiSelect.Get());
    ASSERT_TRUE(sound && rotate && multi);
    EXPECT_TRUE(Shows(sound, true));
    EXPECT_TRUE(Shows(rotate, false));
    EXPECT_TRUE(Shows(multi, false));
    EXPECT_FLOAT_EQ(vantor::AudioUtility::GetSound()->volume, 0.5f);
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togEnglish.Get()), true));
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togVietnamese.Get()), false));
    for (const char* key : {SettingPanel::kRotateKey, SettingPanel::kMultiSelectKey, "SoundManagerVolmune",
                            vantor::LanguageManage::kPreferenceKey})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// Shown again, the panel's switches look like the options as they are now, changed elsewhere or
// not.
TEST_F(SettingsTest, ShownAgainThePanelShowsTheOptionsAsTheyAreNow) {
    SettingPanel* panel = OpenSettings();
    panel->gameObject()->SetActive(false);
    vantor::AudioUtility::GetSound()->SetVolume(0);
    PlayerPrefs::SetInt(SettingPanel::kRotateKey, 0);
    vantor::LanguageManage::Get().SelectLanguage(kVietnamese);
    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togSound.Get()), false));
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togRotate.Get()), true));
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togVietnamese.Get()), true));
    EXPECT_TRUE(Shows(dynamic_cast<ToggleCustom*>(panel->togEnglish.Get()), false));
    // Showing it stored nothing back.
    EXPECT_EQ(PlayerPrefs::GetInt(vantor::LanguageManage::kPreferenceKey, -1), kVietnamese);
    EXPECT_FLOAT_EQ(vantor::AudioUtility::GetSound()->volume, 0.f);
}

// Each play option is stored as the board reads it, and the next game opens with it.
TEST_F(SettingsTest, ThePlayOptionsAreStoredForTheNextGame) {
    SettingPanel* panel = OpenSettings();
    struct Case {
        const char* name;
        engine::Ref<ui::Toggle> toggle;
        const char* key;
        int onValue, offValue;
        bool PlayContext::*option;
    };
    const std::vector<Case> cases{
        {"rotation", panel->togRotate, SettingPanel::kRotateKey, 0, 1, &PlayContext::rotateMode},
        {"multi-select", panel->togMultiSelect, SettingPanel::kMultiSelectKey, 1, 0,
         &PlayContext::multiSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.toggle.Get());
        EXPECT_TRUE(c.toggle->isOn());
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.onValue);
        EXPECT_TRUE((*PlayContext::FromSettings()).*c.option);
        Tap(c.toggle.Get());
        EXPECT_FALSE(c.toggle->isOn());
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.offValue);
        EXPECT_FALSE((*PlayContext::FromSettings()).*c.option);
    }
}

// Silence remembers nothing of the old volume: sound comes back at full volume.
TEST_F(SettingsTest, SoundOffAndOnAgainEndsAtFullVolume) {
    SettingPanel* panel = OpenSettings();
    vantor::AudioUtility* sound = vantor::AudioUtility::GetSound();
    Tap(panel->togSound.Get());
    EXPECT_FALSE(panel->togSound->isOn());
    EXPECT_TRUE(sound->IsMute());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(sound->VolumeKey(), -1), 0.f);
    Tap(panel->togSound.Get());
    EXPECT_TRUE(panel->togSound->isOn());
    EXPECT_FLOAT_EQ(sound->volume, 1.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(sound->VolumeKey(), -1), 1.f);
}

// The back button closes once per showing, however fast the second tap comes; the next showing
// makes it work again. The trophy panel's back button is the same.
TEST_F(SettingsTest, BackTappedTwiceClosesOncePerShowing) {
    SettingPanel* settings = OpenSettings();
    TroppyPanel* trophies = BuildTroppyPanel(canvas->transform(), nullptr);
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> show;
        engine::Ref<ui::Button> back;
        GameObject* panel;
    };
    const std::vector<Case> cases{
        {"settings", [settings](std::function<void()> cb) { settings->OnShow(std::move(cb)); },
         settings->btnBack, settings->gameObject()},
        {"trophies", [trophies](std::function<void()> cb) { trophies->OnShow(std::move(cb)); },
         trophies->btnBack, trophies->gameObject()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->gameObject()->SetActive(c.panel == settings->gameObject());
        trophies->gameObject()->SetActive(c.panel == trophies->gameObject());
        Step(2);
        int closed = 0;
        c.show([&closed] { ++closed; });
        Sim::Tap(CentreOf(c.back.Get()));
        Step();
        Sim::Tap(CentreOf(c.back.Get()));
        Step(4);
        EXPECT_EQ(closed, 1);
        c.show([&closed] { ++closed; });
        Tap(c.back.Get());
        EXPECT_EQ(closed, 2);
    }
}

// The rate sheet rises from below the screen over its backdrop and goes back down before the
// backdrop goes.
TEST_F(SettingsTest, TheRateSheetSlidesUpAndAwayAgain) {
    SettingPanel* panel = OpenSettings();
    ui::RectTransform* sheet = panel->rateUsPanel.Get();
    ASSERT_NE(sheet, nullptr);
    GameObject* backdrop = sheet->parent()->gameObject();
    EXPECT_FALSE(backdrop->activeSelf());
    Tap(panel->btnRateus.Get());
    EXPECT_TRUE(backdrop->activeSelf());
    Step(20);
    EXPECT_FLOAT_EQ(sheet->anchoredPosition().y, 0.f);
    Tap(panel->btnNotRateUs.Get());
    EXPECT_TRUE(backdrop->activeSelf());
    Step(20);
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_FLOAT_EQ(sheet->anchoredPosition().y, SettingPanel::kRatePanelHiddenY);
}

// Picking a language re-texts what is on screen at once and is remembered.
TEST_F(SettingsTest, PickingALanguageRetextsTheScreenAtOnce) {
    SettingPanel* panel = OpenSettings();
    GameObject* title = GameObject::Find("Title");
    ASSERT_NE(title, nullptr);
    const ui::Text* text = title->GetComponent<ui::Text>();
    EXPECT_EQ(text->text, "Settings");
    Tap(panel->togVietnamese.Get());
    EXPECT_EQ(PlayerPrefs::GetInt(vantor::LanguageManage::kPreferenceKey, -1), kVietnamese);
    EXPECT_EQ(text->text, "Cài đặt");
    EXPECT_FALSE(panel->togEnglish->isOn());
    Tap(panel->togEnglish.Get());
    EXPECT_EQ(PlayerPrefs::GetInt(vantor::LanguageManage::kPreferenceKey, -1), kEnglish);
    EXPECT_EQ(text->text, "Settings");
}

// The counter shows the balance, follows every change, catches up when shown again, and stops
// listening when it is gone.
TEST_F(SettingsTest, TheWalletFollowsTheBalance) {
    const int listenersBefore = PlayerData::walletChanged.listenerCount();
    WalletView* wallet = BuildWallet(canvas->transform());
    Step();
    EXPECT_EQ(wallet->txtWallet->text, "100");
    PlayerDataStore::Get().addCoint(25);
    EXPECT_EQ(wallet->txtWallet->text, "125");
    wallet->gameObject()->SetActive(false);
    PlayerDataStore::Get().coin = 40;  // changed behind the event's back
    wallet->gameObject()->SetActive(true);
    EXPECT_EQ(wallet->txtWallet->text, "40");
    engine::Destroy(wallet->gameObject());
    Step();
    EXPECT_EQ(PlayerData::walletChanged.listenerCount(), listenersBefore);
    PlayerDataStore::Get().addCoint(1);
}

// The trophies count different pictures once however often they were finished, and every piece
// in place on every board.
TEST_F(SettingsTest, TheTrophiesCountThePlayersRecord) {
    PlayerData& record = PlayerDataStore::Get();
    record.levelCompleted = {"a", "b", "a"};
    ImageData picture("1", "x", false, "1_1");
    LevelData* level = record.getLevel(picture, "x", 0, true);
    for (const char* name : {"TileGameObj_0_0", "TileGameObj_0_1", "TileGameObj_0_1"})
        record.placePiece(*level, name);
    record.getLevel(picture, "x", 1, true)->tiledInPlace = {"TileGameObj_2_2"};
    record.coin = 640;
    EXPECT_EQ(TroppyPanel::Count(record), (TroppyPanel::Stats{2, 3, 640}));

    TroppyPanel* panel = BuildTroppyPanel(canvas->transform(), nullptr);
    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(panel->txtPictures->text, "2");
    EXPECT_EQ(panel->txtPieces->text, "3");
    EXPECT_EQ(panel->txtCoins->text, "640");
    ASSERT_EQ(panel->goals.size(), TroppyPanel::kGoals.size());
    for (const TroppyPanel::GoalView& goal : panel->goals) {
        SCOPED_TRACE(goal.goal.key);
        const int value = TroppyPanel::Value(TroppyPanel::Count(record), goal.goal.stat);
        const bool reached = value >= goal.goal.target;
        EXPECT_FLOAT_EQ(goal.fill->fillAmount, std::min(1.f, static_cast<float>(value) / goal.goal.target));
        EXPECT_EQ(goal.medal->color == panel->medalReached, reached);
    }
}

// Drags and the wheel stop at a ScrollController; without one they reach the list around it.
TEST_F(SettingsTest, AScrollControllerKeepsTheListBehindItStill) {
    ui::ScrollRect* list = UiKit::VerticalList("List", canvas->transform(), 0);
    ui::RectOf(list)->Stretch();
    ui::RectTransform* content = list->content.Get();
    content->gameObject()->GetComponent<ui::ContentSizeFitter>()->SetEnabled(false);
    content->SetSizeDelta({0, 4000});
    for (const bool absorbs : {true, false}) {
        SCOPED_TRACE(absorbs ? "with" : "without");
        GameObject* cover = ui::CreateUI("Cover", content);
        ui::RectOf(cover)->SetSizeDelta({0, 1800});
        cover->AddComponent<ui::Image>();
        if (absorbs) cover->AddComponent<ScrollController>();
        Step(2);
        list->StopMovement();
        content->SetAnchoredPosition({0, 0});
        Step();
        const Vector2 centre{270, 480};
        Drag(centre, {centre.x, centre.y + 300});
        EXPECT_EQ(content->anchoredPosition().y != 0.f, !absorbs);
        engine::Destroy(cover);
        Step();
    }
}

// The introduction: the cover's text cycles its dots every 0.3 s until the cover has faded (4 s
// in), the pictures come in, and 6.5 s in the board with its pointing hand is there to play.
TEST_F(SettingsTest, TheIntroductionCyclesItsLoadingTextThenOpensTheBoard) {
    TutorialPopup* popup = BuildTutorialPopup(canvas->transform(), nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->textLoading && popup->parentFake && popup->parentPal && popup->anim);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    popup->gameObject()->SetActive(true);
    const double start = engine::Time::timeAsDouble;
    const std::vector<std::string> forms{"Loading.", "Loading..", "Loading..."};
    for (int step = 0; step < 13; ++step) {
        const double at = 0.15 + 0.3 * step;
        RunTo(start, at);
        EXPECT_EQ(popup->textLoading->text, forms[static_cast<size_t>(step % 3)]) << "at " << at << " s";
        EXPECT_TRUE(popup->parentFake->activeSelf()) << "at " << at << " s";
    }
    RunTo(start, 4.1);
    EXPECT_FALSE(popup->parentFake->activeSelf());
    const std::string frozen = popup->textLoading->text;
    RunTo(start, 4.6);
    EXPECT_EQ(popup->textLoading->text, frozen);
    EXPECT_FALSE(popup->parentPal->activeSelf());
    RunTo(start, 6.3);
    EXPECT_FALSE(popup->parentPal->activeSelf());
    RunTo(start, 6.7);
    EXPECT_TRUE(popup->parentPal->activeSelf());
    EXPECT_TRUE(popup->anim->enabled());
    for (auto* g : {popup->img2.Get(), popup->img4.Get(), popup->img7.Get(), popup->img10.Get()})
        EXPECT_FLOAT_EQ(g->color.a, 1.f) << g->gameObject()->name;
}

// On the board, a piece dragged onto its place completes a step (the hand goes at the first
// drag); one dropped far away stays where it was let go.
TEST_F(SettingsTest, ATutorialPieceDroppedOnItsPlaceCompletesAStep) {
    TutorialPopup* popup = BuildTutorialPopup(canvas->transform(), nullptr);
    popup->gameObject()->SetActive(true);
    RunTo(engine::Time::timeAsDouble, 7);
    ASSERT_TRUE(popup->parentPal->activeSelf());
    int done = 0;
    const auto token = TileMoveTut::ActionDoneTut.AddListener([&done] { ++done; });
    std::vector<TileMoveTut*> pieces = popup->parentPal->GetComponentsInChildren<TileMoveTut>();
    ASSERT_EQ(pieces.size(), 3u);

    TileMoveTut* first = pieces[0];
    GameObject* hand = first->hand.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->activeSelf());
    const Vector2 place = CentreOf(first->palFocus.Get());
    Drag(CentreOf(first), place);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(first->palFocus->gameObject()->activeSelf());
    EXPECT_FALSE(hand->activeSelf());

    TileMoveTut* second = pieces[1];
    const Vector2 away{40, 40};
    Drag(CentreOf(second), away);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_NEAR(second->transform()->position().x, away.x, 1.f);
    EXPECT_NEAR(second->transform()->position().y, away.y, 1.f);
    TileMoveTut::ActionDoneTut.RemoveListener(token);
}

// ---------------------------------------------------------------------------------------------
// With the home screen

class SettingsHomeTest : public testing_support::HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        StartServices();
        vantor::LanguageManage::Get().ChangeLanguage(kEnglish);
    }
    void Tap(const engine::Component* c) {
        Sim::Tap(CentreOf(c));
        Step(3);
    }
    // The home screen's own settings buttons, or a set put into its top bar when it has none.
    SettingButton* Buttons() {
        if (auto* own = home->gameObject()->GetComponentInChildren<SettingButton>(true)) return own;
        ui::RectTransform* library = home->allImage.Get();
        GameObject* bar = GameObject::Find("TopBar");
        if (!library || !bar) return nullptr;
        engine::Transform* pages = library->parent();
        SettingButton* buttons = BuildSettingButton(bar->transform(), home, BuildSettingPanel(pages, home),
                                                    BuildTroppyPanel(pages, home), library);
        ui::RectTransform* place = ui::RectOf(buttons);
        place->SetAnchors({1, 0.5f}, {1, 0.5f});
        place->SetPivot({1, 0.5f});
        place->SetAnchoredPosition({-24, 0});
        return buttons;
    }
};

// The top bar's buttons slide their panel in over the home screen, and its back button slides
// the home screen back.
TEST_F(SettingsHomeTest, TheTopBarButtonsSlideTheirPanelsInAndBack) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(60));
    SettingButton* buttons = Buttons();
    ASSERT_TRUE(buttons && buttons->setting && buttons->troppy && buttons->target);
    SettingPanel* settings = buttons->setting.Get();
    TroppyPanel* trophies = buttons->troppy.Get();
    ui::RectTransform* covered = buttons->target.Get();
    Step(2);

    struct Case {
        const char* name;
        engine::Ref<ui::Button> open;
        GameObject* panel;
        engine::Ref<ui::Button> back;
        engine::Ref<ui::ScrollRect> list;
    };
    const std::vector<Case> cases{
        {"settings", buttons->btnSetting, settings->gameObject(), settings->btnBack, settings->scrollList},
        {"trophies", buttons->btnTRoppy, trophies->gameObject(), trophies->btnBack, trophies->scrollList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(c.open.Get());
        Step(30);
        EXPECT_TRUE(c.panel->activeSelf());
        EXPECT_FALSE(covered->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(ui::RectOf(c.panel)->anchoredPosition().x, 0.f);
        // Its list opens at the top, however little room the screen leaves it.
        ASSERT_TRUE(c.list);
        EXPECT_FLOAT_EQ(c.list->content->anchoredPosition().y, 0.f);
        Tap(c.back.Get());
        Step(30);
        EXPECT_FALSE(c.panel->activeSelf());
        EXPECT_TRUE(covered->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(covered->anchoredPosition().x, 0.f);
    }

    // From the trophies straight to the settings: the trophies close, and back leads home.
    Tap(buttons->btnTRoppy.Get());
    Step(30);
    Tap(buttons->btnSetting.Get());
    Tap(buttons->btnSetting.Get());
    Step(30);
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(trophies->gameObject()->activeSelf());
    Tap(settings->btnBack.Get());
    Step(30);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(trophies->gameObject()->activeSelf());
    EXPECT_TRUE(covered->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(covered->anchoredPosition().x, 0.f);
}

// Rotation switched on in the settings: the next game started from the home screen comes turned.
TEST_F(SettingsHomeTest, RotationSwitchedOnTurnsThePiecesOfTheNextGame) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(60));
    SettingButton* buttons = Buttons();
    ASSERT_TRUE(buttons && buttons->setting);
    Tap(buttons->btnSetting.Get());
    Step(30);
    SettingPanel* settings = buttons->setting.Get();
    ASSERT_TRUE(settings->gameObject()->activeInHierarchy());
    Tap(settings->togRotate.Get());
    ASSERT_TRUE(settings->togRotate->isOn());
    Tap(settings->btnBack.Get());
    Step(30);

    std::optional<ImageData> picture;
    for (const ImageData& p : SelectImageScene::configData->lstImage)
        if (p.isFileLocal) {
            picture = p;
            break;
        }
    ASSERT_TRUE(picture.has_value());
    ASSERT_TRUE(
        home->setPreviewImage(picture->url, PictureSource::LoadPackagedPicture(*picture, false), false));
    home->showPreView();
    Step(30);
    Sim::Tap(CentreOf(home->btnPlay.Get()));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GameplayController::instance); }));
    ASSERT_NO_FATAL_FAILURE(Bind());
    ASSERT_TRUE(StepToPlaying());
    ASSERT_FALSE(game->Pieces().empty());
    for (TileMovement* piece : game->Pieces()) EXPECT_TRUE(piece->isRotateMode) << piece->gameObject()->name;
}

// Three pieces in place finish the tutorial on the home screen: the time, "excellent" and the
// done button come up, and the board's clock started when the board appeared.
TEST_F(SettingsHomeTest, ThreePiecesInPlaceFinishTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(OpenHome(60));
    // The home screen may build its own popup; otherwise one is laid over it here.
    TutorialPopup* popup = home->tutorialPopup ? home->tutorialPopup->GetComponent<TutorialPopup>() : nullptr;
    if (!popup) popup = BuildTutorialPopup(UiKit::ScreenCanvas("TutorialCanvas", 50)->transform(), home);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(home->tutorialPopup.Get(), popup->gameObject());
    popup->gameObject()->SetActive(true);
    const auto before = std::chrono::system_clock::now();
    const double start = engine::Time::timeAsDouble;
    while (engine::Time::timeAsDouble - start < 7) Step();
    ASSERT_TRUE(popup->parentPal->activeSelf());
    EXPECT_GE(home->timeStart, before);
    ASSERT_TRUE(home->coinCurrentcy);
    EXPECT_TRUE(home->coinCurrentcy->activeSelf());

    for (TileMoveTut* piece : popup->parentPal->GetComponentsInChildren<TileMoveTut>()) {
        const Vector2 from = CentreOf(piece), to = CentreOf(piece->palFocus.Get());
        Sim::Press(from);
        Step();
        for (int i = 1; i <= 6; ++i) {
            Sim::MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / 6.f));
            Step();
        }
        Sim::Release(to);
        Step(3);
    }
    EXPECT_EQ(home->countDone, 3);
    ASSERT_TRUE(home->btnDoneTut);
    EXPECT_FALSE(home->btnDoneTut->gameObject()->activeSelf());
    const double done = engine::Time::timeAsDouble;
    while (engine::Time::timeAsDouble - done < 7.5) Step();
    EXPECT_TRUE(home->excellentObject->activeSelf());
    EXPECT_TRUE(home->btnDoneTut->gameObject()->activeSelf());
    EXPECT_TRUE(home->panelPiece->activeSelf());
    EXPECT_FLOAT_EQ(home->imgPiece->color.a, 0.f);
    EXPECT_FLOAT_EQ(home->textBtn1->color.a, 1.f);
    EXPECT_EQ(home->timeText->text.size(), 8u);
}

}  // namespace
