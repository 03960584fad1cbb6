#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/core/Color32.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageResources.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "game/geometry/SpriteUtils.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::SpriteMeshType;
using engine::Texture2D;
using engine::Vector2;

// Red and green name the pixel's coordinates; alpha varies too, so a kept alpha is told apart from
// a constant one.
std::shared_ptr<Texture2D> CoordinatePicture(int width, int height) {
    auto picture = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->SetPixel32(x, y,
                                {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9,
                                 static_cast<uint8_t>(120 + 10 * x + y)});
    return picture;
}

TEST(SpriteUtilsBuilders, SpritesCoverTheRectWithTheirPivotScaleAndMesh) {
    auto texture = CoordinatePicture(16, 12);
    struct Case {
        int x, y, w, h;
        float ppu;
        SpriteMeshType mesh;
    };
    for (const Case& c :
         {Case{0, 0, 16, 12, 100.f, SpriteMeshType::Tight}, Case{3, 2, 5, 7, 1.f, SpriteMeshType::FullRect},
          Case{10, 4, 6, 8, 32.f, SpriteMeshType::Tight}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const Rect rect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                        static_cast<float>(c.h));

        auto plain = SpriteUtils::CreateSpriteFromTexture2D(texture, c.x, c.y, c.w, c.h, c.ppu, c.mesh);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->texture(), texture);
        EXPECT_EQ(plain->rect(), rect);
        EXPECT_EQ(plain->pivot(), Vector2(0, 0));
        EXPECT_EQ(plain->pixelsPerUnit(), c.ppu);
        EXPECT_EQ(plain->meshType(), c.mesh);
        EXPECT_EQ(plain->bounds(), Rect(0, 0, c.w / c.ppu, c.h / c.ppu));

        const Vector2 pivot{0.25f, 0.75f};
        auto custom =
            SpriteUtils::CreateSpriteFromTexture2DCustom(texture, c.x, c.y, c.w, c.h, pivot, c.ppu, c.mesh);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->texture(), texture);
        EXPECT_EQ(custom->rect(), rect);
        EXPECT_EQ(custom->pivot(), pivot);
        EXPECT_EQ(custom->pixelsPerUnit(), c.ppu);
        EXPECT_EQ(custom->meshType(), c.mesh);
    }
}

class SpriteUtilsLoad : public testing::Test {
protected:
    // The picture loader is in place, so a missing path is a missing file, not a missing loader.
    void SetUp() override { engine::RegisterImageResources(); }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::ResetRegistrations();
    }
};

TEST_F(SpriteUtilsLoad, APackagedPictureLoadsAndAMissingOneIsNull) {
    auto picture = std::make_shared<Texture2D>(3, 2);
    engine::Resources::RegisterVirtual<Texture2D>("SpriteUtilsTest/picture", [picture] { return picture; });
    EXPECT_EQ(SpriteUtils::LoadTexture("SpriteUtilsTest/picture.png"), picture);
    EXPECT_EQ(SpriteUtils::LoadTexture("SpriteUtilsTest/missing"), nullptr);
}

// Whatever part of its texture the sprite shows, the view copies that part onto a texture of its
// own and fades everything but its left column and bottom row to alpha 0.2.
TEST(SpriteUtilsTransparentView, FadesAllButTheLeftColumnAndBottomRow) {
    auto texture = CoordinatePicture(9, 7);
    const std::vector<uint8_t> before(texture->data().begin(), texture->data().end());
    for (const Rect& rect : {Rect(0, 0, 9, 7), Rect(2, 1, 5, 4), Rect(4, 3, 5, 4)}) {
        SCOPED_TRACE(testing::Message()
                     << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height);
        auto opaque = Sprite::Create(texture, rect, {0.5f, 0.5f}, 100.f, SpriteMeshType::FullRect);

        auto view = SpriteUtils::CreateTransparentView(*opaque);

        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->texture(), nullptr);
        ASSERT_NE(view->texture(), texture);
        const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
        ASSERT_EQ(view->texture()->width(), w);
        ASSERT_EQ(view->texture()->height(), h);
        EXPECT_EQ(view->rect(), Rect(0, 0, rect.width, rect.height));
        EXPECT_EQ(view->pivot(), Vector2(0, 0));
        EXPECT_EQ(view->pixelsPerUnit(), 1.f);
        EXPECT_EQ(view->meshType(), SpriteMeshType::Tight);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const Color32 source =
                    texture->GetPixel32(static_cast<int>(rect.x) + i, static_cast<int>(rect.y) + j);
                const bool faded = i > 0 && j > 0;
                const Color32 expected{source.r, source.g, source.b, faded ? uint8_t{51} : source.a};
                EXPECT_EQ(view->texture()->GetPixel32(i, j), expected) << "(" << i << ", " << j << ")";
            }
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), texture->data().begin(), texture->data().end()));
}

// A piece at rest draws its picture through its mask as a cutout, never composed into a texture of
// its own: it must show exactly the pixels its masked copy shows, 1:1 and at other sizes, where its
// mask reaches past the picture's edge too.
class CutoutVersusCopyTest : public testing_support::WorldTest {
protected:
    std::unique_ptr<engine::sdl::SdlHeadlessBackend> backend =
        engine::sdl::SdlHeadlessBackend::Create(80, 80);
    engine::RenderPipeline pipeline;
    engine::Texture2D frame{1, 1};
    engine::Camera* camera = nullptr;

    void SetUp() override {
        ASSERT_NE(backend, nullptr);
        camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color(0.2f, 0.3f, 0.4f, 1);
        world.renderPhase = [this] { pipeline.Render(backend->device()); };
    }
    std::vector<uint8_t> Shot() {
        Step(2);  // a new size is copied on its second frame
        EXPECT_TRUE(backend->device().ReadPixels(frame));
        return frame.ToRGBA32();
    }
};

TEST_F(CutoutVersusCopyTest, ACutoutShowsWhatItsMaskedCopyShows) {
    auto picture = CoordinatePicture(40, 40);
    picture->Apply();
    // A one-byte mask in an atlas, its sprite pivoted on its cell's corner as the pieces' are.
    auto atlas = std::make_shared<Texture2D>(64, 64, engine::TextureFormat::Alpha8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            atlas->SetPixel32(
                x, y,
                {0, 0, 0,
                 static_cast<uint8_t>(std::clamp(400 - 9 * (std::abs(x - 44) + std::abs(y - 20)), 0, 255))});
    atlas->Apply();
    auto mask = Sprite::Create(atlas, {32, 4, 28, 30}, {0.25f, 0.2f}, 1.f);
    for (Vector2 corner : {Vector2{20, 18}, Vector2{2, 35}}) {  // inside the picture, and over its edge
        for (float size : {40.f, 31.f, 57.f}) {                 // the camera's view: 1:1, grown, shrunk
            SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y << " view " << size);
            camera->orthographicSize = size;
            auto* cut = engine::GameObject::Create("cut")->AddComponent<engine::SpriteRenderer>();
            cut->sprite = Sprite::Create(picture, {0, 0, 40, 40}, {0.5f, 0.5f}, 1.f);
            cut->cutout = mask;
            cut->cutoutPivotAt = corner;
            const std::vector<uint8_t> byCutout = Shot();
            engine::DestroyImmediate(cut->gameObject());
            auto* copy = engine::GameObject::Create("copy")->AddComponent<engine::SpriteRenderer>();
            copy->sprite = SpriteUtils::CreateMaskedCopy(*picture, *mask, corner);
            const std::vector<uint8_t> byCopy = Shot();
            engine::DestroyImmediate(copy->gameObject());
            EXPECT_EQ(byCutout, byCopy);
        }
    }
}

}  // namespace
