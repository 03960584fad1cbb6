#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSimulator.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/classic/ClassicScene.h"
#include "game/classic/Jigsaw.h"
#include "game/classic/JigsawFile.h"
#include "game/classic/SplitImage.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageManage.h"
#include "game/scenes/classic/ClassicLayout.h"
#include "game/scenes/classic/ClassicSceneBuilder.h"
#include "support/HomeSceneFixture.h"
#include "support/ScreenWriter.h"

using engine::GameObject;
using engine::Vector3;
using States = Jigsaw::GameStates;

namespace {

// The classic cut mode as a player reaches it: from the home screen, through the scene manager.
class ClassicSceneTest : public testing_support::HomeSceneFixture {
protected:
    void SetUp() override {
        HomeSceneFixture::SetUp();
        ClassicSceneBuilder::Register();
        StartServices();
        SkipTutorial();
    }
    void TearDown() override {
        // The mode's scene goes (and saves) while the data folder is still there.
        MySceneManager::Get().Reset();
        for (GameObject* root : std::vector<GameObject*>(world.roots())) engine::Destroy(root);
        Step();
        HomeSceneFixture::TearDown();
    }

    // Lays the canvases out as a drawn frame would (the grids place their cells there).
    static void LayOut() {
        for (engine::ui::Canvas* c : engine::ui::Canvas::All())
            if (c->isRootCanvas() && c->isActiveAndEnabled()) c->ForceUpdateLayout();
    }
    // Until the mode's screen is open and takes input.
    void WaitForClassic() {
        ASSERT_TRUE(StepUntil([&] {
            return Classic() && Classic()->state == SceneState::Opened && Game() &&
                   Game()->mSplitImage->PieceCount() > 0;
        }));
        LayOut();
    }
    ClassicScene* Classic() const { return ClassicScene::instance.Get(); }
    Jigsaw* Game() const { return Classic() ? Classic()->jigsaw.Get() : nullptr; }
    bool HomeIsBack() const {
        return !Classic() && MySceneManager::Get().GetTopScene() &&
               MySceneManager::Get().GetTopScene()->GetComponent<SelectImageScene>();
    }
    // The play button pressed, until the pieces lie still and the game plays.
    void Shuffle() {
        Jigsaw* game = Game();
        ASSERT_NE(game, nullptr);
        Press(game->mPlayButton.Get());
        ASSERT_TRUE(StepUntil([&] { return game->state() == States::PLAYING; }));
        Step(100);
        LayOut();
    }
};

// The banner of the library opens the chooser, a picture opens the mode on a fresh cut; the back
// button saves the game on the way home, and the next opening resumes it where it was without a
// shuffle; the back key leaves the same way.
TEST_F(ClassicSceneTest, OpensFromHomeAndGoingBackSavesTheGame) {
    ASSERT_NO_FATAL_FAILURE(OpenHome());
    ASSERT_TRUE(StepUntil([&] { return home->state == SceneState::Opened; }));
    GameObject* banner = Page("ClassicRow");
    ASSERT_NE(banner, nullptr);
    auto* open = banner->GetComponentInChildren<engine::ui::Button>();
    ASSERT_NE(open, nullptr);
    open->onClick.Invoke();
    Step(2);
    GameObject* chooser = Page("ClassicChooser");
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->activeInHierarchy());
    LayOut();
    Press(Page("mosaic"));
    ASSERT_NO_FATAL_FAILURE(WaitForClassic());
    EXPECT_EQ(Game()->mImageFilename, "mosaic");
    EXPECT_EQ(Game()->state(), States::LOADING);
    EXPECT_EQ(Game()->mSplitImage->PieceCount(), 49);
    EXPECT_FALSE(Game()->mRegions.empty());

    ASSERT_NO_FATAL_FAILURE(Shuffle());
    GameObject* piece = Game()->mSplitImage->mTileObjects[3][4].Get();
    ASSERT_NE(piece, nullptr);
    piece->transform()->SetLocalPosition({-210.5f, 75.25f, 0});
    Step();
    Press(Classic()->btnBack.Get());
    // Saved at the press, before the scene goes.
    EXPECT_EQ(JigsawFile::SavedPictureName(), "mosaic");
    ASSERT_TRUE(StepUntil([&] { return HomeIsBack(); }));
    bool absent = true;
    std::string why;
    auto saved = JigsawFile::Read(absent, why);
    ASSERT_TRUE(saved.has_value()) << why;
    const SavedJigsawPiece& record = saved->pieces[3 * 7 + 4];
    EXPECT_EQ(record.name, "Tile_3_4");
    EXPECT_EQ(record.position.x, -210.5f);
    EXPECT_EQ(record.position.y, 75.25f);

    // The chooser marks the saved game's picture.
    Page("ClassicRow")->GetComponentInChildren<engine::ui::Button>()->onClick.Invoke();
    for (const char* name : {"mosaic", "harbour"}) {
        engine::Transform* mark = Page(name)->transform()->Find("InProgress");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->gameObject()->activeSelf(), std::string(name) == "mosaic") << name;
    }

    ASSERT_NE(ClassicScene::Open(""), nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForClassic());
    EXPECT_EQ(Game()->state(), States::PLAYING);
    EXPECT_EQ(Game()->mImageFilename, "mosaic");
    Step(30);
    const Vector3 p = Game()->mSplitImage->mTileObjects[3][4]->transform()->localPosition();
    EXPECT_EQ(p.x, -210.5f);
    EXPECT_EQ(p.y, 75.25f);

    engine::InputSimulator::KeyPress(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return HomeIsBack(); }));
}

// For every picture size the view has the portrait layout's shape, the table holds the pieces,
// and a shuffled piece lands inside the view and off the picture, wherever in a region it lands.
TEST(ClassicLayoutTest, ShuffledPiecesLandInViewAndOffThePicture) {
    struct Size {
        float w, h;
    };
    for (const Size picture : {Size{800, 600}, Size{600, 800}, Size{700, 700}, Size{1000, 600},
                               Size{500, 900}, Size{900, 900}, Size{300, 200}}) {
        SCOPED_TRACE(std::to_string(int(picture.w)) + " x " + std::to_string(int(picture.h)));
        const float bw = picture.w + 40, bh = picture.h + 40;
        const int pieces = int(picture.w / 100) * int(picture.h / 100);
        const ClassicLayout layout = ClassicLayout::For(bw, bh, pieces);
        const engine::Rect& view = layout.view;
        EXPECT_NEAR(view.height / view.width, 1920.f / 1080.f, 1e-3f);
        EXPECT_LE(view.xMin(), 0.f);
        EXPECT_GE(view.xMax(), bw);
        EXPECT_GE(view.yMax(), bh);
        float area = 0;
        for (const engine::Rect& t : layout.tables) area += t.width * t.height;
        EXPECT_GE(area, ClassicLayout::kAreaPerPiece * float(pieces));
        ASSERT_FALSE(layout.regions.empty());
        for (const engine::Rect& r : layout.regions) {
            // The piece's texture is 140 units square from its position.
            const engine::Rect lowest{r.xMin(), r.yMin(), 140, 140}, highest{r.xMax(), r.yMax(), 140, 140};
            for (const engine::Rect& piece : {lowest, highest}) {
                EXPECT_GE(piece.xMin(), view.xMin());
                EXPECT_LE(piece.xMax(), view.xMax());
                EXPECT_GE(piece.yMin(), view.yMin());
                EXPECT_LE(piece.yMax(), view.yMax());
            }
            const engine::Rect spread{r.xMin(), r.yMin(), r.width + 140, r.height + 140};
            EXPECT_FALSE(spread.Overlaps(layout.board));
        }
    }
}

// Quitting the application while playing saves the game.
TEST_F(ClassicSceneTest, QuittingWhilePlayingSavesTheGame) {
    ASSERT_NE(ClassicScene::Open("forest"), nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForClassic());
    ASSERT_NO_FATAL_FAILURE(Shuffle());
    EXPECT_FALSE(engine::FileSystem::Exists(JigsawFile::Path()));
    world.ApplicationQuit();
    EXPECT_EQ(JigsawFile::SavedPictureName(), "forest");
}

// JIGSAW_CLASSIC_SCREENS=<folder> draws the mode at 1080 x 1920 for a person to look at: the home
// banner and chooser, a fresh cut, the shuffle, a game half done and the solved picture.
// The top bar's title ends well short of the count beside it and fits at a size its best fit
// allows, for the longest picture name in both languages.
TEST_F(ClassicSceneTest, TheTitleKeepsClearOfTheCountInBothLanguages) {
    for (const auto language : {vantor::SystemLanguage::English, vantor::SystemLanguage::Vietnamese}) {
        SCOPED_TRACE(static_cast<int>(language));
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(language));
        ASSERT_NO_FATAL_FAILURE(OpenHome(1));
        ASSERT_NE(ClassicScene::Open("balloons"), nullptr);
        ASSERT_NO_FATAL_FAILURE(WaitForClassic());
        engine::ui::Text* title = Classic()->txtTitle.Get();
        ASSERT_NE(title, nullptr);
        ASSERT_FALSE(title->text.empty());
        engine::Transform* count = title->transform()->parent()->Find("InPlace");
        ASSERT_NE(count, nullptr);
        const engine::Rect box = engine::ui::RectOf(title)->worldRect();
        const engine::Rect pill = engine::ui::RectOf(count->gameObject())->worldRect();
        const float unit = box.height / engine::ui::RectOf(title)->rect().height;
        EXPECT_GE(pill.x - (box.x + box.width), 40 * unit) << title->text << " runs into the count";
        const float fitting = static_cast<float>(title->fontSize) * engine::ui::RectOf(title)->rect().width /
                              title->preferredWidth();
        EXPECT_GE(fitting, static_cast<float>(title->resizeTextMinSize)) << title->text;
        MySceneManager::Get().Reset();
        Step(2);
    }
    vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(vantor::SystemLanguage::English));
}

class ClassicScreensTest : public ClassicSceneTest {
protected:
    testing_support::ScreenWriter screens;

    void SetUp() override {
        if (!screens.Open("JIGSAW_CLASSIC_SCREENS"))
            GTEST_SKIP() << "set JIGSAW_CLASSIC_SCREENS to a folder to draw the classic mode";
        ClassicSceneTest::SetUp();
        ASSERT_TRUE(screens.Attach(world));
    }
    void TearDown() override {
        if (!screens.enabled()) return;
        screens.Detach(world);
        ClassicSceneTest::TearDown();
    }
    void Shot(const std::string& name, int frames = 30) {
        EXPECT_TRUE(screens.Shot(name, frames, [this] { Step(); })) << name;
    }
};

TEST_F(ClassicScreensTest, DrawsTheMode) {
    for (const char* lang : {"en", "vi"}) {
        const std::string l = lang;
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(
            l == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));
        ASSERT_NO_FATAL_FAILURE(OpenHome(1));
        home->listScroll[0]->SetNormalizedPosition({0, 0.55f});
        Shot(l + "_home_banner", 60);
        Page("ClassicRow")->GetComponentInChildren<engine::ui::Button>()->onClick.Invoke();
        Shot(l + "_chooser");
    }
    engine::FileSystem::Delete(JigsawFile::Path());
    for (const char* picture : {"harbour", "forest", "balloons"}) {
        const std::string name = picture;
        ASSERT_NE(ClassicScene::Open(name), nullptr);
        Shot(name + "_1_start", 60);
        Press(Game()->mPlayButton.Get());
        Shot(name + "_2_shuffling", 20);
        ASSERT_TRUE(StepUntil([&] { return Game()->state() == States::PLAYING; }));
        Shot(name + "_3_shuffled", 100);
        SplitImage& split = *Game()->mSplitImage;
        for (int i = 0; i < split.mTilesX; ++i)
            for (int j = 0; j < split.mTilesY; ++j)
                if ((i + j) % 2 == 0 || j < split.mTilesY / 2)
                    split.mTileObjects[size_t(i)][size_t(j)]->transform()->SetLocalPosition(
                        SplitImage::CorrectPosition(i, j));
        Shot(name + "_4_midway");
        for (int i = 0; i < split.mTilesX; ++i)
            for (int j = 0; j < split.mTilesY; ++j)
                split.mTileObjects[size_t(i)][size_t(j)]->transform()->SetLocalPosition(
                    SplitImage::CorrectPosition(i, j));
        Shot(name + "_5_solved");
        engine::FileSystem::Delete(JigsawFile::Path());
    }
}

}  // namespace
