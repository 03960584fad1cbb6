#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Rect.h"
#include "engine/render/ImageResample.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// A texture whose texels (lower-left origin) are given by `at`.
template <class F>
std::shared_ptr<Texture2D> Make(int w, int h, F at) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, at(x, y));
    t->Apply();
    return t;
}

Color32 Pixel(const std::vector<uint8_t>& rgba, int w, int x, int yFromTop) {
    const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// ---- Resizing on the CPU ------------------------------------------------------------------------

TEST(ResampleRegionTest, OneToOneIsAnExactCopyOfTheRegion) {
    auto t = Make(6, 5, [](int x, int y) {
        return Color32(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(50 * y), 7,
                       static_cast<uint8_t>(200 + x));
    });
    // Texels 1..4 across and rows 1..3 from the top.
    const std::vector<uint8_t> out = ResampleRegion(*t, {1, 1, 4, 3}, 4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(out, 4, x, y), t->GetPixel32(1 + x, 5 - 1 - (1 + y))) << x << "," << y;
}

TEST(ResampleRegionTest, ShrinkingAveragesByAlphaAndNeverReadsOutsideTheRegion) {
    // Left half of the region opaque red, right half clear green; bright blue all round it.
    auto t = Make(6, 4, [](int x, int y) {
        if (x == 0 || x == 5 || y == 0 || y == 3) return Color32(0, 0, 255, 255);
        return x < 3 ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 0);
    });
    const std::vector<uint8_t> out = ResampleRegion(*t, {1, 1, 4, 2}, 1, 1);
    const Color32 c = Pixel(out, 1, 0, 0);
    // Half covered: half alpha, and the clear texels lend no colour (no green, no dark rim).
    EXPECT_NEAR(c.a, 128, 1);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0) << "the blue frame round the region leaked in";
}

TEST(ResampleRegionTest, GrowingInterpolatesBetweenTexelCentres) {
    auto t =
        Make(2, 1, [](int x, int) { return x == 0 ? Color32(0, 0, 0, 255) : Color32(200, 200, 200, 255); });
    const std::vector<uint8_t> out = ResampleRegion(*t, {0, 0, 2, 1}, 8, 1);
    // The outer quarters hold the edge texels; in between the shade climbs step by step.
    EXPECT_EQ(Pixel(out, 8, 0, 0).r, 0);
    EXPECT_EQ(Pixel(out, 8, 7, 0).r, 200);
    for (int x = 1; x < 8; ++x) EXPECT_GE(Pixel(out, 8, x, 0).r, Pixel(out, 8, x - 1, 0).r) << x;
    EXPECT_NEAR(Pixel(out, 8, 4, 0).r, 125, 1);
}

TEST(ResampleRegionTest, ARegionOutsideTheTextureGivesClearPixels) {
    auto t = Make(4, 4, [](int, int) { return Color32(255, 255, 255, 255); });
    for (TexelRect bad : {TexelRect{-1, 0, 2, 2}, TexelRect{3, 3, 2, 2}, TexelRect{0, 0, 0, 2}}) {
        const std::vector<uint8_t> out = ResampleRegion(*t, bad, 3, 3);
        ASSERT_EQ(out.size(), 36u);
        for (uint8_t v : out) EXPECT_EQ(v, 0);
    }
}

// ---- The device's cache of resized copies -----------------------------------------------------------

class ResizedCopiesTest : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 64;
    void SetUp() override {
        backend = sdl::SdlHeadlessBackend::Create(kW, kH);
        ASSERT_NE(backend, nullptr);
    }
    sdl::SdlRenderDevice& device() { return backend->sdlDevice(); }

    static DrawCommand Quad(const Texture2D* t, float x, float y, float w, float h, Rect uv = {0, 0, 1, 1}) {
        DrawCommand cmd;
        cmd.texture = t;
        cmd.corners = {Vector2{x, y}, Vector2{x + w, y}, Vector2{x + w, y + h}, Vector2{x, y + h}};
        cmd.uv = {Vector2{uv.x, uv.y}, Vector2{uv.xMax(), uv.y}, Vector2{uv.xMax(), uv.yMax()},
                  Vector2{uv.x, uv.yMax()}};
        return cmd;
    }
    void Frame(std::vector<DrawCommand> commands) {
        device().BeginFrame(Color::black());
        device().Draw(commands);
        device().EndFrame();
        ASSERT_TRUE(device().ReadPixels(frame));
    }
    Color32 At(int x, int yDown) const { return frame.GetPixel32(x, kH - 1 - yDown); }

    std::unique_ptr<sdl::SdlHeadlessBackend> backend;
    Texture2D frame{1, 1};
};

// A horizontal ramp, drawn at half its size.
TEST_F(ResizedCopiesTest, AScaledQuadIsResizedOnceAndLooksAsScaledBySdl) {
    ASSERT_TRUE(device().resizeCacheEnabled()) << "the headless renderer is the software one";
    auto ramp = Make(64, 32, [](int x, int) { return Color32(static_cast<uint8_t>(x * 4), 80, 160, 255); });
    Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    EXPECT_EQ(device().resizedCopiesMade(), 0u)
        << "one frame of a size is drawn scaled, in case it is animated";
    Texture2D scaledBySdl{1, 1};
    ASSERT_TRUE(device().ReadPixels(scaledBySdl));

    Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    EXPECT_EQ(device().resizedCopiesMade(), 1u);
    EXPECT_EQ(device().resizedCopyCount(), 1u);
    for (int x = 0; x < 32; x += 3) {
        const Color32 ours = At(x, 8), sdls = scaledBySdl.GetPixel32(x, kH - 1 - 8);
        EXPECT_NEAR(ours.r, sdls.r, 6) << x;
        EXPECT_EQ(ours.g, 80) << x;
    }
    for (int i = 0; i < 5; ++i) Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    EXPECT_EQ(device().resizedCopiesMade(), 1u) << "an unchanged quad is resized again";

    // Changed pixels are resized again; the old copy goes once unused.
    ramp->Fill({0, 255, 0, 255});
    ramp->Apply();
    Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    EXPECT_EQ(At(10, 8), Color32(0, 255, 0, 255));
    for (int i = 0; i <= device().resizedKeepFrames; ++i) Frame({Quad(ramp.get(), 0, 0, 32, 16)});
    EXPECT_EQ(device().resizedCopyCount(), 1u);
}

TEST_F(ResizedCopiesTest, ASizeThatChangesEveryFrameIsDrawnScaledWithoutCopies) {
    auto t = Make(40, 40, [](int x, int y) {
        return Color32(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), 0, 255);
    });
    for (int size = 20; size < 40; ++size)
        Frame({Quad(t.get(), 0, 0, static_cast<float>(size), static_cast<float>(size))});
    EXPECT_EQ(device().resizedCopiesMade(), 0u);
    EXPECT_NE(At(5, 5), Color32(0, 0, 0, 255));
}

// The cut of an atlas is copied at once, so the atlas itself is never uploaded.
TEST_F(ResizedCopiesTest, ASmallCutOfALargeTextureDoesNotUploadTheTexture) {
    auto atlas = Make(512, 512, [](int x, int y) {
        return (x < 32 && y >= 480) ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255);
    });
    // The top-left 32 x 32 texels, drawn 1:1 and then at twice the size.
    const Rect cut{0, 0, 32.f / 512, 32.f / 512};
    Frame({Quad(atlas.get(), 0, 0, 32, 32, cut), Quad(atlas.get(), 32, 0, 64, 64, cut)});
    EXPECT_EQ(device().uploadedTextureCount(), 0u);
    EXPECT_EQ(device().uploadedPixels(), 0u);
    EXPECT_EQ(device().resizedCopyCount(), 2u);
    EXPECT_EQ(At(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(60, 40), Color32(255, 0, 0, 255));

    // Drawn whole, it is uploaded like any texture; dropped, everything made of it goes.
    Frame({Quad(atlas.get(), 0, 0, 512, 512)});
    EXPECT_EQ(device().uploadedTextureCount(), 1u);
    atlas.reset();
    Frame({});
    EXPECT_EQ(device().uploadedTextureCount(), 0u);
    EXPECT_EQ(device().resizedCopyCount(), 0u);
    EXPECT_EQ(device().resizedPixels(), 0u);
}

TEST_F(ResizedCopiesTest, PointFilteredTexturesKeepTheirHardEdges) {
    auto checker = Make(
        4, 4, [](int x, int y) { return (x + y) % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255); });
    checker->filterMode = FilterMode::Point;
    for (int i = 0; i < 3; ++i) Frame({Quad(checker.get(), 0, 0, 32, 32)});
    EXPECT_EQ(device().resizedCopiesMade(), 0u);
    for (int x = 1; x < 32; x += 8) EXPECT_TRUE(At(x, 1).r == 0 || At(x, 1).r == 255) << x;
}

}  // namespace
