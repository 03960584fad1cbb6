/*
 * Tests the home screen's collection pages against a small made-up catalogue: the list of
 * collections, the panel that sells one, the player's own puzzles, the category and mystery
 * panels, and the saved-puzzle tile. The fixture builds a canvas and an inactive scene object. A
 * test then builds a panel on a page, steps frames so that slides and layout run, and reads the
 * resulting tiles back. Catalogue, player record, chosen picture and clock scale are process-wide,
 * so the fixture sets or resets most of them around each test. Records and catalogue changes have
 * to be in place before the panel that reads them is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ImageResources.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"
#include "game/home/ImageView.h"
#include "game/home/LastestGame.h"
#include "game/home/MyPuzzle.h"
#include "game/home/MysteryImage.h"
#include "game/home/SelectCategorie.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/home/UnlockCollection.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/CollectionPrefabs.h"
#include "support/WorldFixture.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Twenty main categories (types 101 to 120, one picture each, none of them in the packaged
// pictures), then whatever collections a test adds.
std::string MainCategories() {
    std::string out;
    // Every entry ends with its own semicolon, so a test's collections can be appended directly:
    // "...;120,Category 120;" + "8,Nebulae" stays well formed.
    for (int t = 101; t <= 120; ++t) out += std::to_string(t) + ",Category " + std::to_string(t) + ";";
    return out;
}

// Builds a catalogue whose rows hold a type and two comma-separated lists of picture names. A
// collection's size is the sum of both lists: type 7 has 1 + 2 = 3 pictures, type 23 has 3 + 9 =
// 12. The argument adds titles only, so a type named there without a row here, such as 9, is a
// collection with no pictures.
std::shared_ptr<Config> Catalog(const std::string& collections) {
    auto config = std::make_shared<Config>();
    for (int t = 101; t <= 120; ++t) config->images.push_back({std::to_string(t), "1", ""});
    // Collections: 7 is a banner type, 8 is not; 23 lists twelve names; 9 is a banner type with no
    // pictures at all; 40 has no cover (no name "1").
    config->images.push_back({"7", "1", "2,3"});
    config->images.push_back({"8", "1", "2"});
    config->images.push_back({"23", "1,2,3", "4,5,6,7,8,9,10,11,12"});
    config->images.push_back({"40", "", "2,3"});
    config->categorie = MainCategories() + collections;
    // Taken once all rows are in, because Picture() looks its names up in this list.
    config->lstImage = config->UnorderedPictures();
    return config;
}

// A tiny sprite that stands for a loaded picture. Tests put it on a tile whose picture has not
// arrived, since tiles without a sprite do not open the preview.
std::shared_ptr<engine::Sprite> Thumbnail() {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    return engine::Sprite::Create(texture, {0, 0, 4, 4});
}

// Collects the live tiles in child order, which tests rely on when they index the result. A null
// container gives an empty list. Objects already marked for destruction are skipped, so a list can
// be counted right after it is cleared, without stepping a frame first.
std::vector<ImageView*> Tiles(const ui::RectTransform* container) {
    std::vector<ImageView*> out;
    if (!container) return out;
    for (engine::Transform* t : container->children())
        if (!t->gameObject()->IsDestroying())
            if (auto* view = t->gameObject()->GetComponent<ImageView>()) out.push_back(view);
    return out;
}

// Gives the first tile with that file name, or null when there is none, so callers check the
// result before using it.
ImageView* TileOf(const ui::RectTransform* container, const std::string& fileName) {
    for (ImageView* view : Tiles(container))
        if (view->imgData.fileName == fileName) return view;
    return nullptr;
}

// Fires the listeners of the button on the same object directly, with no pointer involved, so it
// works on buttons that are switched off, hidden or off screen. A failed ASSERT here leaves only
// this helper; the calling test carries on.
void Click(engine::Component* onTile) {
    ASSERT_NE(onTile, nullptr);
    auto* button = onTile->gameObject()->GetComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
}

// Reads the object's own flag and not its parents', so a tile on a hidden page can still count as
// shown. Null counts as not shown.
bool Shown(const GameObject* go) {
    return go && go->activeSelf();
}
bool Shown(const engine::Component* c) {
    return c && Shown(c->gameObject());
}

// The home scene's pages and the scene component, without the rest of the home screen: the
// scene object stays inactive, so its own start-up does not run and the panels are tested alone.
class CollectionsTest : public testing_support::WorldTest {
protected:
    // The prefs are opened in this folder. TearDown closes them before the fixture's members are
    // destroyed.
    storage_test::TempFolder folder;
    storage_test::LogCapture log;
    ui::Canvas* canvas = nullptr;
    ui::RectTransform* pages = nullptr;
    SelectImageScene* scene = nullptr;
    GameObject* watchAds = nullptr;

    void SetUp() override {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::sdl::InstallSdlImageCodec();
        engine::RegisterImageResources();
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::PlayerPrefs::Open(folder.path());
        // Drops a record that an earlier test may have left in memory, so that the first Player()
        // call starts afresh.
        PlayerDataStore::Unload();
        // A fixed seed makes anything drawn at random the same on every run.
        engine::Random::InitState(11);
        ResetStatics();
        // The order here is the order in which the collection list shows its cards: 7, 8, 23, 9,
        // with 40 left out.
        CatalogLookups::configData = Catalog("7,Cathedral Windows;8,Nebulae;23,Flowers;9,Voyage;40,No Cover");

        canvas = UiKit::ScreenCanvas("Canvas");
        GameObject* pagesObj = ui::CreateUI("Pages", canvas->transform());
        pages = ui::RectOf(pagesObj);
        pages->Stretch(0, 200, 0, 190);
        GameObject* sceneObj = GameObject::Create("SelectImageScene");
        // Switched off before the component is added, so the component never sits on an active
        // object.
        sceneObj->SetActive(false);
        scene = sceneObj->AddComponent<SelectImageScene>();
        scene->allImage = Page("Library");
        scene->preview = Page("Preview");
        // Starts hidden, because the tests read this flag to tell whether a tap opened the
        // preview.
        scene->preview->gameObject()->SetActive(false);
        scene->sprPreview = UiKit::Image("Picture", scene->preview.Get(), nullptr);
        // The watch-a-video dialog rises from below: its box is the backdrop's last child.
        watchAds = ui::CreateUI("WatchAdsPanel", canvas->transform());
        ui::CreateUI("Box", watchAds->transform());
        watchAds->SetActive(false);
        scene->watchAdsPanel = watchAds;
        world.renderPhase = LayOut;
    }

    // These settings outlive the fixture, so each is put back by hand. The player record is
    // dropped while the prefs are still open.
    void TearDown() override {
        CatalogLookups::configData.reset();
        PlayerDataStore::Unload();
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataPath("");
        ResetStatics();
    }

    // Runs before and after each test, as tests change these values: showing the saved-puzzle tile
    // sets isShowLasted, and one test stops the clock with a scale of 0, which would otherwise
    // carry over to the next.
    static void ResetStatics() {
        ResourceManager::curTileSizeIndex = 0;
        LastestGame::isShowLasted = false;
        engine::Time::timeScale = 1;
    }

    // Creates a new page on every call and does not look up an existing one, so two calls with the
    // same name give two separate pages.
    ui::RectTransform* Page(const std::string& name) {
        GameObject* go = ui::CreateUI(name, pages);
        ui::RectOf(go)->Stretch();
        return ui::RectOf(go);
    }

    // Frames as the game runs them: the canvases are laid out where the frame draws (tiles load
    // once they are on screen).
    void Frames(int n = 1, float dt = 1.f / 60.f) { Step(n, dt); }
    static void LayOut() {
        // Works on a copy of the list, so a layout that adds or removes canvases cannot upset the
        // loop.
        const std::vector<ui::Canvas*> canvases = ui::Canvas::All();
        for (ui::Canvas* c : canvases)
            if (c->isRootCanvas() && c->isActiveAndEnabled()) c->ForceUpdateLayout();
    }
    // Rounds down and adds one frame, so at least the time asked for goes by: 0.5 s becomes 31
    // frames and 7 s becomes 421.
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }

    static PlayerData& Player() { return PlayerDataStore::Get(); }

    // Makes a saved game with the given number of pieces in place. Progress follows from that
    // number: 30 entries at size 2 are 30 of 100, and 36 at size 0 are a finished puzzle. The
    // piece names are merely distinct; the first index runs on past the side of the board.
    static LevelData Record(const ImageData& picture, int sizeIndex, int inPlace) {
        LevelData level;
        level.url = picture.url;
        level.size = sizeIndex;
        // Holds the pieces along one side and not the whole count: sides of 6, 8 and 10 give 36,
        // 64 and 100 pieces for sizes 0, 1 and 2.
        level.totalPiece = LevelData::PiecesPerSide(sizeIndex);
        for (int i = 0; i < inPlace; ++i)
            level.tiledInPlace.push_back("TileGameObj_" + std::to_string(i) + "_0");
        level.imgData = picture;
        return level;
    }

    // An unknown name fails the test but does not stop it; the caller goes on with an empty
    // ImageData.
    static ImageData Picture(const std::string& fileName) {
        for (const ImageData& p : CatalogLookups::configData->lstImage)
            if (p.fileName == fileName) return p;
        ADD_FAILURE() << "no picture " << fileName;
        return {};
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The collection list

TEST_F(CollectionsTest, TwentyCategoryEntriesMakeNoCollection) {
    // Replaces the fixture's catalogue before the list is built. Only the twenty main categories
    // remain, and collections are the entries that come after them.
    CatalogLookups::configData = Catalog("");
    SelectCollection* list = CollectionPrefabs::BuildCollectionList(Page("Collections"), scene, nullptr);
    list->show();
    Frames();
    EXPECT_TRUE(Shown(list));
    EXPECT_TRUE(Tiles(list->viewContainer.Get()).empty());
}

// Types 7 and 9 show a banner at its own size, while 8 and 23 fall back on their picture named
// "1". The count in the caption covers both name lists of the row, hence 12 for type 23 and 0 for
// type 9, which has no row.
TEST_F(CollectionsTest, EachCollectionShowsItsBannerOrCoverWithCountAndTitle) {
    SelectCollection* list = CollectionPrefabs::BuildCollectionList(Page("Collections"), scene, nullptr);
    list->show();
    list->show();  // built once: a second showing adds nothing
    Frames();

    struct Expected {
        const char* fileName;
        const char* url;
        bool nativeSize;
        const char* caption;
    };
    // 40 has no cover and no banner: no tile. 9 has no pictures, but its banner needs none.
    const Expected expected[] = {
        {"7_banner", "local/7_banner", true, "     3\nCathedral Windows"},
        {"8_1", "local/8_1", false, "     2\nNebulae"},
        {"23_1", "local/23_1", false, "     12\nFlowers"},
        {"9_banner", "local/9_banner", true, "     0\nVoyage"},
    };
    const std::vector<ImageView*> tiles = Tiles(list->viewContainer.Get());
    // Has to stop the test on a mismatch, because the loop below indexes the expected array by
    // tile number.
    ASSERT_EQ(tiles.size(), std::size(expected));
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(expected[i].fileName);
        EXPECT_EQ(tiles[i]->imgData.fileName, expected[i].fileName);
        EXPECT_EQ(tiles[i]->imgData.url, expected[i].url);
        EXPECT_EQ(tiles[i]->nativeSize, expected[i].nativeSize);
        ASSERT_TRUE(tiles[i]->txtMess);
        EXPECT_EQ(tiles[i]->txtMess->text, expected[i].caption);
        // Nothing is unlocked yet: every card carries its closed look.
        ASSERT_TRUE(tiles[i]->lockIcon);
        EXPECT_TRUE(Shown(tiles[i]->lockIcon.Get()));
    }
}

TEST_F(CollectionsTest, BannerIsDrawnAtItsOwnSizeAndCoverFillsTheCardUndistorted) {
    SelectCollection* list = CollectionPrefabs::BuildCollectionList(Page("Collections"), scene, nullptr);
    list->show();
    ImageView* banner = TileOf(list->viewContainer.Get(), "7_banner");
    ImageView* cover = TileOf(list->viewContainer.Get(), "8_1");
    ASSERT_TRUE(banner && cover);
    // Loading takes a varying number of frames, so this waits for both pictures but gives up after
    // 30; the asserts below then say which one is missing.
    for (int i = 0; i < 30 && !(banner->isDownloaded && cover->isDownloaded); ++i) Frames();
    // One more frame lets the layout run with both sprites in place before any size is read.
    Frames();
    ASSERT_TRUE(banner->img && banner->img->sprite) << "the packaged banner 7_banner did not load";
    ASSERT_TRUE(cover->img && cover->img->sprite) << "the packaged cover 8_1 did not load";

    // The banner: one reference unit per pixel of the packaged picture.
    const engine::Rect bannerPixels = banner->img->sprite->rect();
    EXPECT_EQ(ui::RectOf(banner->img.Get())->rect().size(),
              (engine::Vector2{bannerPixels.width, bannerPixels.height}));
    // The square cover: as wide as the card's frame and as tall as it is wide, cropped by the frame.
    const auto* frameRect = dynamic_cast<const ui::RectTransform*>(cover->img->transform()->parent());
    ASSERT_NE(frameRect, nullptr);
    const engine::Rect frame = frameRect->rect();
    const engine::Vector2 coverSize = ui::RectOf(cover->img.Get())->rect().size();
    EXPECT_FLOAT_EQ(coverSize.x, frame.width);
    EXPECT_FLOAT_EQ(coverSize.y, frame.width);
    // The frame must be wider than it is tall; only then does a square cover as wide as the frame
    // stick out and get cropped.
    EXPECT_GT(frame.width, frame.height);
}

// ---------------------------------------------------------------------------------------------
// Buying a collection

class UnlockTest : public CollectionsTest {
protected:
    UnlockCollection* panel = nullptr;
    SelectCollection* list = nullptr;
    ImageView* listTile = nullptr;
    int walletEvents = 0;

    // Reaches the panel as a player does, by opening the list and tapping the card of type 8, so
    // every test here starts with that collection's panel open and still locked. The half-second
    // waits outlast the slides.
    void SetUp() override {
        CollectionsTest::SetUp();
        panel = CollectionPrefabs::BuildCollectionPanel(Page("Collection"), scene);
        list = CollectionPrefabs::BuildCollectionList(Page("Collections"), scene, panel);
        scene->showPanel(ui::RectOf(list), scene->allImage.Get(), 1);
        list->show();
        Seconds(0.5f);
        listTile = TileOf(list->viewContainer.Get(), "8_1");
        ASSERT_NE(listTile, nullptr);
        Click(listTile);
        Seconds(0.5f);
        // Added last, so the count covers only what the test itself does to the wallet.
        PlayerData::walletChanged.AddListener(panel, [this] { ++walletEvents; });
    }

    std::vector<ImageView*> PanelTiles() const { return Tiles(panel->viewContainer.Get()); }

    // Checks the three signs that must change together: the tiles' buttons, their lock icons and
    // the unlock button. Type 8 has exactly two pictures, so a tile left over from a rebuild would
    // also fail here.
    void ExpectTilesUsable(bool usable) {
        const std::vector<ImageView*> tiles = PanelTiles();
        ASSERT_EQ(tiles.size(), 2u);
        for (ImageView* tile : tiles) {
            SCOPED_TRACE(tile->imgData.fileName);
            EXPECT_EQ(tile->GetComponent<ui::Button>()->interactable, usable);
            EXPECT_EQ(Shown(tile->lockIcon.Get()), !usable);
        }
        EXPECT_EQ(Shown(panel->btnUnlock.Get()), !usable);
    }
};

// SetUp has already tapped the card, so this only looks at what opening the panel produced.
TEST_F(UnlockTest, OpensClosedWithTheCollectionsPictures) {
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(list));
    EXPECT_EQ(panel->type, "8");
    EXPECT_EQ(panel->txtItemType->text, "Nebulae");
    ASSERT_TRUE(panel->mainImg);
    EXPECT_EQ(panel->mainImg->imgData.fileName, "8_1");
    ExpectTilesUsable(false);
}

TEST_F(UnlockTest, ShortOfCoinsOffersTheVideoAndChangesNothing) {
    // One coin below the price of 400, the closest balance that must still be refused.
    Player().coin = 399;
    Click(panel->btnUnlock.Get());
    Frames();
    EXPECT_TRUE(watchAds->activeSelf());
    EXPECT_EQ(Player().coin, 399);
    EXPECT_EQ(walletEvents, 0);
    EXPECT_TRUE(Player().CollectionUnlocked.empty());
    ExpectTilesUsable(false);
}

// 400 is exactly the price, so the balance ends at 0. No frame is stepped after the tap: the
// coins, the wallet event, the record and the tiles all have to change within the click itself.
TEST_F(UnlockTest, BuyingSpendsTheCoinsOpensTheTilesAtOnceAndTheListFollowsOnBack) {
    Player().coin = 400;
    Click(panel->btnUnlock.Get());
    EXPECT_FALSE(watchAds->activeSelf());
    EXPECT_EQ(Player().coin, 0);
    EXPECT_EQ(walletEvents, 1);
    EXPECT_EQ(Player().CollectionUnlocked, std::vector<std::string>{"8"});
    ExpectTilesUsable(true);

    // A second tap (the button was on its way out) must not charge again.
    Player().coin = 500;
    // Calls the handler itself, past the hidden button. The 500 coins would cover the price again,
    // so only the check for an owned collection can keep the balance unchanged.
    panel->onUnlockClicked();
    EXPECT_EQ(Player().coin, 500);
    EXPECT_EQ(Player().CollectionUnlocked.size(), 1u);

    // The tiles open the preview straight away.
    ImageView* tile = PanelTiles().front();
    tile->img->sprite = Thumbnail();
    Click(tile);
    EXPECT_EQ(ResourceManager::Get()->urlImage, tile->imgData.url);
    EXPECT_TRUE(scene->preview->gameObject()->activeSelf());

    // Back on the list, the card is no longer closed.
    EXPECT_TRUE(Shown(listTile->lockIcon.Get()));
    // Buying leaves the hidden list alone; its card is refreshed on the way back. It remains the
    // same tile object, so the pointer kept since SetUp is still good.
    Click(panel->btnBackPreview.Get());
    Seconds(0.5f);
    EXPECT_TRUE(Shown(list));
    EXPECT_FALSE(Shown(listTile->lockIcon.Get()));

    // And the purchase is part of the stored record.
    PlayerDataStore::Save();
    // Without the unload, Player() would answer from memory and the check would say nothing about
    // what was stored.
    PlayerDataStore::Unload();
    EXPECT_EQ(Player().CollectionUnlocked, std::vector<std::string>{"8"});
}

TEST_F(UnlockTest, LockedTilesDoNotOpenThePreview) {
    ImageView* tile = PanelTiles().front();
    // With a picture in place, the lock is the only thing left that can keep the preview closed.
    tile->img->sprite = Thumbnail();
    Click(tile);  // straight to the listener, past the button's switched-off state
    EXPECT_EQ(ResourceManager::Get()->urlImage, "");
    EXPECT_FALSE(scene->preview->gameObject()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// My puzzles

TEST_F(CollectionsTest, MyPuzzlesListsEachPictureOnceWhereItsFirstRecordPutsIt) {
    UnlockCollection* panel = CollectionPrefabs::BuildCollectionPanel(Page("Collection"), scene);
    MyPuzzle* mine = CollectionPrefabs::BuildMyPuzzle(Page("MyPuzzles"), scene, panel);
    PlayerData& player = Player();
    // 23_1: 30 % of 100 pieces, then completed at 36; 23_2 untouched; 23_3 completed; 8_2 at 64
    // pieces with 20 in place.
    player.levelData.push_back(Record(Picture("23_1"), 2, 30));
    player.levelData.push_back(Record(Picture("23_1"), 0, 36));
    player.levelData.push_back(Record(Picture("23_2"), 1, 0));
    player.levelData.push_back(Record(Picture("23_3"), 0, 36));
    player.levelData.push_back(Record(Picture("8_2"), 1, 20));
    player.unlockCollection("7");
    player.unlockCollection("8");

    // Switching the page on is what builds its three lists, so every record and purchase has to be
    // in before this.
    mine->gameObject()->SetActive(true);
    Frames();
    const std::vector<ImageView*> done = Tiles(mine->container[MyPuzzle::kCompleted].Get());
    const std::vector<ImageView*> going = Tiles(mine->container[MyPuzzle::kInProgress].Get());
    const std::vector<ImageView*> bought = Tiles(mine->container[MyPuzzle::kCollections].Get());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->imgData.fileName, "23_3");
    EXPECT_TRUE(Shown(done[0]->tickObj.Get()));
    EXPECT_FALSE(Shown(done[0]->progressObj.Get()));
    // 23_1 belongs here and not among the completed, because its first record, 30 of 100, decides;
    // the finished 36-piece record adds no second tile. 23_2 has no piece in place and appears in
    // neither list.
    ASSERT_EQ(going.size(), 2u);
    EXPECT_EQ(going[0]->imgData.fileName, "23_1");
    EXPECT_EQ(going[0]->txtProgress->text, "30%");
    EXPECT_EQ(going[1]->imgData.fileName, "8_2");
    EXPECT_EQ(going[1]->txtProgress->text, "31%");  // 20 of 64, truncated
    EXPECT_FALSE(Shown(going[0]->tickObj.Get()));
    // Bought collections are pictured as in the collection list: the banner for 7, the picture
    // named "1" for 8.
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0]->imgData.fileName, "7_banner");
    EXPECT_EQ(bought[1]->imgData.fileName, "8_1");
    for (const auto& empty : mine->lstEmpty) EXPECT_FALSE(Shown(empty.Get()));

    // Hidden, the lists go; shown again, they are made from the record again, once.
    mine->gameObject()->SetActive(false);
    // No frame has been stepped since the page was hidden, so tiles may still be waiting to be
    // destroyed; Tiles() leaves those out.
    for (const auto& c : mine->container) EXPECT_TRUE(Tiles(c.Get()).empty());
    mine->gameObject()->SetActive(true);
    EXPECT_EQ(Tiles(mine->container[MyPuzzle::kInProgress].Get()).size(), 2u);
}

TEST_F(CollectionsTest, MyPuzzlesShowsOneListAtATimeAndSaysWhenAListIsEmpty) {
    MyPuzzle* mine = CollectionPrefabs::BuildMyPuzzle(Page("MyPuzzles"), scene, nullptr);
    // 10 of 36 pieces is a game in progress, so the other two lists stay empty and must show their
    // notes.
    Player().levelData.push_back(Record(Picture("23_1"), 0, 10));
    mine->gameObject()->SetActive(true);
    Frames();
    EXPECT_TRUE(Shown(mine->lstEmpty[MyPuzzle::kCompleted].Get()));
    EXPECT_FALSE(Shown(mine->lstEmpty[MyPuzzle::kInProgress].Get()));
    EXPECT_TRUE(Shown(mine->lstEmpty[MyPuzzle::kCollections].Get()));

    EXPECT_TRUE(mine->lstScroll[0]->activeSelf());
    EXPECT_FALSE(mine->lstScroll[1]->activeSelf());
    // Only this toggle is touched; the first list has to go off as a consequence.
    mine->lstToggle[1]->SetIsOn(true);
    EXPECT_FALSE(mine->lstScroll[0]->activeSelf());
    EXPECT_TRUE(mine->lstScroll[1]->activeSelf());
    EXPECT_FALSE(mine->lstScroll[2]->activeSelf());
}

TEST_F(CollectionsTest, MyPuzzlesCollectionOpensThePanelAndBackReturnsToMyPuzzles) {
    UnlockCollection* panel = CollectionPrefabs::BuildCollectionPanel(Page("Collection"), scene);
    MyPuzzle* mine = CollectionPrefabs::BuildMyPuzzle(Page("MyPuzzles"), scene, panel);
    Player().unlockCollection("23");
    scene->showPanel(ui::RectOf(mine), scene->allImage.Get(), 1);
    Seconds(0.5f);
    const std::vector<ImageView*> bought = Tiles(mine->container[MyPuzzle::kCollections].Get());
    ASSERT_EQ(bought.size(), 1u);
    Click(bought[0]);
    Seconds(0.5f);
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(mine));
    EXPECT_EQ(Tiles(panel->viewContainer.Get()).size(), 12u);
    // The collection is owned already, so there is nothing left to sell.
    EXPECT_FALSE(Shown(panel->btnUnlock.Get()));

    // The same panel also serves the collection list, so back has to return to the page that
    // opened it, here the player's puzzles.
    Click(panel->btnBackPreview.Get());
    Seconds(0.5f);
    EXPECT_TRUE(Shown(mine));
    EXPECT_FALSE(Shown(panel));
    // The page was hidden and shown again, so its list was rebuilt; one tile shows that the old
    // ones were not kept beside the new.
    EXPECT_EQ(Tiles(mine->container[MyPuzzle::kCollections].Get()).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The category and mystery panels

TEST_F(CollectionsTest, CategoryShownFiveTimesKeepsOneListAndOneBackAction) {
    SelectCategorie* category = CollectionPrefabs::BuildCategoryPanel(Page("Category"), scene);
    // Each call has to replace the tiles of the one before: 12 must remain, not 5 x 12 = 60.
    for (int i = 0; i < 5; ++i) category->show("Flowers", CatalogLookups::getImageType("23"));
    scene->showPanel(ui::RectOf(category), scene->allImage.Get(), 1);
    Seconds(0.5f);
    EXPECT_EQ(category->txtItemType->text, "Flowers");
    EXPECT_EQ(Tiles(category->viewContainer.Get()).size(), 12u);
    ASSERT_FALSE(scene->allImage->gameObject()->activeSelf());

    // Counted just before the tap, so the difference holds only what the tap starts. A back
    // listener added on every show would start several slides instead of one.
    const int before = world.tweens().ActiveCount();
    Click(category->btnBackPreview.Get());
    // One slide: the list in, the panel out.
    EXPECT_EQ(world.tweens().ActiveCount() - before, 2);
    Seconds(0.5f);
    EXPECT_TRUE(scene->allImage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scene->allImage->anchoredPosition().x, 0);
    EXPECT_FALSE(Shown(category));
}

TEST_F(CollectionsTest, CategoryTileOpensThePreviewOnlyOnceItsPictureIsThere) {
    SelectCategorie* category = CollectionPrefabs::BuildCategoryPanel(Page("Category"), scene);
    category->show("Flowers", CatalogLookups::getImageType("23"));
    scene->showPanel(ui::RectOf(category), scene->allImage.Get(), 1);
    Seconds(0.5f);
    ImageView* tile = TileOf(category->viewContainer.Get(), "23_5");  // remote: never loads here
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->img->sprite);
    // With no picture loaded the tap must do nothing: the preview stays closed and the category
    // stays open.
    Click(tile);
    Seconds(0.5f);
    EXPECT_FALSE(scene->preview->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(category));

    auto sprite = Thumbnail();
    tile->img->sprite = sprite;
    Click(tile);
    Seconds(0.5f);
    EXPECT_TRUE(scene->preview->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(category));
    EXPECT_EQ(ResourceManager::Get()->urlImage, tile->imgData.url);
    EXPECT_FALSE(ResourceManager::Get()->isMystery);
    // Compares the pointers, so the preview has to show the very sprite the tile held, not a
    // reloaded one.
    EXPECT_EQ(scene->sprPreview->sprite, sprite);
}

TEST_F(CollectionsTest, MysteryTilesHideTheirPicturesUntilCompletedAndOpenInMysteryMode) {
    MysteryImage* mystery = CollectionPrefabs::BuildMysteryPanel(Page("Mystery"), scene);
    // Recorded before show() builds the tiles, so that 23_2 already counts as completed when its
    // look is chosen.
    Player().onLevelCompleted(Picture("23_2").url, 0);
    mystery->show("Mystery Puzzles", CatalogLookups::getImageType("23"));
    Frames();
    EXPECT_TRUE(Shown(mystery));
    EXPECT_EQ(mystery->txtItemType->text, "Mystery Puzzles");
    const std::vector<ImageView*> tiles = Tiles(mystery->viewContainer.Get());
    ASSERT_EQ(tiles.size(), 12u);
    for (ImageView* tile : tiles) {
        SCOPED_TRACE(tile->imgData.fileName);
        const bool completed = tile->imgData.fileName == "23_2";
        const auto& material = tile->img->material;
        // A tile without a material counts as not hidden, so the completed picture passes with no
        // material or with any shader other than the mystery one.
        EXPECT_EQ(material && material->shader() == engine::ShaderKind::Mystery, !completed);
        engine::Transform* mark = tile->transform()->Find(std::string("Frame/") + MysteryImage::kMarkName);
        // The mark has to exist on the completed tile too; there it is only switched off.
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->gameObject()->activeSelf(), !completed);
    }

    ImageView* tile = tiles.front();
    tile->img->sprite = Thumbnail();
    Click(tile);
    // Set by the tap itself, before any slide has run. The same tap in the category panel leaves
    // this flag false.
    EXPECT_TRUE(ResourceManager::Get()->isMystery);
    EXPECT_EQ(ResourceManager::Get()->urlImage, tile->imgData.url);
    Seconds(0.5f);
    EXPECT_TRUE(scene->preview->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(mystery));
}

// As in the home scene: the pages are built before their canvas has ever been laid out, so nothing
// below a hidden page has been placed against its real size when it is first shown.
class FirstShowTest : public CollectionsTest {
protected:
    ui::RectTransform* homePages = nullptr;

    // Adds a second canvas with its own pages and steps no frame, so it is still without a layout
    // when the test begins. The library page is replaced too, so that panels slide against a page
    // on the same canvas.
    void SetUp() override {
        CollectionsTest::SetUp();
        GameObject* home = GameObject::Create("Home");
        ui::Canvas* homeCanvas = UiKit::SceneCanvas(home->transform());
        GameObject* pagesObj = ui::CreateUI("Pages", homeCanvas->transform());
        homePages = ui::RectOf(pagesObj);
        homePages->Stretch(0, 200, 0, 190);
        scene->allImage = HomePage("Library");
    }
    ui::RectTransform* HomePage(const std::string& name) {
        GameObject* go = ui::CreateUI(name, homePages);
        ui::RectOf(go)->Stretch();
        return ui::RectOf(go);
    }
    static ui::ScrollRect* ListOf(const ui::RectTransform* container) {
        return container->gameObject()->GetComponentInParent<ui::ScrollRect>();
    }
    // Content no taller than its view could not scroll at all, and its resting place would prove
    // nothing, hence the first check. Zero velocity shows that the list is not still drifting past
    // the expected position.
    static void ExpectAtRest(const ui::ScrollRect* list, float y) {
        ASSERT_GT(list->content->rect().height, list->viewRect()->rect().height);
        EXPECT_FLOAT_EQ(list->content->anchoredPosition().y, y);
        EXPECT_FLOAT_EQ(list->velocity().y, 0);
    }
};

TEST_F(FirstShowTest, RebuiltListStartsAtItsTopAndStaysThere) {
    MysteryImage* mystery = CollectionPrefabs::BuildMysteryPanel(HomePage("Mystery"), scene);
    Frames(2);
    mystery->show("Mystery Puzzles", CatalogLookups::getImageType("23"));
    scene->showPanel(ui::RectOf(mystery), scene->allImage.Get(), 1);
    // Longer than the slide needs, so that a list creeping away from its top would be caught.
    Seconds(1.f);
    ExpectAtRest(ListOf(mystery->viewContainer.Get()), 0);
}

TEST_F(FirstShowTest, CollectionListStaysPutAndKeepsItsPlaceForTheWayBack) {
    UnlockCollection* panel = CollectionPrefabs::BuildCollectionPanel(HomePage("Collection"), scene);
    SelectCollection* list = CollectionPrefabs::BuildCollectionList(HomePage("Collections"), scene, panel);
    Frames(2);
    // Shown as a tab: the page comes on, then fills itself.
    list->gameObject()->SetActive(true);
    list->show();
    Seconds(1.f);
    ui::ScrollRect* scroll = ListOf(list->viewContainer.Get());
    ExpectAtRest(scroll, 0);

    // Scrolls the list by hand to a place other than its start, so that keeping the place differs
    // from a reset to 0.
    scroll->content->SetAnchoredPosition({0, 300});
    Frames();
    // The last card is type 9, a collection without pictures; it opens the panel all the same.
    Click(Tiles(list->viewContainer.Get()).back());
    Seconds(0.5f);
    ASSERT_FALSE(Shown(list));
    Click(panel->btnBackPreview.Get());
    Seconds(1.f);
    // The list must come back where it was left; a rebuild that started again at the top would
    // give 0.
    ExpectAtRest(scroll, 300);
}

// ---------------------------------------------------------------------------------------------
// The saved-puzzle tile

TEST_F(CollectionsTest, SavedPuzzleTileSlidesInAndLeavesEightUnscaledSecondsLater) {
    LastestGame* last = CollectionPrefabs::BuildLastestGame(scene->allImage.Get(), scene);
    EXPECT_FALSE(Shown(last));
    // The share is cut off and not rounded: 0.379 reads 37%, not 38%.
    last->showLastedGame(Picture("23_1"), 0.379f, 10);
    EXPECT_TRUE(LastestGame::isShowLasted);
    EXPECT_TRUE(Shown(last));
    EXPECT_EQ(last->txtPercent->text, "37%");
    EXPECT_EQ(last->imgView->imgData.fileName, "23_1");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ui::RectOf(last)->anchoredPosition().x, LastestGame::kShownX);

    // The game's clock may stand still; the tile's does not.
    engine::Time::timeScale = 0;
    // Counted from showing the tile, 31 + 421 = 452 frames are about 7.5 s, just short of the
    // eight. The 91 frames that follow bring it to about 9 s, which leaves time for the slide out.
    Seconds(7.f);
    EXPECT_TRUE(Shown(last));
    Seconds(1.5f);
    EXPECT_FALSE(Shown(last));
    EXPECT_FLOAT_EQ(ui::RectOf(last)->anchoredPosition().x, LastestGame::kHiddenX);
}

TEST_F(CollectionsTest, SavedPuzzleTileOpensThePreviewAndGoes) {
    LastestGame* last = CollectionPrefabs::BuildLastestGame(scene->allImage.Get(), scene);
    last->showLastedGame(Picture("23_1"), 0.5f, 12);
    Seconds(0.5f);
    // As on the other pages, the tile's picture has to be there before a tap opens the preview.
    last->imgView->img->sprite = Thumbnail();
    Click(last);
    EXPECT_EQ(ResourceManager::Get()->urlImage, Picture("23_1").url);
    Seconds(0.5f);
    EXPECT_TRUE(scene->preview->gameObject()->activeSelf());
    // Only about one second has passed since the tile was shown, so it was the tap that sent it
    // away and not its eight-second limit.
    EXPECT_FALSE(Shown(last));
}
