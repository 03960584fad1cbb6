#include <gtest/gtest.h>

#include "game/home/SelectImageScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/play/SelfPlay.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/PiecePools.h"
#include "game/scenes/skin/Palette.h"
#include "support/PlaySceneFixture.h"

using namespace engine;

namespace {

// A whole 36-piece game played the way a player plays it: every piece dragged out of the tray
// with the mouse and let go over its place.
class PlaySceneTest : public testing_support::PlaySceneFixture {};

TEST_F(PlaySceneTest, APlayerDragsEveryPieceFromTheTrayToComplete) {
    Open({"1_1", 0, false, false, false});
    auto* player = scene->gameObject()->AddComponent<SelfPlay>();
    player->scene = scene;
    int shown = 0;
    scene->onShowNextGame.AddListener([&shown] { ++shown; });

    // The board is built 0.55 s in, then waits, scrambles and plays a frame later.
    Step(30);
    EXPECT_EQ(game->Pieces().size(), 0u);
    Step(20);
    ASSERT_EQ(State(), JigsawGameStates::PLAYING);
    ASSERT_EQ(game->Pieces().size(), 36u);
    EXPECT_EQ(InPlace(), 0);
    EXPECT_EQ(scene->menu->TextTotalTiles->text, "36");

    for (int frame = 0; frame < 36 * 20 && State() != JigsawGameStates::COMPLETED; ++frame) Step();
    ASSERT_EQ(State(), JigsawGameStates::COMPLETED) << InPlace() << " pieces in place";
    EXPECT_EQ(InPlace(), 36);
    EXPECT_EQ(player->piecesDropped(), 36) << "every drag snapped its piece";
    EXPECT_EQ(JigsawGameData::Instance()->mTotalTilesInCorrectPosition, 36);
    EXPECT_EQ(scene->menu->TextTilesInPlace->text, "36");
    for (TileMovement* tm : game->Pieces()) {
        EXPECT_EQ(tm->transform()->position(), tm->GetCorrectPosition()) << tm->gameObject()->name;
        EXPECT_FALSE(tm->tileUI->gameObject()->activeSelf()) << tm->gameObject()->name;
    }

    // The record: the picture is completed and every piece was written down once.
    PlayerData& record = ResourceManager::Get()->playerData();
    const std::string url = ResourceManager::Get()->urlImage;
    EXPECT_EQ(std::count(record.levelCompleted.begin(), record.levelCompleted.end(), url), 1);
    LevelData* level = record.getLevel(ImageData("", url, true, "1_1"), url, 0, false);
    ASSERT_NE(level, nullptr);
    std::vector<std::string> names = level->tiledInPlace;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 36u);

    // The clock stops with the game; the closing animation plays through to the next-game panel.
    const double clock = JigsawGameData::Instance()->mSecondsSinceStart;
    Step(60 * 6);
    EXPECT_EQ(JigsawGameData::Instance()->mSecondsSinceStart, clock);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(scene->nextGame->gameObject()->activeSelf());
    EXPECT_NEAR(game->transform()->position().y, 400.f, 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayedCount", 0), 1);

    // What was saved is what a restart reads back.
    PlayerDataStore::Save();
    PlayerDataStore::Unload();
    PlayerData& reloaded = PlayerDataStore::Get();
    EXPECT_TRUE(reloaded.isImageCompleted(url));

    // The claim popup pays the 36-piece payout once.
    ASSERT_TRUE(scene->winPopup->activeSelf());
    EXPECT_EQ(scene->coinClaimTxt->text, "+5");
    const int coins = ResourceManager::Get()->playerData().coin;
    InputSimulator::Tap(ui::RectOf(scene->claimbtn.Get())->worldRect().center());
    Step(3);
    EXPECT_EQ(ResourceManager::Get()->playerData().coin, coins + 5);
    EXPECT_FALSE(scene->claimbtn->interactable);
    Step(60 * 3);
    EXPECT_FALSE(scene->winPopup->activeSelf());

    // A suggested picture opens a fresh board from the same pooled pieces.
    ASSERT_TRUE(scene->btnNext1->gameObject()->activeSelf()) << "the suggestion's thumbnail never came";
    const std::string suggested = scene->img1.url;
    Pool* pieces = ResourceManager::Get()->poolDict.at("TileObject_0").get();
    const auto built = pieces->createdCount();
    engine::Ref<GameplayController> old = scene;
    // A player who has been through the first-run tutorial.
    PlayerPrefs::SetInt("tutorial", 1);
    InputSimulator::Tap(ui::RectOf(scene->btnNext1.Get())->worldRect().center());
    // The home screen comes back with the suggestion in its preview; Play opens it.
    for (int i = 0; i < 600 && !(SelectImageScene::instance && SelectImageScene::instance->preview &&
                                 SelectImageScene::instance->preview->gameObject()->activeSelf());
         ++i)
        Step();
    SelectImageScene* home = SelectImageScene::instance.Get();
    ASSERT_NE(home, nullptr) << "the home screen never came back";
    ASSERT_TRUE(home->preview->gameObject()->activeSelf()) << "the suggestion is not previewed";
    EXPECT_EQ(ResourceManager::Get()->urlImage, suggested);
    Step(30);
    InputSimulator::Tap(ui::RectOf(home->btnPlay.Get())->worldRect().center());
    for (int i = 0; i < 600 && (!GameplayController::instance || GameplayController::instance.Get() == old.Get());
         ++i)
        Step();
    scene = GameplayController::instance.Get();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene, old.Get());
    EXPECT_EQ(ResourceManager::Get()->urlImage, suggested);
    game = scene->jigsaw.Get();
    Step(60);
    EXPECT_FALSE(old) << "the finished scene is gone";
    ASSERT_EQ(State(), JigsawGameStates::PLAYING);
    EXPECT_EQ(InPlace(), 0);
    EXPECT_EQ(pieces->createdCount(), built);
    EXPECT_EQ(pieces->objectsInUse, 36);
}

// The same with one finger, in rotation mode: drags from the tray and taps to turn pieces upright.
TEST_F(PlaySceneTest, AFingerPlaysATurnedPuzzleThrough) {
    Open({"1_1", 0, true, false, false});
    auto* player = scene->gameObject()->AddComponent<SelfPlay>();
    player->scene = scene;
    player->useTouch = true;
    for (int frame = 0; frame < 60 + 36 * 40 && State() != JigsawGameStates::COMPLETED; ++frame) Step();
    ASSERT_EQ(State(), JigsawGameStates::COMPLETED) << InPlace() << " pieces in place";
    EXPECT_EQ(player->piecesDropped(), 36);
    for (TileMovement* tm : game->Pieces()) EXPECT_EQ(tm->rotateValue, 0) << tm->gameObject()->name;
}

// A board panned down until its lower rows lie behind the tray: letting go there would drop each
// piece back into the tray, so the player pans the board up before those drops.
TEST_F(PlaySceneTest, PlacesBehindTheTrayAreReachedByPanningFirst) {
    Open({"1_1", 0, false, false, false});
    Step(50);
    ASSERT_EQ(State(), JigsawGameStates::PLAYING);
    engine::Transform* cam = engine::Camera::main()->transform();
    const engine::Vector3 at = cam->position();
    cam->SetPosition({at.x, at.y + 400.f, at.z});
    Step();
    auto* player = scene->gameObject()->AddComponent<SelfPlay>();
    player->scene = scene;
    for (int frame = 0; frame < 36 * 40 && State() != JigsawGameStates::COMPLETED; ++frame) Step();
    ASSERT_EQ(State(), JigsawGameStates::COMPLETED) << InPlace() << " pieces in place";
    EXPECT_EQ(player->piecesDropped(), 36) << "every drag snapped its piece";
}

// The pools keep a board's copies for the next board of its size; a board of another size empties
// them, or a player who tries every size would carry a thousand idle pieces and entries.
TEST_F(PlaySceneTest, ABoardOfAnotherSizeEmptiesThePoolsOfTheLast) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 1, false, false, false}));
    game->ReturnPiecesToPools();
    ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", 0, false, false, false}));
    ASSERT_TRUE(StepToPlaying());
    const auto& pools = ResourceManager::Get()->poolDict;
    EXPECT_FALSE(pools.contains(PiecePools::Pieces(1)));
    EXPECT_FALSE(pools.contains(PiecePools::Entries(1)));
    ASSERT_TRUE(pools.contains(PiecePools::Pieces(0)));
    EXPECT_EQ(pools.at(PiecePools::Pieces(0))->objectsInUse, 36);
    EXPECT_EQ(game->Pieces().size(), 36u);
}

TEST_F(PlaySceneTest, AResumedGameStartsWithTheSavedPiecesInPlace) {
    const std::vector<std::string> saved{"TileGameObj_0_0", "TileGameObj_3_2", "TileGameObj_5_5", "TileGameObj_9_9"};
    {
        Open({"1_1", 0, false, false, false});
        PlayerData& record = ResourceManager::Get()->playerData();
        const std::string url = ResourceManager::Get()->urlImage;
        LevelData& level = record.getCurLevel(ImageData("", url, true, "1_1"));
        level.tiledInPlace = saved;
    }
    Step(50);
    ASSERT_EQ(State(), JigsawGameStates::PLAYING);
    EXPECT_EQ(InPlace(), 3) << "the name of no piece is left alone";
    EXPECT_EQ(JigsawGameData::Instance()->mTotalTilesInCorrectPosition, 3);
    EXPECT_EQ(scene->menu->TextTilesInPlace->text, "3");
    for (const char* name : {"TileGameObj_0_0", "TileGameObj_3_2", "TileGameObj_5_5"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_TRUE(go->GetComponent<TileMovement>()->isInplace) << name;
    }
    LevelData& level = ResourceManager::Get()->playerData().getCurLevel(
        ImageData("", ResourceManager::Get()->urlImage, true, "1_1"));
    EXPECT_EQ(level.tiledInPlace, saved) << "restoring writes no name twice";
}

// The border-only button lights in the skin's accent while only the border shows, and goes back
// to plain white when the filter is off again.
TEST_F(PlaySceneTest, TheBorderButtonLightsInTheAccent) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 1, false, false, false}));
    ui::Button* border = scene->btnShowConrnor.Get();
    ASSERT_NE(border, nullptr);
    auto* art = border->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    ASSERT_NE(art, nullptr);
    scene->showCornor();
    EXPECT_EQ(art->color, Palette::accent);
    scene->showCornor();
    EXPECT_EQ(art->color, Color::white());
}

// The next-game card's title keeps clear of the card's sides and fits on one line at a size its
// best fit allows, in both languages.
TEST_F(PlaySceneTest, TheNextGameTitleFitsItsCardInBothLanguages) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    ui::RectTransform* card = scene->nextGame.Get();
    ASSERT_NE(card, nullptr);
    Transform* titleObj = card->Find("Title");
    ASSERT_NE(titleObj, nullptr);
    auto* title = titleObj->gameObject()->GetComponent<ui::Text>();
    for (const auto language : {vantor::SystemLanguage::English, vantor::SystemLanguage::Vietnamese}) {
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(language));
        Step(2);
        SCOPED_TRACE(title->text);
        const float box = ui::RectOf(title)->rect().width;
        EXPECT_GE(card->rect().width - box, 2 * 60.f) << "the title runs to the card's edges";
        const float fitting = static_cast<float>(title->fontSize) * box / title->preferredWidth();
        EXPECT_GE(fitting, static_cast<float>(title->resizeTextMinSize))
            << "too long to fit at the smallest size";
    }
    vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(vantor::SystemLanguage::English));
}

}  // namespace
