#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIObject.h"
#include "game/home/LastestGame.h"
#include "game/home/SelectImageScene.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/SelfPlay.h"
#include "game/play/TileMoveTut.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/StartScenes.h"
#include "support/HomeSceneFixture.h"

using engine::InputSimulator;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

Vector2 Centre(engine::Component* c) {
    return ui::RectOf(c)->worldRect().center();
}

// The game as a new player meets it, from its first engine scene, driven through the pointer
// only: the welcome logo, the first-run tutorial, the home screen, a 36-piece game to its end and
// the coins, back home with the suggested picture previewed, a game left half done, and a
// restart on the same user folder.
class WholeFlowTest : public testing_support::HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        StartServices();
    }

    bool Until(const std::function<bool()>& done, int frames) { return StepUntil(done, frames); }

    void Tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name;
        InputSimulator::Tap(Centre(c));
        Step(3);
    }

    // From the first engine scene to the home screen.
    void Launch() {
        ASSERT_TRUE(world.LoadScene(StartScenes::kFirstScene));
        ASSERT_TRUE(Until([] { return SelectImageScene::instance.Get() != nullptr; }, 60 * 8))
            << "the welcome logo never gave way to the home screen";
        home = SelectImageScene::instance.Get();
        Step(5);
    }

    // Drags each of the tutorial board's pieces onto its slot.
    void PlayTheTutorial() {
        engine::GameObject* popup = home->tutorialPopup.Get();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->activeSelf()) << "a new player gets the tutorial";
        std::vector<TileMoveTut*> pieces;
        ASSERT_TRUE(Until(
            [&] {
                pieces = popup->GetComponentsInChildren<TileMoveTut>();
                return !pieces.empty() && pieces.front()->gameObject()->activeInHierarchy();
            },
            60 * 10))
            << "the tutorial board never came";
        Step(30);
        for (TileMoveTut* piece : pieces) {
            const Vector2 from = Centre(piece);
            const engine::Vector3 slot = piece->palFocus->position();
            const Vector2 to{slot.x, slot.y};
            InputSimulator::Press(from);
            Step(2);
            for (int i = 1; i <= 10; ++i) {
                InputSimulator::MoveTo(from + (to - from) * (static_cast<float>(i) / 10.f));
                Step();
            }
            InputSimulator::Release(to);
            Step(10);
        }
        ASSERT_TRUE(Until([&] { return home->btnDoneTut && home->btnDoneTut->gameObject()->activeInHierarchy(); },
                          60 * 10))
            << home->countDone << " tutorial pieces counted";
        Step(60 * 4);
        Tap(home->btnDoneTut.Get());
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("tutorial"));
    }

    GameplayController* WaitForGame(const GameplayController* notThis = nullptr) {
        Until([&] { return GameplayController::instance && GameplayController::instance.Get() != notThis; }, 60 * 10);
        GameplayController* scene = GameplayController::instance.Get();
        return scene != notThis ? scene : nullptr;
    }
    static JigsawGameStates StateOf(GameplayController* scene) {
        auto* s = scene && scene->jigsaw ? scene->jigsaw->Fsm().GetCurrentState() : nullptr;
        return s ? s->ID() : JigsawGameStates::LOADING;
    }
};

TEST_F(WholeFlowTest, ANewPlayerGoesFromTheLogoThroughAGameAndBackAndFindsItAllAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    PlayerData& player = ResourceManager::Get()->playerData();
    const int afterTutorial = player.coin;
    EXPECT_EQ(afterTutorial, 100 + SelectImageScene::kTutorialReward);

    // A packaged picture from the grid, at 36 pieces.
    ImageView* tile = nullptr;
    for (ImageView* v : GridTiles())
        if (v->imgData.isFileLocal && v->lockStatus != 1) {
            tile = v;
            break;
        }
    ASSERT_NE(tile, nullptr);
    // The wheel brings the grid up until the tile is well on screen; the pointer stays low, away
    // from the category strip, which would take the wheel for itself.
    const float screenMiddleY = static_cast<float>(engine::Screen::height) / 2;
    for (int i = 0; i < 60 && Centre(tile).y < screenMiddleY; ++i) {
        InputSimulator::MoveTo({static_cast<float>(engine::Screen::width) / 2, screenMiddleY * 0.44f});
        InputSimulator::Scroll({0, -1});
        Step(4);
    }
    Step(30);
    ASSERT_GE(Centre(tile).y, screenMiddleY * 0.5f) << "the wheel did not scroll the grid";
    ASSERT_TRUE(Until([&] { return tile->isDownloaded; }, 120));
    Tap(tile);
    ASSERT_TRUE(Until([&] { return home->preview->gameObject()->activeSelf(); }, 60));
    Step(30);
    EXPECT_EQ(ResourceManager::curTileSizeIndex, 0);
    Tap(home->btnPlay.Get());

    GameplayController* game = WaitForGame();
    ASSERT_NE(game, nullptr) << "Play opened no game";
    auto* bot = game->gameObject()->AddComponent<SelfPlay>();
    bot->scene = game;
    ASSERT_TRUE(Until([&] { return StateOf(game) == JigsawGameStates::COMPLETED; }, 60 * 90));
    ASSERT_TRUE(Until([&] { return game->winPopup && game->winPopup->activeInHierarchy(); }, 60 * 20));
    Step(30);
    Tap(game->claimbtn.Get());
    EXPECT_EQ(player.coin, afterTutorial + SelectImageScene::cost[0]);

    // The first suggestion, previewed at home.
    ASSERT_TRUE(Until([&] { return game->btnNext1 && game->btnNext1->gameObject()->activeInHierarchy(); }, 60 * 10));
    Step(60 * 3);
    const std::string suggested = game->img1.url;
    Tap(game->btnNext1.Get());
    ASSERT_TRUE(Until(
        [&] {
            home = SelectImageScene::instance.Get();
            return home && home->preview && home->preview->gameObject()->activeSelf();
        },
        60 * 10))
        << "the home screen did not come back with the suggestion";
    EXPECT_EQ(ResourceManager::Get()->urlImage, suggested);

    // That one is left a few pieces in.
    Step(30);
    Tap(home->btnPlay.Get());
    GameplayController* second = WaitForGame();
    ASSERT_NE(second, nullptr);
    auto* partial = second->gameObject()->AddComponent<SelfPlay>();
    partial->scene = second;
    partial->maxPieces = 4;
    ASSERT_TRUE(Until([&] { return partial->finished(); }, 60 * 30));
    Step(30);
    const int coins = player.coin;

    // A restart: the record and the preferences are read back from the user folder (the
    // application's own objects live for the process, so the home screen is opened again the way
    // the logo opens it).
    PlayerDataStore::Save();
    engine::PlayerPrefs::Save();
    MySceneManager::Get().Reset();
    PlayerDataStore::Unload();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(folder.path());
    LastestGame::isShowLasted = false;
    ASSERT_NO_FATAL_FAILURE(OpenHome(30));
    EXPECT_TRUE(!home->tutorialPopup || !home->tutorialPopup->activeSelf()) << "the tutorial is done for good";
    EXPECT_EQ(ResourceManager::Get()->playerData().coin, coins);
    ASSERT_NE(home->lastedGame.Get(), nullptr);
    EXPECT_TRUE(LastestGame::isShowLasted);
    EXPECT_TRUE(home->lastedGame->gameObject()->activeInHierarchy()) << "the saved puzzle is offered";
    EXPECT_EQ(home->lastedGame->imgData.url, suggested);
}

}  // namespace
