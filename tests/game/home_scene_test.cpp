#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/PieceSizes.h"
#include "game/home/DailyPannel.h"
#include "game/home/DayView.h"
#include "game/home/HomeClock.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/play/GameplayController.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/ResourceManager.h"
#include "support/HomeSceneFixture.h"

using testing_support::HomeSceneFixture;

namespace {

constexpr const char* kButton = "Audios/button.mp3";

// Any sprite: the preview only needs one to open.
std::shared_ptr<engine::Sprite> AnySprite() {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 1.f);
}

HomeClock::TimePoint DaysFromNow(int days) {
    return std::chrono::system_clock::now() + std::chrono::hours(24 * days);
}

}  // namespace

class HomeSceneTest : public HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        StartServices();
    }
};

// The reward waits for the third opening of the home screen in a run, once per calendar day;
// a run whose count has passed two offers it again on the first opening after midnight.
TEST_F(HomeSceneTest, TheDailyRewardComesOnTheThirdOpeningOfANewDayOnly) {
    SkipTutorial();
    engine::PlayerPrefs::SetString(SelectImageScene::lastRewardDateKey,
                                   HomeClock::Format("%Y-%m-%d", HomeClock::LocalDate(DaysFromNow(-1))));
    std::vector<bool> offered;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NO_FATAL_FAILURE(OpenHome(2));
        offered.push_back(home->canShowDaily);
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(SelectImageScene::lastRewardDateKey), HomeClock::TodayText("%Y-%m-%d"));

    HomeClock::now = [] { return DaysFromNow(1); };
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    EXPECT_TRUE(home->canShowDaily) << "the first opening after midnight";
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    EXPECT_FALSE(home->canShowDaily);
}

// The first pick after the screen opens is the stored one and makes no sound; a pick of the
// count already chosen makes none either.
TEST_F(HomeSceneTest, PickingAPieceCountSoundsOnlyWhenItChanges) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(30));
    EXPECT_EQ(Played(kButton), 0);
    EXPECT_FALSE(home->firstTime);
    home->onChangeSelectedPeice(1, false);
    EXPECT_EQ(Played(kButton), 1);
    home->onChangeSelectedPeice(1, false);
    EXPECT_EQ(Played(kButton), 1);
    EXPECT_EQ(ResourceManager::curTileSizeIndex, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("pieceSelected", -1), 1);
    EXPECT_EQ(TextOf(home->txtCost), std::to_string(SelectImageScene::cost[1]));
}

// The preview's badge follows the chosen count: half done at 64 pieces, untouched at 100.
TEST_F(HomeSceneTest, ThePreviewShowsTheProgressOfTheChosenCount) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(30));
    const std::vector<ImageView*> tiles = GridTiles();
    ASSERT_FALSE(tiles.empty());
    const ImageData picture = tiles.front()->imgData;
    PlayerData& player = ResourceManager::Get()->playerData();
    ResourceManager::curTileSizeIndex = 1;
    LevelData* level = player.getLevel(picture, picture.url, 1, true);
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < 32; ++i) player.placePiece(*level, "TileGameObj_" + std::to_string(i) + "_0");

    home->onChangeSelectedPeice(1, false);
    ASSERT_TRUE(home->setPreviewImage(picture.url, AnySprite(), false));
    EXPECT_TRUE(home->previewBadge->activeSelf());
    EXPECT_EQ(TextOf(home->previewBadgeText), "50%");
    home->onChangeSelectedPeice(2, false);
    EXPECT_FALSE(home->previewBadge->activeSelf());
    EXPECT_FALSE(home->previewDone->activeSelf());
}

// Only the first twenty entries of the category list are categories; later ones are
// collections and get no button here.
TEST_F(HomeSceneTest, OnlyTheFirstTwentyCategoryEntriesGetButtons) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    const auto entries = SelectImageScene::Categories();
    ASSERT_GT(entries.size(), 20u) << "the packaged catalog has collections";
    int withCover = 0;
    std::set<std::string> firstTwenty;
    for (size_t i = 0; i < 20; ++i) {
        if (SelectImageScene::getImageData(entries[i].first, "1")) ++withCover;
        firstTwenty.insert(entries[i].second);
    }
    engine::ui::RectTransform* strip = home->catelogyContainer.Get();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->childCount(), withCover);
    for (int i = 0; i < strip->childCount(); ++i) {
        auto* view = strip->GetChild(i)->gameObject()->GetComponent<ImageView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(firstTwenty.count(TextOf(view->txtMess))) << TextOf(view->txtMess);
    }
}

// With every other picture completed, the two suggestions still come: from the whole catalog.
TEST_F(HomeSceneTest, SuggestionsComeFromTheWholeCatalogWhenEverythingElseIsDone) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    const std::vector<ImageView*> tiles = GridTiles();
    ASSERT_FALSE(tiles.empty());
    const ImageData current = tiles.front()->imgData;
    PlayerData& player = ResourceManager::Get()->playerData();
    for (const ImageData& img : SelectImageScene::configData->lstImage)
        if (img.url != current.url) player.onLevelCompleted(img.url, 0);
    ASSERT_TRUE(home->setPreviewImage(current.url, AnySprite(), false));
    home->startGame();
    ASSERT_TRUE(StepUntil([] { return GameplayController::instance.Get() != nullptr; }));
    GameplayController* game = GameplayController::instance.Get();
    EXPECT_FALSE(game->img1.url.empty());
    EXPECT_FALSE(game->img2.url.empty());
    EXPECT_NE(game->img1.url, game->img2.url);
}

// The warm-up fetches count 1/20 to 19/20, end with "Successfully!" and then let every tile load.
TEST_F(HomeSceneTest, ThePreloadCountsToTwentyThenLetsRemoteTilesLoad) {
    ASSERT_NO_FATAL_FAILURE(OpenHome(1));
    std::vector<std::string> seen;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::string t = TextOf(home->textLoad);
            if (seen.empty() || seen.back() != t) seen.push_back(t);
            return home->canLoadAll;
        },
        3000));
    std::vector<std::string> expected{"Loading : 0/20"};
    for (int i = 1; i <= 19; ++i) expected.push_back("Loading : " + std::to_string(i) + "/20");
    expected.push_back("Successfully!");
    EXPECT_EQ(seen, expected);
    Step(12);
    EXPECT_FALSE(home->panelLoad->activeSelf());
}

// The home screen's own texts follow the player's language while it is open: the date on the
// banner, the category names and the warm-up pill.
TEST_F(HomeSceneTest, DatesNamesAndThePreloadPillFollowTheLanguage) {
    SkipTutorial();
    HomeClock::now = [] {
        std::tm noon{};
        noon.tm_year = 2026 - 1900;
        noon.tm_mon = 11;
        noon.tm_mday = 26;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&noon));
    };
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    ASSERT_FALSE(home->ListTopImgView.empty());
    ImageView* banner = home->ListTopImgView[0].Get();
    ASSERT_TRUE(banner && banner->gameObject()->activeSelf()) << "no daily picture on the banner";
    ASSERT_TRUE(home->catelogyContainer && home->catelogyContainer->childCount() > 0);
    auto firstCategory = [&] {
        auto* tile = home->catelogyContainer->GetChild(0)->gameObject()->GetComponent<ImageView>();
        return tile ? TextOf(tile->txtMess) : std::string();
    };
    auto pillStartsWith = [&](const std::string& word) { return TextOf(home->textLoad).rfind(word, 0) == 0; };

    struct Row {
        int language;
        std::string banner, category, pill;
    };
    const std::vector<Row> rows{
        {39, "26 tháng 12", "Phong cảnh", "Đang tải : "},
        {10, "December\n\n 26", "Landscapes", "Loading : "},
    };
    for (const Row& row : rows) {
        vantor::LanguageManage::Get().SelectLanguage(row.language);
        EXPECT_EQ(TextOf(banner->txtMess), row.banner) << row.language;
        EXPECT_EQ(firstCategory(), row.category) << row.language;
        EXPECT_TRUE(pillStartsWith(row.pill)) << TextOf(home->textLoad);
    }
}

// The unlock dialog opens on one call and closes on the next.
TEST_F(HomeSceneTest, TheUnlockDialogTogglesAndOffersCoinsOnlyWhenThePlayerHasThem) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    PlayerData& player = ResourceManager::Get()->playerData();
    player.coin = SelectImageScene::kUnlockCost - 1;
    home->unLockClicked();
    Step(30);
    EXPECT_TRUE(home->unlockPanel->activeSelf());
    EXPECT_FALSE(home->btnUnlockCoin->interactable);
    home->unLockClicked();
    Step(30);
    EXPECT_FALSE(home->unlockPanel->activeSelf());
    player.coin = SelectImageScene::kUnlockCost;
    home->unLockClicked();
    Step(30);
    EXPECT_TRUE(home->unlockPanel->activeSelf());
    EXPECT_TRUE(home->btnUnlockCoin->interactable);
}

// Far down the grid a remote tile asks for nothing; scrolled near, it asks once.
TEST_F(HomeSceneTest, AFarTileRequestsItsPictureOnlyOnceScrolledNear) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(5));
    const auto& content = OnlineServices::services().content;
    ASSERT_NE(content, nullptr);
    const std::vector<ImageView*> tiles = GridTiles();
    ImageView* far = nullptr;
    for (auto it = tiles.rbegin(); it != tiles.rend() && !far; ++it)
        if (!(*it)->imgData.isFileLocal) far = *it;
    ASSERT_NE(far, nullptr);
    const std::string key = far->imgData.fileName + "_thumb";
    Step(20);
    EXPECT_EQ(content->ReferenceCount(key), 0);
    EXPECT_FALSE(far->isDownloaded);

    // Scroll the library to its end.
    engine::ui::ScrollRect* list = home->listScroll[0].Get();
    ASSERT_NE(list, nullptr);
    list->SetNormalizedPosition({0, 0});
    int most = 0;
    ASSERT_TRUE(StepUntil([&] {
        most = std::max(most, content->ReferenceCount(key));
        return far->isDownloaded;
    }));
    EXPECT_LE(most, 1) << "one request, however many frames it waits";
    EXPECT_TRUE(far->img->gameObject()->activeSelf());
}

// A tile's mark is drawn once a day and kept, unless the picture was played; marks of past days
// are dropped when the screen opens, the daily pictures' own keys are kept.
TEST_F(HomeSceneTest, LockMarksLastTheDayAndPastOnesAreDropped) {
    SkipTutorial();
    const std::string yesterday = HomeClock::Format("%m/%d/%Y", HomeClock::LocalDate(DaysFromNow(-1)));
    engine::PlayerPrefs::SetInt(yesterday + "local/1_1", 1);
    engine::PlayerPrefs::SetString(yesterday, "local/1_1");
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(yesterday + "local/1_1"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(yesterday)) << "the daily assignment stays";

    ImageView* view = GridTiles().front();
    const std::string key = ImageView::LockKey(view->imgData.url);
    engine::PlayerPrefs::DeleteKey(key);
    view->setLockStatus(0, false);
    view->setLockStatus(1, false);
    EXPECT_EQ(view->lockStatus, 0) << "kept for the day";
    EXPECT_TRUE(view->newIcon->gameObject()->activeSelf());
    EXPECT_FALSE(view->lockIcon->gameObject()->activeSelf());
    view->setLockStatus(-1, true);
    EXPECT_EQ(view->lockStatus, -1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 9), -1);
}

// The piece-count picker centres the chosen count at every choice, with both neighbours wholly in
// its frame and the frame inside the screen: no cell is ever cut by the screen's edge.
TEST_F(HomeSceneTest, ThePickerCentresEachCountWithItsNeighboursInItsFrame) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(30));
    const std::vector<ImageView*> tiles = GridTiles();
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(home->setPreviewImage(tiles.front()->imgData.url, AnySprite(), false));
    home->showPreView();
    Step(30);
    engine::ui::ScrollRect* picker = home->scrollView->gameObject()->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(picker, nullptr);
    const float screenWidth = static_cast<float>(engine::Screen::width);
    for (int count = 0; count < PieceSizes::kCount; ++count) {
        SCOPED_TRACE(count);
        home->setPiece(count);
        Step(30);
        const engine::Rect view = picker->viewport->worldRect();
        EXPECT_GE(view.x, 0.f);
        EXPECT_LE(view.x + view.width, screenWidth);
        engine::ui::RectTransform* cells = picker->content.Get();
        ASSERT_EQ(cells->childCount(), PieceSizes::kCount);
        const engine::Rect chosen = engine::ui::RectOf(cells->GetChild(count)->gameObject())->worldRect();
        EXPECT_NEAR(chosen.x + chosen.width / 2, screenWidth / 2, 1.f) << "the chosen count is off centre";
        for (const int next : {count - 1, count + 1}) {
            if (next < 0 || next >= PieceSizes::kCount) continue;
            const engine::Rect r = engine::ui::RectOf(cells->GetChild(next)->gameObject())->worldRect();
            EXPECT_GE(r.x, view.x) << "neighbour " << next;
            EXPECT_LE(r.x + r.width, view.x + view.width) << "neighbour " << next;
        }
    }
}

// The daily tab opens at its top: the picture of the day lies wholly below the top bar.
TEST_F(HomeSceneTest, TheDailyTabOpensWithTodaysCardBelowTheTopBar) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(30));
    home->lstToggle[1]->SetIsOn(true);
    Step(40);
    auto* daily = home->panel[1]->GetComponentInChildren<DailyPannel>(true);
    ASSERT_NE(daily, nullptr);
    // The pages hang under the top bar: their top edge is the bar's lower edge.
    const engine::Rect pages =
        engine::ui::RectOf(home->panel[1]->transform()->parent()->gameObject())->worldRect();
    const engine::Rect card = engine::ui::RectOf(daily->curDayView->gameObject())->worldRect();
    EXPECT_LE(card.y + card.height, pages.y + pages.height) << "today's card is under the top bar";
    EXPECT_GE(card.y, pages.y);
}

// While the warm-up shows its count, the pages end above the pill, so it covers none of their
// content; once it goes, the pages take the room back down to the tab bar.
TEST_F(HomeSceneTest, TheLoadingPillSitsInRoomThePagesLeaveIt) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome(2));
    engine::GameObject* pill = home->panelLoad.Get();
    ASSERT_TRUE(pill && pill->activeInHierarchy());
    auto* pagesRect = engine::ui::RectOf(home->panel[0]->transform()->parent()->gameObject());
    const engine::Rect pillAt = engine::ui::RectOf(pill)->worldRect();
    const float shownBottom = pagesRect->worldRect().y;
    EXPECT_GE(shownBottom, pillAt.y + pillAt.height) << "the pill covers the pages";
    ASSERT_TRUE(StepUntil([&] { return !pill->activeSelf(); }, 3000));
    Step(2);
    EXPECT_LT(pagesRect->worldRect().y, pillAt.y) << "the pages kept the pill's room after it went";
}
