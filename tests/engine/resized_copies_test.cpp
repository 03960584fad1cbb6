#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// ---- The off-screen backdrop, cutouts and what the device lets go ---------------------------------

namespace {

// A picture with colour and alpha changing across it, so every resize and blend shows.
std::shared_ptr<Texture2D> Picture(int w, int h, uint8_t tint) {
    return Make(w, h, [tint](int x, int y) {
        return Color32(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7), tint,
                       static_cast<uint8_t>(120 + (x + y) % 120));
    });
}

// The same frames drawn by two devices: one keeping its backdrop off screen, one drawing every
// command every frame. They must agree on every pixel of every frame.
class BackdropTest : public ResizedCopiesTest {
protected:
    void SetUp() override {
        ResizedCopiesTest::SetUp();
        plain = sdl::SdlHeadlessBackend::Create(kW, kH);
        ASSERT_NE(plain, nullptr);
        plain->sdlDevice().SetBackdropCacheEnabled(false);
        ASSERT_TRUE(device().backdropCacheEnabled());
    }
    // Draws `back` as the backdrop and `front` over it on both devices; true when they agree.
    void Both(const std::vector<DrawCommand>& back, const std::vector<DrawCommand>& front) {
        for (sdl::SdlRenderDevice* d : {&device(), &plain->sdlDevice()}) {
            d->BeginFrame(Color(0.1f, 0.2f, 0.3f, 1));
            d->DrawBackdrop(back);
            d->Draw(front);
            d->EndFrame();
        }
        Texture2D a{1, 1}, b{1, 1};
        ASSERT_TRUE(device().ReadPixels(a));
        ASSERT_TRUE(plain->sdlDevice().ReadPixels(b));
        int differ = 0;
        for (size_t i = 0; i < a.data().size(); ++i) differ += a.data()[i] != b.data()[i];
        EXPECT_EQ(differ, 0) << "the kept backdrop differs from drawing it";
    }
    std::unique_ptr<sdl::SdlHeadlessBackend> plain;
};

}  // namespace

// A board of overlapping pieces drawn smaller than their pixels: unchanged frames reuse the kept
// copy, a piece put down redraws only around it, a zoom or pan draws it all again, and every frame
// matches drawing the commands.
TEST_F(BackdropTest, KeptBackdropLooksAsDrawnThroughChangesZoomsAndPans) {
    auto board = Picture(40, 40, 200);
    std::vector<std::shared_ptr<Texture2D>> pieces;
    for (int i = 0; i < 6; ++i) pieces.push_back(Picture(20, 20, static_cast<uint8_t>(30 * i)));
    auto layout = [&](int count, float scale, Vector2 shift) {
        std::vector<DrawCommand> cmds;
        DrawCommand fill;
        fill.corners = {Vector2{2, 2}, Vector2{90, 2}, Vector2{90, 60}, Vector2{2, 60}};
        fill.color = Color(0.9f, 0.9f, 0.8f, 0.5f);
        cmds.push_back(fill);
        cmds.push_back(Quad(board.get(), shift.x, shift.y, 60 * scale, 50 * scale));
        for (int i = 0; i < count; ++i)
            cmds.push_back(Quad(pieces[static_cast<size_t>(i)].get(), shift.x + 11.f * i * scale,
                                shift.y + (5.f + 3.f * i) * scale, 15 * scale, 15 * scale));
        return cmds;
    };
    const std::vector<DrawCommand> loose{Quad(pieces[5].get(), 70, 30, 17, 17)};

    for (int i = 0; i < 3; ++i) Both(layout(4, 1, {0, 0}), loose);
    const uint64_t full = device().backdropRedraws(), partial = device().backdropPartialRedraws();
    for (int i = 0; i < 3; ++i) Both(layout(4, 1, {0, 0}), loose);
    EXPECT_EQ(device().backdropRedraws(), full) << "an unchanged backdrop was drawn again";
    EXPECT_EQ(device().backdropPartialRedraws(), partial);

    Both(layout(5, 1, {0, 0}), loose);  // a piece put in place
    Both(layout(5, 1, {0, 0}), loose);  // its copy made, its part drawn from it
    EXPECT_EQ(device().backdropRedraws(), full) << "one piece redrew the whole backdrop";
    EXPECT_GT(device().backdropPartialRedraws(), partial);

    for (int f = 1; f <= 4; ++f) Both(layout(5, 1.f + 0.05f * f, {1.5f * f, -1.f * f}), loose);
    for (int i = 0; i < 2; ++i) Both(layout(5, 1.2f, {6, -4}), loose);
    EXPECT_GT(device().backdropRedraws(), full);
    Both(layout(3, 1.2f, {6, -4}), loose);  // pieces taken away
    Both(layout(3, 1.2f, {6, -4}), {});
}

// A cut of a picture through a one-byte mask is drawn as the same cut made by hand and drawn as a
// texture: 1:1, grown and shrunk, and where the cut reaches past the picture's edge.
TEST_F(ResizedCopiesTest, ACutoutLooksLikeItsCutDrawnAsATexture) {
    auto picture = Picture(24, 24, 90);
    auto mask = std::make_shared<Texture2D>(32, 32, TextureFormat::Alpha8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 20.f, y - 14.f);
            mask->SetPixel32(x, y,
                             {255, 255, 255, static_cast<uint8_t>(std::clamp(255.f - d * 30.f, 0.f, 255.f))});
        }
    mask->Apply();
    // Picture texels from (-4, 6) (storage order), 16 x 16, seen through mask texels from (12, 7).
    const int px = -4, py = 6, mx = 12, my = 7, n = 16;
    auto cut = Make(n, n, [&](int x, int y) {
        const int sx = px + x, sy = py + (n - 1 - y);  // Make's y counts from the bottom
        if (sx < 0 || sx >= 24 || sy < 0 || sy >= 24) return Color32(0, 0, 0, 0);
        const Color32 p = picture->GetPixel32(sx, 23 - sy);
        const Color32 m = mask->GetPixel32(mx + x, 31 - (my + (n - 1 - y)));
        const unsigned a = (p.a * m.a + 127u) / 255u;
        return a ? Color32(p.r, p.g, p.b, static_cast<uint8_t>(a)) : Color32(0, 0, 0, 0);
    });
    for (float size : {16.f, 24.f, 11.f}) {
        SCOPED_TRACE(size);
        DrawCommand cmd =
            Quad(picture.get(), 5, 5, size, size,
                 {static_cast<float>(px) / 24, static_cast<float>(py) / 24, n / 24.f, n / 24.f});
        cmd.mask = mask.get();
        cmd.maskX = mx - px;
        cmd.maskY = my - py;
        for (int i = 0; i < 2; ++i) Frame({cmd});
        const std::vector<uint8_t> byDevice = frame.ToRGBA32();
        for (int i = 0; i < 2; ++i) Frame({Quad(cut.get(), 5, 5, size, size)});  // its copy on the 2nd frame
        EXPECT_EQ(byDevice, frame.ToRGBA32());
    }
    EXPECT_EQ(device().uploadedTextureCount(), 1u) << "only the hand-made cut is uploaded, not the picture";
}

// Whole uploads go once nothing draws them, and the sizes a zoom went through go as it moves on.
TEST_F(ResizedCopiesTest, NothingIsKeptForTexturesAndSizesNoLongerDrawn) {
    auto picture = Picture(40, 40, 10);
    Frame({Quad(picture.get(), 0, 0, 40, 40)});
    EXPECT_EQ(device().uploadedTextureCount(), 1u);
    for (int i = 0; i <= device().uploadKeepFrames; ++i) Frame({});
    EXPECT_EQ(device().uploadedTextureCount(), 0u) << "an upload nothing draws stayed";

    for (int size = 30; size > 14; size -= 2)
        for (int i = 0; i < 3; ++i)
            Frame({Quad(picture.get(), 0, 0, static_cast<float>(size), static_cast<float>(size))});
    EXPECT_LE(device().resizedCopyCount(), 2u) << "every size of the zoom kept its copy";
}

// A mask kept one byte a pixel draws as its white-with-alpha widening does.
TEST_F(ResizedCopiesTest, AnAlphaTextureDrawsAsWhiteWithItsAlpha) {
    auto alpha = std::make_shared<Texture2D>(16, 16, TextureFormat::Alpha8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) alpha->SetPixel32(x, y, {0, 0, 0, static_cast<uint8_t>(x * 16 + y)});
    alpha->Apply();
    auto wide = std::make_shared<Texture2D>(16, 16, alpha->ToRGBA32());
    for (float size : {16.f, 24.f}) {
        Frame({Quad(alpha.get(), 0, 0, size, size)});
        Frame({Quad(alpha.get(), 0, 0, size, size)});
        const std::vector<uint8_t> a = frame.ToRGBA32();
        Frame({Quad(wide.get(), 0, 0, size, size)});
        Frame({Quad(wide.get(), 0, 0, size, size)});
        EXPECT_EQ(a, frame.ToRGBA32()) << size;
    }
    EXPECT_EQ(alpha->GetPixel32(3, 2), Color32(255, 255, 255, 50));
}
