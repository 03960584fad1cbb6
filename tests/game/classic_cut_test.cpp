#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageResources.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/Jigsaw.h"
#include "game/classic/SplitImage.h"
#include "game/classic/SplitTile.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Vector3;
using Dir = SplitImage::Direction;

namespace {

// The classic cut of the packaged 800 x 600 picture, in a world of its own with a camera over it.
class ClassicCutTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    storage_test::LogCapture log;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        engine::Random::InitState(11);
        engine::sdl::InstallSdlImageCodec();
        engine::RegisterImageResources();
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Paths::SetPersistentDataPath(folder.path());
        // A small picture painted here (3 x 2 pieces), for games that end in a save.
        engine::Resources::RegisterVirtual<engine::Texture2D>("Images/Jigsaw/testcard", [] {
            auto tex = std::make_shared<engine::Texture2D>(300, 200);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    tex->SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
            tex->Apply();
            return tex;
        });
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 700;
        cam->transform()->SetPosition({420, 100, -10});
    }
    void TearDown() override {
        // The games go (and save) while their folder is still there.
        for (GameObject* root : std::vector<GameObject*>(world.roots())) engine::Destroy(root);
        Step();
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        engine::Paths::SetDataPath("");
        engine::Paths::SetPersistentDataPath("");
    }

    Jigsaw* MakeGame(const std::string& picture) {
        GameObject* root = GameObject::Create("Classic");
        GameObject* tiles = GameObject::Create("Tiles", root->transform());
        auto* seeThrough =
            GameObject::Create("SeeThrough", root->transform())->AddComponent<engine::SpriteRenderer>();
        auto* game = GameObject::Create("Jigsaw", root->transform())->AddComponent<Jigsaw>();
        game->mImageFilename = picture;
        game->TilesParent = tiles->transform();
        game->mSpriteRenderer = seeThrough;
        game->mShadowMaterial = std::make_shared<engine::Material>();
        game->mRegions = {{-300, -500, 200, 150}, {900, -400, 100, 300}};
        return game;
    }
    engine::Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static GameObject* Piece(const Jigsaw* game, int i, int j) {
        return game->mSplitImage->mTileObjects[static_cast<size_t>(i)][static_cast<size_t>(j)].Get();
    }
    // Shuffles and waits until the pieces lie still and the game plays.
    void ShuffleAndPlay(Jigsaw* game) {
        game->OnClicplPlayButton();
        for (int i = 0; i < 200 && game->state() != Jigsaw::GameStates::PLAYING; ++i) Step(1, 1.f / 30.f);
        // The last pieces glide for a while after play starts.
        Step(90, 1.f / 30.f);
        ASSERT_EQ(game->state(), Jigsaw::GameStates::PLAYING);
    }
    static std::shared_ptr<engine::Texture2D> TextureOf(GameObject* piece) {
        return piece->GetComponent<engine::SpriteRenderer>()->sprite->texture();
    }
};

// The template's samples stop short of the edge's end (t = 1 is never sampled), so the last few
// columns of every side read the last sample; between samples the reading interpolates and cuts
// towards zero.
TEST_F(ClassicCutTest, TheTemplateIsReadPastItsLastSampleAndBetweenSamples) {
    SplitImage split;
    split.CreateBezierCurve();
    ASSERT_EQ(split.mBezierPoints.size(), 100u);
    const Vector3 last = split.mBezierPoints.back();
    EXPECT_GT(last.x, 94.f);
    EXPECT_LT(last.x, 95.f);
    for (int x = 95; x <= 99; ++x)
        EXPECT_EQ(SplitImage::GetInterpolatedY(split.mBezierPoints, float(x)), static_cast<int>(last.y)) << x;
    // Every reading keeps the sides' ranges inside the 140-pixel texture.
    for (int x = 0; x < 100; ++x) {
        const int y = SplitImage::GetInterpolatedY(split.mBezierPoints, float(x));
        EXPECT_GE(y, -14) << x;
        EXPECT_LE(y, 7) << x;
    }

    const std::vector<Vector3> line = {{0, 0, 0}, {10, -5, 0}, {20, 15, 0}};
    EXPECT_EQ(SplitImage::GetInterpolatedY(line, 3), -1);   // -1.5 cut towards zero
    EXPECT_EQ(SplitImage::GetInterpolatedY(line, 15), 5);   // between the second and third
    EXPECT_EQ(SplitImage::GetInterpolatedY(line, 25), 15);  // past the end: the last y
    EXPECT_THROW(SplitImage::GetInterpolatedY({}, 3), std::out_of_range);
}

// The asset build packages at least six pictures for the mode, each cut into whole pieces, and not
// all of them square.
TEST_F(ClassicCutTest, ThePackagedPicturesCutIntoWholePieces) {
    const std::vector<std::string> names = ClassicPictures::All();
    ASSERT_GE(names.size(), 6u);
    bool someNotSquare = false;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ClassicPictures::Has(name));
        auto tex = engine::Resources::Load<engine::Texture2D>(ClassicPictures::PathOf(name));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width() % 100, 0);
        EXPECT_EQ(tex->height() % 100, 0);
        someNotSquare = someNotSquare || tex->width() != tex->height();
    }
    EXPECT_TRUE(someNotSquare);
    for (const char* unsafe : {"../Sprites/1_1", "/etc/passwd", "", "a b", "harbour.jpg"})
        EXPECT_FALSE(ClassicPictures::Has(unsafe)) << unsafe;
}

// 800 x 600 pixels make 8 x 6 pieces of 140 x 140 pixels standing on their places, each showing
// its part of the picture opaque, with the margin's corners cut away; the see-through picture
// keeps a clear margin around a faint copy.
TEST_F(ClassicCutTest, An800By600PictureGives8By6PiecesWithClearCorners) {
    Jigsaw* game = MakeGame("harbour");
    Step();
    const SplitImage& split = *game->mSplitImage;
    ASSERT_EQ(split.mTilesX, 8);
    ASSERT_EQ(split.mTilesY, 6);
    auto picture = engine::Resources::Load<engine::Texture2D>("Images/Jigsaw/harbour");
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 6; ++j) {
            GameObject* piece = Piece(game, i, j);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->name, "Tile_" + std::to_string(i) + "_" + std::to_string(j));
            const Vector3 p = piece->transform()->localPosition();
            EXPECT_EQ(p.x, float(i * 100));
            EXPECT_EQ(p.y, float(j * 100));
            auto tex = TextureOf(piece);
            ASSERT_EQ(tex->width(), 140);
            ASSERT_EQ(tex->height(), 140);
            for (int y : {0, 19, 120, 139})
                for (int x : {0, 19, 120, 139}) EXPECT_EQ(tex->GetPixel32(x, y).a, 0) << i << "," << j;
            // The middle of the cell is the picture's pixel, opaque.
            const engine::Color32 mid = tex->GetPixel32(70, 70),
                                  source = picture->GetPixel32(i * 100 + 50, j * 100 + 50);
            EXPECT_EQ(mid.a, 255);
            EXPECT_EQ(mid.r, source.r);
            EXPECT_EQ(mid.g, source.g);
        }
    ASSERT_NE(split.mBaseTexture, nullptr);
    EXPECT_EQ(split.mBaseTexture->width(), 840);
    EXPECT_EQ(split.mBaseTexture->height(), 640);
    EXPECT_EQ(split.mBaseTexture->GetPixel32(5, 5).a, 0);
    EXPECT_EQ(split.mBaseTexture->GetPixel32(400, 300).a, 102);
    EXPECT_EQ(game->state(), Jigsaw::GameStates::LOADING);
}

// A tab always faces a blank, the picture's border is straight and nothing inside is; a piece and
// the one above it meet along their shared side, without a gap.
TEST_F(ClassicCutTest, NeighboursFitTabToBlankWithStraightBorders) {
    Jigsaw* game = MakeGame("harbour");
    Step();
    const int nx = game->mSplitImage->mTilesX, ny = game->mSplitImage->mTilesY;
    auto sides = [&](int i, int j) { return Piece(game, i, j)->GetComponent<SplitTile>()->mDirections; };
    int tabsUp = 0, blanksUp = 0;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const auto d = sides(i, j);
            EXPECT_EQ(d[3] == Dir::NONE, i == 0) << i << "," << j;
            EXPECT_EQ(d[1] == Dir::NONE, i == nx - 1) << i << "," << j;
            EXPECT_EQ(d[2] == Dir::NONE, j == 0) << i << "," << j;
            EXPECT_EQ(d[0] == Dir::NONE, j == ny - 1) << i << "," << j;
            if (j + 1 < ny) {
                const Dir above = sides(i, j + 1)[2];
                EXPECT_EQ(above, d[0] == Dir::UP ? Dir::DOWN_REVERSE : Dir::DOWN) << i << "," << j;
                (d[0] == Dir::UP ? tabsUp : blanksUp)++;
            }
            if (i + 1 < nx) {
                EXPECT_EQ(sides(i + 1, j)[3], d[1] == Dir::RIGHT ? Dir::LEFT_REVERSE : Dir::LEFT)
                    << i << "," << j;
            }
        }
    // Both pairings were cut.
    EXPECT_GT(tabsUp, 0);
    EXPECT_GT(blanksUp, 0);

    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < ny; ++j) {
            auto lower = TextureOf(Piece(game, i, j)), upper = TextureOf(Piece(game, i, j + 1));
            // Away from the columns the left and right sides cut into.
            for (int x = 36; x < 106; ++x) {
                int top = -1, bottom = 140;
                for (int y = 0; y < 140; ++y)
                    if (lower->GetPixel32(x, y).a > 0) top = y;
                for (int y = 139; y >= 0; --y)
                    if (upper->GetPixel32(x, y).a > 0) bottom = y;
                // In board rows: the lower piece ends at j * 100 + top, the upper starts at
                // (j + 1) * 100 + bottom.
                const int gap = (100 + bottom) - top;
                EXPECT_LE(gap, 1) << "gap at column " << x << " between " << i << "," << j
                                  << " and the piece above";
                EXPECT_GE(gap, -1) << "overlap at column " << x << " between " << i << "," << j;
            }
        }
    // And side by side, along the rows away from the top and bottom sides.
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            auto left = TextureOf(Piece(game, i, j)), right = TextureOf(Piece(game, i + 1, j));
            for (int y = 36; y < 106; ++y) {
                int end = -1, start = 140;
                for (int x = 0; x < 140; ++x)
                    if (left->GetPixel32(x, y).a > 0) end = x;
                for (int x = 139; x >= 0; --x)
                    if (right->GetPixel32(x, y).a > 0) start = x;
                const int gap = (100 + start) - end;
                EXPECT_LE(gap, 1) << "gap at row " << y << " between " << i << "," << j << " and the piece right";
                EXPECT_GE(gap, -1) << "overlap at row " << y << " between " << i << "," << j;
            }
        }
}

// A piece let go closer than 20 units to its place lands exactly on it; 20 units or more away it
// stays where it was dropped.
TEST_F(ClassicCutTest, APieceSnapsCloserThanTwentyUnits) {
    struct Case {
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {{19.9f, 0, true},  {0, -19.9f, true}, {14, 14, true},  {-19.9f, 0, true},
                          {20.1f, 0, false}, {0, 20.1f, false}, {15, 15, false}, {20, 0, false}};
    GameObject* go = GameObject::Create("Tile_2_1");
    auto* tile = go->AddComponent<SplitTile>();
    tile->mIndex = {2, 1};
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(140, 140), {0, 0, 140, 140}, {0, 0}, 1.f);
    tile->mSpriteRenderer = renderer;
    Step();
    const Vector3 place = tile->GetCorrectPosition();
    ASSERT_EQ(place.x, 200.f);
    ASSERT_EQ(place.y, 100.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        tile->PressTile();
        ASSERT_TRUE(tile->held());
        EXPECT_EQ(renderer->sortingOrder, 1);
        const Vector3 dropped{place.x + c.dx, place.y + c.dy, 0};
        go->transform()->SetLocalPosition(dropped);
        tile->ReleaseTile();
        const Vector3 p = go->transform()->localPosition();
        const Vector3 expected = c.snaps ? place : dropped;
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(renderer->sortingOrder, 0);
    }
    // The shadow is a sibling one order below, offset by (2, -2).
    Step();
    GameObject* shadow = tile->shadowObject.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetComponent<engine::SpriteRenderer>()->sortingOrder, -1);
    EXPECT_EQ(shadow->transform()->localPosition().x, go->transform()->localPosition().x + 2);
    EXPECT_EQ(shadow->transform()->localPosition().y, go->transform()->localPosition().y - 2);
}

// The game is won only when every piece stands exactly on its place; a piece dragged by the
// pointer and snapped there counts.
TEST_F(ClassicCutTest, CompletionNeedsEveryPieceExactlyInPlace) {
    Jigsaw* game = MakeGame("testcard");
    Step();
    ASSERT_NO_FATAL_FAILURE(ShuffleAndPlay(game));
    const SplitImage& split = *game->mSplitImage;
    EXPECT_LT(split.PiecesInPlace(), split.PieceCount());
    for (int i = 0; i < split.mTilesX; ++i)
        for (int j = 0; j < split.mTilesY; ++j)
            Piece(game, i, j)->transform()->SetLocalPosition(SplitImage::CorrectPosition(i, j));
    GameObject* last = Piece(game, 1, 1);
    last->transform()->SetLocalPosition({100.01f, 100, 0});
    Step(3);
    EXPECT_EQ(game->state(), Jigsaw::GameStates::PLAYING);

    // Drag it by its middle to 9 units off its place and let go.
    last->transform()->SetLocalPosition({520, -260, 0});
    Step();
    const Vector3 grab{520 + 70, -260 + 70, 0};
    const Vector3 target{100 + 6 + 70, 100 - 7 + 70, 0};
    engine::InputSimulator::Press(ScreenOf(grab));
    Step();
    ASSERT_TRUE(last->GetComponent<SplitTile>()->held());
    engine::InputSimulator::MoveTo(ScreenOf(target));
    Step();
    engine::InputSimulator::Release(ScreenOf(target));
    Step(2);
    const Vector3 p = last->transform()->localPosition();
    EXPECT_EQ(p.x, 100.f);
    EXPECT_EQ(p.y, 100.f);
    EXPECT_EQ(game->state(), Jigsaw::GameStates::WIN);
}

}  // namespace
