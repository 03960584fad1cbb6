#include <gtest/gtest.h>

#include <map>

#include "engine/render/ScreenViewport.h"
#include "game/scenes/skin/WindowSides.h"
#include "support/PlaySceneFixture.h"

using namespace engine;

namespace {

// The play screen in a window the player resizes: the screens keep their portrait column, so a
// resize changes only how many pixels the column has.
class WindowShapeTest : public testing_support::PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        ScreenViewport::maxAspect = WindowSides::kAspect;
        ScreenViewport::SetDrawable(540, 960);
    }
    void TearDown() override {
        ScreenViewport::Reset();
        ScreenViewport::SetDrawable(540, 960);
        PlaySceneFixture::TearDown();
    }
};

TEST_F(WindowShapeTest, ResizingWhilePlayingKeepsTheBoardThePiecesAndTheView) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    ASSERT_EQ(game->Pieces().size(), 36u);
    // Two pieces out on the board away from their places, the rest in the tray.
    TileMovement* loose = Piece(0, 0);
    TileMovement* other = Piece(5, 5);
    ASSERT_TRUE(loose && other);
    DropOnBoard(loose, other->GetCorrectPosition());
    DropOnBoard(other, Piece(0, 0)->GetCorrectPosition() + Vector3{TileSize() * 2, TileSize() * 2, 0});
    Step(3);
    ASSERT_EQ(InPlace(), 0);

    std::map<TileMovement*, Vector3> where;
    for (TileMovement* tm : game->Pieces()) where[tm] = tm->transform()->position();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 camAt = cam->transform()->position();
    const float camSize = cam->orthographicSize;
    const Vector3 cornerBefore = BoardOf({0, 0});
    const Vector3 topBefore =
        BoardOf({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});

    struct Size {
        int w, h;
    };
    for (Size s : {Size{1920, 1080}, Size{1280, 800}, Size{800, 800}, Size{540, 960}, Size{1920, 1080}}) {
        ScreenViewport::SetDrawable(s.w, s.h);
        Step(3);
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        ASSERT_EQ(game->Pieces().size(), where.size()) << "the board was not rebuilt";
        for (TileMovement* tm : game->Pieces()) {
            ASSERT_TRUE(where.count(tm)) << "a new piece: the board was rebuilt";
            EXPECT_EQ(tm->transform()->position(), where[tm]) << tm->gameObject()->name;
        }
        EXPECT_EQ(cam->transform()->position(), camAt);
        EXPECT_EQ(cam->orthographicSize, camSize);
        // The same part of the board fills the screen, whatever its pixel count.
        const Vector3 corner = BoardOf({0, 0});
        const Vector3 top = BoardOf({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
        const float slack = TileSize() * 0.02f;
        EXPECT_NEAR(corner.x, cornerBefore.x, slack);
        EXPECT_NEAR(corner.y, cornerBefore.y, slack);
        EXPECT_NEAR(top.x, topBefore.x, slack);
        EXPECT_NEAR(top.y, topBefore.y, slack);
    }

    // The pointer still picks a piece up where it is drawn and moves it by as much.
    const Vector3 from = loose->transform()->position();
    const Vector3 by{TileSize() * 0.5f, -TileSize() * 0.5f, 0};
    ASSERT_NO_FATAL_FAILURE(DragPieceBy(loose, by));
    const Vector3 to = loose->transform()->position();
    EXPECT_NEAR(to.x - from.x, by.x, TileSize() * 0.05f);
    EXPECT_NEAR(to.y - from.y, by.y, TileSize() * 0.05f);
}

}  // namespace
