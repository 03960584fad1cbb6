/*
 * Takes player photos from a file on disk through the library, the home panel, a full game and the
 * saved progress. The files are generated into the fixture's temporary folder and imported either
 * directly or through the application's drop event. The library is a shared object that outlives a
 * single call, so the fixture drops it before and after a test, and ImportTwo drops it midway to
 * make the next use read the folder again. The last test draws screenshots and is skipped unless
 * an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Application.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"
#include "game/home/ImageView.h"
#include "game/home/MyPhotosPanel.h"
#include "game/home/PhotoDrop.h"
#include "game/home/PictureSource.h"
#include "game/play/SelfPlay.h"
#include "game/resources/BoardPicture.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/PhotoLibrary.h"
#include "game/shell/SimpleAlertPopup.h"
#include "support/HomeSceneFixture.h"
#include "support/ScreenWriter.h"

namespace {

using engine::FileSystem;

// A picture file outside the game, as a player would drop it: a warm gradient, so screenshots
// show something a person can tell apart.
std::string WritePicture(const std::string& path, int w, int h, int tint) {
    // Four bytes a pixel, row after row, so pixel (x, y) starts at (y * w + x) * 4. In a picture
    // 640 wide, pixel (1, 1) starts at byte 2564.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Multiplying before dividing keeps the integer ramp. With w = 640 the last column
            // gives 255 * 639 / 640 = 254, while x / w on its own would be 0 everywhere.
            p[0] = static_cast<std::uint8_t>(255 * x / w);
            p[1] = static_cast<std::uint8_t>(tint);
            p[2] = static_cast<std::uint8_t>(255 * y / h);
            p[3] = 255;
        }
    const auto png = engine::ImageCodec::EncodePNG(w, h, rgba);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. A
    // failed write is reported here and the path is still returned.
    EXPECT_TRUE(FileSystem::WriteAtomic(path, std::span<const std::uint8_t>(png)));
    return path;
}

class MyPhotosTest : public testing_support::HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        // Comes before any test touches the library, so no photo list from an earlier test is
        // carried into this test's folder.
        PhotoLibrary::ForgetShared();
        StartServices();
    }
    void TearDown() override {
        PhotoLibrary::ForgetShared();
        HomeSceneFixture::TearDown();
    }

    // Two photos in the library, then a restart of the library as a new run would read it.
    void ImportTwo() {
        PhotoLibrary& library = PhotoLibrary::Shared();
        // The import order fixes the ids the tests rely on: the harbour becomes photo_1 and the
        // garden photo_2. A failed ASSERT leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(library.ImportFile(WritePicture(folder / "Harbour at dusk.png", 640, 480, 90)).ok());
        ASSERT_TRUE(library.ImportFile(WritePicture(folder / "garden.png", 400, 600, 200)).ok());
        PhotoLibrary::ForgetShared();
    }
    // Returns null when the home has no panel, so callers assert on the result. It needs OpenHome
    // to have run, and it steps 30 frames after opening before handing the panel over.
    MyPhotosPanel* OpenPanel() {
        MyPhotosPanel* panel = MyPhotosPanel::current.Get();
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        panel->Open();
        Step(30);
        return panel;
    }
    // Tiles marked for destruction can still sit among the container's children, so they are left
    // out. Otherwise a count taken soon after a delete could include the dead tile.
    static std::vector<ImageView*> Tiles(MyPhotosPanel* panel) {
        std::vector<ImageView*> out;
        for (engine::Transform* t : panel->container->children())
            if (!t->gameObject()->IsDestroying())
                if (auto* v = t->gameObject()->GetComponent<ImageView>()) out.push_back(v);
        return out;
    }
    // Keeps the last match in the manager's scene order, and gives null when no alert is up.
    static SimpleAlertPopup* TopAlert() {
        SimpleAlertPopup* found = nullptr;
        for (BaseScene* s : MySceneManager::Get().GetScenes())
            if (auto* a = dynamic_cast<SimpleAlertPopup*>(s)) found = a;
        return found;
    }
    static std::string Text(const char* key) { return vantor::LanguageManage::Get().getText(key); }
};

// Covers a reopened library: names come from the imported file names without their extension, and
// a delete has to go through the confirming popup.
TEST_F(MyPhotosTest, ThePanelListsThePhotosAfterARestartAndDeletesOneWhenConfirmed) {
    ASSERT_NO_FATAL_FAILURE(ImportTwo());
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome());
    MyPhotosPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<ImageView*> tiles = Tiles(panel);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->imgData.url, "photos/photo_1");
    EXPECT_EQ(TextOf(tiles[0]->txtMess), "Harbour at dusk");
    EXPECT_FALSE(panel->empty->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return tiles[1]->isDownloaded; }, 60))
        << "the photo's picture is read from disk";
    // The imported file was 400 pixels wide, so a width of 1200 shows the tile holds a fitted
    // picture and not the file's raw pixels.
    EXPECT_EQ(tiles[1]->img->sprite->texture()->width(), 1200);

    // A progress on the second one, which the delete must take with it.
    PlayerData& record = ResourceManager::Get()->playerData();
    // A copy, because the tile that owns this data is destroyed by the delete and the record is
    // looked up again afterwards.
    const ImageData second = tiles[1]->imgData;
    // The last argument asks getLevel to create a missing record, so the result can be used
    // directly. With false, as after the delete, a missing record gives null.
    record.getLevel(second, second.url, 0, true)->tiledInPlace = {"TileGameObj_1_1"};

    // "No" keeps it; "yes" removes it, its file and its progress.
    panel->AskDelete("photo_2");
    Step(20);
    SimpleAlertPopup* ask = TopAlert();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->txtTitle->text, Text("Photo_Delete_Title"));
    // The Ref turns false once the popup is destroyed, which a raw pointer could not tell. Waiting
    // for it keeps TopAlert from finding the old popup on the next request.
    engine::Ref<SimpleAlertPopup> asked = ask;
    ask->onCancelClick();
    ASSERT_TRUE(StepUntil([&] { return !asked; }, 120));
    EXPECT_EQ(Tiles(panel).size(), 2u);
    panel->AskDelete("photo_2");
    Step(20);
    asked = TopAlert();
    ASSERT_TRUE(asked);
    asked->onOkClick();
    ASSERT_TRUE(StepUntil([&] { return !asked; }, 120));
    Step(2);
    tiles = Tiles(panel);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->imgData.url, "photos/photo_1");
    EXPECT_EQ(record.getLevel(second, second.url, 0, false), nullptr);
    EXPECT_FALSE(FileSystem::Exists(PhotoLibrary::Shared().PathOf("photo_2")));
}

// Drives the same event the application raises for a dropped file, first with a bad file and then
// with a good one, while the panel stays open.
TEST_F(MyPhotosTest, ADroppedFileIsImportedOrRefusedWithAMessageOnScreen) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome());
    MyPhotosPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->empty->activeSelf());

    // The name ends in .png but the content is text, so a refusal has to come from reading the
    // data, not from the extension.
    const std::string text = folder / "notes.png";
    storage_test::WriteFile(text, "not a picture");
    engine::Application::fileDropped.Invoke(text);
    Step(20);
    SimpleAlertPopup* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->txtTitle->text, Text("Photo_Refused_Title"));
    EXPECT_EQ(alert->txtContent->text, Text("Photo_NotAPicture"));
    // The comparison above would also pass if the lookup handed back the key itself for a missing
    // text, so this rules that out.
    EXPECT_NE(alert->txtContent->text, "Photo_NotAPicture") << "the key has a text";
    EXPECT_TRUE(PhotoLibrary::Shared().photos().empty());
    // A refused file must leave no trace on disk, not even an empty photos folder.
    EXPECT_FALSE(FileSystem::Exists(folder / PhotoLibrary::kFolderName));
    engine::Ref<SimpleAlertPopup> shown = alert;
    alert->onOkClick();
    ASSERT_TRUE(StepUntil([&] { return !shown; }, 120));

    engine::Application::fileDropped.Invoke(WritePicture(folder / "snow.png", 500, 500, 40));
    Step(20);
    ASSERT_NE(TopAlert(), nullptr);
    EXPECT_EQ(TopAlert()->txtContent->text, Text("Photo_Imported"));
    EXPECT_EQ(Tiles(panel).size(), 1u) << "the open panel follows the import";
    EXPECT_FALSE(panel->empty->activeSelf());
}

TEST_F(MyPhotosTest, AnImportedPhotoPlaysToCompletionAndItsCompletionIsRecorded) {
    PhotoLibrary& library = PhotoLibrary::Shared();
    const auto imported = library.ImportFile(WritePicture(folder / "dog.png", 500, 400, 120));
    ASSERT_TRUE(imported.ok());
    // What the preview hands the board: the photo's picture under its address.
    ResourceManager* rm = ResourceManager::Get();
    rm->curImage = BoardPicture::Fit(library.LoadSprite(imported.id));
    ASSERT_NE(rm->curImage, nullptr);
    rm->urlImage = PhotoLibrary::UrlOf(imported.id);
    rm->isMystery = false;
    // Index 0 is the 36-piece board. The same 0 is passed to getLevel below to find this board's
    // record.
    ResourceManager::curTileSizeIndex = 0;
    JigsawGameData::Instance()->mFilename = imported.id;
    ASSERT_NE(MySceneManager::Get().Navigation<GameplayController>(PlayScene::kPath), nullptr);
    ASSERT_NO_FATAL_FAILURE(Bind());
    scene->gameObject()->AddComponent<SelfPlay>()->scene = scene;
    // At most 60 + 36 * 20 = 780 frames: 60 to start and 20 for each piece. The loop ends early on
    // completion, and the assertion after it reports how far a stuck game got.
    for (int frame = 0; frame < 60 + 36 * 20 && State() != JigsawGameStates::COMPLETED; ++frame) Step();
    ASSERT_EQ(State(), JigsawGameStates::COMPLETED) << InPlace() << " pieces in place";

    const std::string url = rm->urlImage;
    // Save has to come before Unload, and Unload before Get. Without the unload, Get could answer
    // from memory and the test would prove nothing about the saved data.
    PlayerDataStore::Save();
    PlayerDataStore::Unload();
    PlayerData& reloaded = PlayerDataStore::Get();
    EXPECT_TRUE(reloaded.isImageCompleted(url));
    const LevelData* level = reloaded.getLevel(ImageData(), url, 0, false);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tiledInPlace.size(), 36u);
    // The record names the photo, so the home lists find its picture again.
    EXPECT_TRUE(PhotoLibrary::IsPhoto(level->imgData));
    EXPECT_EQ(level->imgData.fileName, imported.id);
    // The saved-puzzle card and the my-puzzles lists load a tile's picture from that record.
    EXPECT_TRUE(PictureSource::IsPackaged(level->imgData));
    EXPECT_NE(PictureSource::LoadPackagedPicture(level->imgData, true), nullptr);
}

// JIGSAW_HOME_SCREENS=<folder> draws the photos panel with two photos, in both languages.
class MyPhotosScreensTest : public MyPhotosTest {
protected:
    testing_support::ScreenWriter screens;

    void SetUp() override {
        // The skip returns before the base SetUp has run, so nothing of the scene exists when
        // TearDown is called.
        if (!screens.Open("JIGSAW_HOME_SCREENS"))
            GTEST_SKIP() << "set JIGSAW_HOME_SCREENS to a folder to draw the photos panel";
        MyPhotosTest::SetUp();
        ASSERT_TRUE(screens.Attach(world));
    }
    void TearDown() override {
        // Google Test calls TearDown even after a skip. Leaving here avoids tearing down a fixture
        // that was never set up.
        if (!screens.enabled()) return;
        screens.Detach(world);
        MyPhotosTest::TearDown();
    }
};

TEST_F(MyPhotosScreensTest, DrawsThePanelWithTwoPhotos) {
    ASSERT_NO_FATAL_FAILURE(ImportTwo());
    SkipTutorial();
    for (const char* lang : {"en", "vi"}) {
        const std::string l = lang;
        // The language is chosen before the home opens, so its texts are made in that language.
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(
            l == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));
        ASSERT_NO_FATAL_FAILURE(OpenHome(40));
        // The banners at the middle of the screen.
        engine::ui::RectTransform* content = home->listScroll[0]->content.Get();
        engine::Transform* row = content->Find("PhotosRow");
        ASSERT_NE(row, nullptr);
        home->listScroll[0]->StopMovement();
        // Moves the content so the row ends up 800 units below the content's zero position: a row
        // at y = -2000 gives 2000 - 800 = 1200. Movement is stopped first so that leftover
        // scrolling does not shift the shot.
        content->SetAnchoredPosition({content->anchoredPosition().x,
                                      -engine::ui::RectOf(row->gameObject())->anchoredPosition().y - 800});
        EXPECT_TRUE(screens.Shot(l + "_photos_banner", 20, [this] { Step(); }));
        home->listScroll[0]->SetNormalizedPosition({0, 1});
        ASSERT_NE(MyPhotosPanel::current.Get(), nullptr);
        MyPhotosPanel::current->Open();
        EXPECT_TRUE(screens.Shot(l + "_photos", 60, [this] { Step(); }));
        // The question is drawn but never answered, so photo_1 is still there for the second
        // language.
        MyPhotosPanel::current->AskDelete("photo_1");
        EXPECT_TRUE(screens.Shot(l + "_photos_delete", 40, [this] { Step(); }));
    }
}

}  // namespace
