/*
 * Exercises the engine's SDL layer end to end with GoogleTest: quad drawing, text, input
 * translation and application events. The drawing tests share a fixture that sends draw commands
 * through a software-rendered headless device, reads the frame back into a texture and compares
 * pixels with hand-computed colours. Draw commands count rows downward from the top, while
 * textures and read-back frames count them upward, so a helper flips rows between the two. The
 * cache tests swap counting functions into the shared text rasterizer, and the translator tests
 * feed in hand-built SDL events. Environment variables, the log sink, the rasterizer and the event
 * queue are process-wide, so tests that change them restore or clear them.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlInputTranslator.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/TextRasterizer.h"

using namespace engine;
using engine::sdl::SdlHeadlessBackend;

namespace {

// Pixel checks below use literal positions such as (63, 47), the last column and row, so changing
// these sizes means changing those numbers too.
constexpr int kW = 64, kH = 48;

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    // The old value is read before the variable is changed, and copied, because setenv and
    // unsetenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable for the scope, which differs from setting it to an
        // empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left behind empty. Several
    // of these in one scope unwind in reverse order, so each puts back what it found.
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set at all; a variable set to an empty string is held as a
    // present, empty value.
    std::optional<std::string> old_;
};

// Counts the error lines written while it lives.
class ErrorCounter {
public:
    // The sink captures this, so the object must stay at its address until the destructor puts the
    // previous sink back.
    ErrorCounter() {
        previous_ = Log::SetSink([this](LogLevel level, std::string_view msg) {
            // Messages of other levels are dropped, and nothing is forwarded to the previous sink.
            // The text is copied because a string_view does not own it.
            if (level == LogLevel::Error) lines.emplace_back(msg);
        });
    }
    // Hands logging back to the earlier sink, so counters that overlap have to end in the reverse
    // order of their creation.
    ~ErrorCounter() { Log::SetSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

// Builds an axis-aligned quad. A null texture means a plain fill in the given colour. The command
// keeps a bare pointer, so the texture has to outlive the frame that draws it.
DrawCommand Quad(const Texture2D* texture, float x, float y, float w, float h, Color color = Color::white()) {
    DrawCommand cmd;
    cmd.texture = texture;
    // Corners run clockwise on screen from the top left: top left, top right, bottom right, bottom
    // left. Tests that mirror or rotate a quad rely on this order.
    cmd.corners = {Vector2{x, y}, Vector2{x + w, y}, Vector2{x + w, y + h}, Vector2{x, y + h}};
    cmd.color = color;
    return cmd;
}

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    t->filterMode = FilterMode::Point;
    // Pixel edits reach the screen through Apply, so it comes after Fill.
    t->Apply();
    return t;
}

// A texture with a different colour in each quarter, to see which way up it lands. 20 x 16, the
// size it is drawn at, so the software rasterizer's whole-texel stepping cannot blur the quarters.
std::shared_ptr<Texture2D> Corners() {
    auto t = std::make_shared<Texture2D>(20, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            // Texture rows count upward, so y >= 8 is the upper half: texel (0, 0) is red, (19, 0)
            // green, (0, 15) blue and (19, 15) white.
            bool right = x >= 10, top = y >= 8;
            Color32 c = !top ? (right ? Color32{0, 255, 0} : Color32{255, 0, 0})       // lower: red, green
                             : (right ? Color32{255, 255, 255} : Color32{0, 0, 255});  // upper: blue, white
            t->SetPixel32(x, y, c);
        }
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

// Compares red, green and blue within the tolerance and leaves alpha out; the where text names the
// failing spot.
void ExpectNear(Color32 actual, Color32 expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

}  // namespace

// Each test gets its own backend, so counters and uploads do not carry over from the test before
// through the fixture.
class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = SdlHeadlessBackend::Create(kW, kH);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // backend without checking it again.
        ASSERT_NE(backend, nullptr);
    }

    RenderDevice& device() { return backend->device(); }

    // Clears, draws and reads the frame back.
    void Frame(std::vector<DrawCommand> commands, Color clear = Color::black()) {
        device().BeginFrame(clear);
        device().Draw(commands);
        device().EndFrame();
        // ASSERT_TRUE needs a function returning void, so the pixels go into the frame member
        // instead of being returned.
        ASSERT_TRUE(device().ReadPixels(frame));
    }

    // A frame pixel in screen coordinates (origin top left, as the draw commands use).
    Color32 At(int x, int yDown) const { return frame.GetPixel32(x, kH - 1 - yDown); }

    std::unique_ptr<SdlHeadlessBackend> backend;
    // Starts at 1 x 1 and takes the device's size when read into. Its rows count upward, so screen
    // pixel (10, 8) is found at row 48 - 1 - 8 = 39.
    Texture2D frame{1, 1};
};

TEST_F(SdlRenderTest, HeadlessFrameIsTheRequestedSizeAndClearsToTheColour) {
    EXPECT_TRUE(backend->isHeadless());
    EXPECT_STREQ(device().rendererName(), "software");
    EXPECT_EQ(Screen::width, kW);
    EXPECT_EQ(Screen::height, kH);
    EXPECT_EQ(device().width(), kW);
    EXPECT_EQ(device().height(), kH);
    EXPECT_TRUE(TextRasterizer::Installed());

    // These fractions fall on whole byte values, 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 =
    // 153, so the comparison can be exact.
    Frame({}, Color(0.2f, 0.4f, 0.6f, 1));
    ASSERT_EQ(frame.width(), kW);
    ASSERT_EQ(frame.height(), kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(frame.GetPixel32(x, y), Color32(51, 102, 153, 255)) << x << "," << y;
}

TEST_F(SdlRenderTest, HeadlessIgnoresTheDisplayAndTheDriverNamedInTheEnvironment) {
    // SDL's video state belongs to the whole process, so the backend from SetUp has to go before a
    // new one is started under the changed environment.
    backend.reset();
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // Asks for a driver that would need a display, with both display variables removed, so
    // creation succeeds only if the headless backend picks the driver itself.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    backend = SdlHeadlessBackend::Create(kW, kH);
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    Frame({}, Color(1, 0, 0, 1));
    EXPECT_EQ(At(0, 0), Color32(255, 0, 0, 255));
}

// The same picture must come out of every way a quad can be drawn: the plain copy, the copy with
// colour modulation, and the triangles used when the region is not whole texels.
struct PathCase {
    const char* name;
    Color color;
    float uvInset;  // a hair off whole texels forces the triangle path
    bool mirrored;  // corners given right to left
    // Whether drawing the quad must raise the device's geometry count by one; otherwise the count
    // must not move.
    bool expectTriangles;
    bool uvUpsideDown = false;  // texture region given bottom to top
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes, so
// it has to stay in the same namespace as the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlQuadPathTest : public SdlRenderTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SdlQuadPathTest, TextureLandsTheRightWayUp) {
    const PathCase& c = GetParam();
    auto tex = Corners();
    // 20 x 16 pixels at (10, 8).
    DrawCommand cmd = Quad(tex.get(), 10, 8, 20, 16, c.color);
    // Exchanges left and right corners while each index keeps its texture coordinate, so the
    // texture's left edge lands on the quad's right side.
    if (c.mirrored) {
        std::swap(cmd.corners[0], cmd.corners[1]);
        std::swap(cmd.corners[2], cmd.corners[3]);
    }
    for (auto& uv : cmd.uv) {
        // Moves both ends inward by the inset. At 0.01 the region runs from texel 0.2 to 19.8
        // across and 0.16 to 15.84 up, so its edges are not whole texels. The test for 0 relies on
        // default coordinates of exactly 0 or 1.
        uv.x = uv.x == 0 ? c.uvInset : 1 - c.uvInset;
        uv.y = uv.y == 0 ? c.uvInset : 1 - c.uvInset;
        // Flipped after the inset, so an edge at 0.01 becomes 0.99 and the region keeps its size.
        if (c.uvUpsideDown) uv.y = 1 - uv.y;
    }
    auto* sdlDevice = &backend->sdlDevice();
    // Read before the frame so that the difference counts this quad alone.
    uint64_t trianglesBefore = sdlDevice->geometryDrawCount();
    Frame({cmd}, Color(0, 0, 0, 1));
    EXPECT_EQ(sdlDevice->geometryDrawCount() - trianglesBefore, c.expectTriangles ? 1u : 0u);

    // Computes the expected colour by multiplying channels: white under (0.5, 1, 0.25) becomes
    // roughly (128, 255, 64). The tolerance of 2 used below absorbs rounding.
    auto tint = [&](Color32 texel) {
        return Color32::From(
            Color(texel.r / 255.f * c.color.r, texel.g / 255.f * c.color.g, texel.b / 255.f * c.color.b));
    };
    const Color32 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    // These two describe the lower half of the quad and the next two the upper half, with
    // mirroring already applied.
    Color32 left = c.mirrored ? green : red, right = c.mirrored ? red : green;
    Color32 topLeft = c.mirrored ? white : blue, topRight = c.mirrored ? blue : white;
    // Turning the region over exchanges the lower and upper pairs. With mirroring as well, the
    // bottom left becomes white and the top left green.
    if (c.uvUpsideDown) std::swap(left, topLeft), std::swap(right, topRight);
    // The quad covers columns 10 to 29 and rows 8 to 23, with the colours meeting at column 20 and
    // row 16. Each sample sits three pixels in from two edges, well away from those seams.
    ExpectNear(At(13, 20), tint(left), 2, "bottom left");
    ExpectNear(At(26, 20), tint(right), 2, "bottom right");
    ExpectNear(At(13, 11), tint(topLeft), 2, "top left");
    ExpectNear(At(26, 11), tint(topRight), 2, "top right");
    // Nothing outside the quad.
    for (auto [x, y] : {std::pair{9, 8}, {30, 8}, {10, 7}, {10, 24}, {29, 24}, {0, 0}, {63, 47}})
        EXPECT_EQ(At(x, y), Color32(0, 0, 0, 255)) << x << "," << y;
    // Inside, right at the corners.
    for (auto [x, y] : {std::pair{10, 8}, {29, 8}, {10, 23}, {29, 23}})
        EXPECT_NE(At(x, y), Color32(0, 0, 0, 255)) << x << "," << y;
}

// Only the cases with an inset expect triangles: mirroring or flipping whole texels must stay on
// the copy path. The last argument turns each case's name into the test's suffix, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, SdlQuadPathTest,
    ::testing::Values(PathCase{"copy", Color::white(), 0, false, false},
                      PathCase{"modulated", Color(0.5f, 1, 0.25f, 1), 0, false, false},
                      PathCase{"mirrored", Color::white(), 0, true, false},
                      PathCase{"triangles", Color::white(), 0.01f, false, true},
                      PathCase{"mirroredTriangles", Color(1, 0.5f, 1, 1), 0.01f, true, true},
                      PathCase{"upsideDown", Color::white(), 0, false, false, true},
                      PathCase{"upsideDownMirrored", Color::white(), 0, true, false, true},
                      PathCase{"upsideDownTriangles", Color::white(), 0.01f, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRenderTest, ReadBackHasTheLowerLeftOrigin) {
    auto tex = Corners();
    // The 20 x 16 texture is stretched over the whole 64 x 48 frame. Point filtering keeps the
    // four extreme pixels pure, so they can be compared exactly.
    Frame({Quad(tex.get(), 0, 0, kW, kH)});
    // The frame is a texture like any other: its pixel (0, 0) is the bottom-left of the screen.
    EXPECT_EQ(frame.GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(frame.GetPixel32(kW - 1, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(frame.GetPixel32(0, kH - 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(frame.GetPixel32(kW - 1, kH - 1), Color32(255, 255, 255, 255));
}

struct BlendCase {
    const char* name;
    bool textured;
    // Has no effect when textured is false, since the quad is then drawn without a texture.
    uint8_t texelAlpha;
    Color color;
    Color32 expected;  // over a blue clear colour
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlBlendTest : public SdlRenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(SdlBlendTest, HalfAlphaMixesWithWhatIsBehind) {
    const BlendCase& c = GetParam();
    // The texels are white, so the hue comes from the command's colour and the mix from the two
    // alphas multiplied together.
    auto tex = Solid(4, 4, {255, 255, 255, c.texelAlpha});
    Frame({Quad(c.textured ? tex.get() : nullptr, 8, 8, 16, 16, c.color)}, Color(0, 0, 1, 1));
    ExpectNear(At(15, 15), c.expected, 2, c.name);
    // The quad ends at column and row 23, so this pixel must still hold the clear colour.
    EXPECT_EQ(At(30, 30), Color32(0, 0, 255, 255));
}

// Each result is source * alpha + blue * (1 - alpha). White at 128 / 255 gives (128, 128, 255).
// Red at 0.5 gives (128, 0, 128). With both alphas at about a half, a quarter of white remains,
// giving (64, 64, 255).
INSTANTIATE_TEST_SUITE_P(
    Alpha, SdlBlendTest,
    ::testing::Values(BlendCase{"textureAlpha", true, 128, Color::white(), {128, 128, 255}},
                      BlendCase{"colourAlpha", true, 255, Color(1, 0, 0, 0.5f), {128, 0, 128}},
                      BlendCase{"both", true, 128, Color(1, 1, 1, 0.5f), {64, 64, 255}},
                      BlendCase{"filled", false, 255, Color(1, 0, 0, 0.5f), {128, 0, 128}},
                      BlendCase{"invisible", true, 255, Color(1, 0, 0, 0), {0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRenderTest, RotatedQuadCoversItsCentreButNotItsBoundingBoxCorners) {
    auto tex = Solid(8, 8, {255, 0, 0, 255});
    // Runs the same shape with a texture and as a plain fill, because both must follow the corners
    // rather than their bounding box.
    for (const Texture2D* t :
         {static_cast<const Texture2D*>(tex.get()), static_cast<const Texture2D*>(nullptr)}) {
        // A square turned 45 degrees: a diamond centred on (32, 24).
        DrawCommand cmd = Quad(t, 0, 0, 0, 0, t ? Color::white() : Color(1, 0, 0, 1));
        // Top, right, bottom and left tips. A point is inside when its distances from the centre
        // along x and y add up to less than 16.
        cmd.corners = {Vector2{32, 8}, Vector2{48, 24}, Vector2{32, 40}, Vector2{16, 24}};
        Frame({cmd});
        std::string what = t ? "textured" : "filled";
        EXPECT_EQ(At(32, 24), Color32(255, 0, 0, 255)) << what;
        // Just inside the top tip: 0 + 14 is below 16. The next point, near the right tip, gives
        // 13 + 0.
        EXPECT_EQ(At(32, 10), Color32(255, 0, 0, 255)) << what;
        EXPECT_EQ(At(45, 24), Color32(255, 0, 0, 255)) << what;
        // These lie within the bounding box, columns 16 to 48 and rows 8 to 40, but outside the
        // diamond: (18, 10) gives 14 + 14 = 28.
        for (auto [x, y] : {std::pair{18, 10}, {46, 10}, {46, 38}, {18, 38}})
            EXPECT_EQ(At(x, y), Color32(0, 0, 0, 255)) << what << " " << x << "," << y;
    }
}

TEST_F(SdlRenderTest, ClipRectLimitsOneCommandOnly) {
    auto red = Solid(4, 4, {255, 0, 0, 255});
    auto green = Solid(4, 4, {0, 255, 0, 255});
    DrawCommand clipped = Quad(red.get(), 0, 0, kW, kH);
    // Leaves columns 10 to 29 and rows 5 to 14 of a quad that would otherwise fill the frame.
    clipped.clipX = 10, clipped.clipY = 5, clipped.clipW = 20, clipped.clipH = 10;
    // Covers rows 40 to 47, which the first clip excludes, so it would vanish if that clip stayed
    // in force.
    DrawCommand below = Quad(green.get(), 0, 40, kW, 8);  // unclipped, after the clipped one
    DrawCommand nothing = Quad(red.get(), 0, 40, kW, 8);
    // Drawn last over the green rows: if a clip of zero width were taken for no clip, red would
    // replace the green checked below.
    nothing.clipX = 5, nothing.clipY = 5, nothing.clipW = 0.2f, nothing.clipH = 30;  // rounds to no width
    Frame({clipped, below, nothing});

    EXPECT_EQ(At(10, 5), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(29, 14), Color32(255, 0, 0, 255));
    // The first four points are one pixel outside each side of the clip; the last is in the row
    // just above the green strip.
    for (auto [x, y] : {std::pair{9, 5}, {30, 5}, {10, 4}, {10, 15}, {0, 0}, {63, 39}})
        EXPECT_EQ(At(x, y), Color32(0, 0, 0, 255)) << x << "," << y;
    EXPECT_EQ(At(0, 40), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(63, 47), Color32(0, 255, 0, 255));
}

TEST_F(SdlRenderTest, TextureIsUploadedAgainOnlyAfterApply) {
    auto& dev = backend->sdlDevice();
    auto tex = Solid(4, 4, {255, 0, 0, 255});
    Frame({Quad(tex.get(), 0, 0, 16, 16)});
    EXPECT_EQ(At(5, 5), Color32(255, 0, 0, 255));
    // Baseline taken after the first draw, so later comparisons ignore the initial upload.
    const uint64_t uploads = dev.uploadCount();

    Frame({Quad(tex.get(), 0, 0, 16, 16)});
    EXPECT_EQ(dev.uploadCount(), uploads) << "unchanged texture uploaded again";

    tex->Fill({0, 255, 0, 255});
    // Fill changes the pixels held by the texture, but the device keeps drawing its earlier copy
    // until Apply marks a new version.
    Frame({Quad(tex.get(), 0, 0, 16, 16)});
    EXPECT_EQ(At(5, 5), Color32(255, 0, 0, 255)) << "a change shows before Apply";

    tex->Apply();
    Frame({Quad(tex.get(), 0, 0, 16, 16)});
    EXPECT_EQ(At(5, 5), Color32(0, 255, 0, 255));
    // One upload covers all the frames since the baseline: neither the unchanged texture nor the
    // unapplied edit caused one.
    EXPECT_EQ(dev.uploadCount(), uploads + 1);

    // A new size is a new upload, not a write past the old one.
    tex->Reinitialize(8, 2);
    // 8 x 2 holds as many texels as 4 x 4, so comparing pixel counts alone would not reveal the
    // change of shape.
    tex->Fill({0, 0, 255, 255});
    tex->Apply();
    Frame({Quad(tex.get(), 0, 0, 16, 16)});
    EXPECT_EQ(At(5, 5), Color32(0, 0, 255, 255));
    // The resized texture replaces its earlier upload instead of adding a second one.
    EXPECT_EQ(dev.uploadedTextureCount(), 1u);
}

TEST_F(SdlRenderTest, ForgetAndDeathReleaseUploads) {
    auto& dev = backend->sdlDevice();
    auto a = Solid(4, 4, {255, 0, 0, 255});
    auto b = Solid(4, 4, {0, 255, 0, 255});
    Frame({Quad(a.get(), 0, 0, 8, 8), Quad(b.get(), 8, 0, 8, 8)});
    EXPECT_EQ(dev.uploadedTextureCount(), 2u);

    // Takes effect at once, with no frame in between. It drops the device's copy only; the texture
    // still belongs to the test and can be drawn again.
    dev.Forget(a.get());
    EXPECT_EQ(dev.uploadedTextureCount(), 1u);
    const uint64_t uploads = dev.uploadCount();
    Frame({Quad(a.get(), 0, 0, 8, 8)});
    EXPECT_EQ(dev.uploadCount(), uploads + 1) << "a forgotten texture is uploaded again when drawn";
    EXPECT_EQ(At(2, 2), Color32(255, 0, 0, 255));

    // Nobody called Forget for these: the device notices they are gone at the end of the frame.
    a.reset();
    b.reset();
    // An empty frame is enough, because the check for dead textures does not depend on anything
    // being drawn.
    Frame({});
    EXPECT_EQ(dev.uploadedTextureCount(), 0u);

    // Whatever is made next, even at a dead texture's address, draws its own pixels.
    for (int i = 0; i < 8; ++i) {
        // Each texture dies at the end of its pass, so the allocator may reuse its address for the
        // next. Red steps from 0 to 210, which would expose an upload looked up by address alone.
        auto t = Solid(4, 4, {static_cast<uint8_t>(30 * i), 0, 255, 255});
        Frame({Quad(t.get(), 0, 0, 8, 8)});
        EXPECT_EQ(At(2, 2), Color32(static_cast<uint8_t>(30 * i), 0, 255, 255)) << i;
    }
}

TEST_F(SdlRenderTest, ScreenshotIsAPngOfTheFrame) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("jigsaw_sdl_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "shot.png";
    Frame({}, Color(0, 1, 0, 1));
    ASSERT_TRUE(backend->SaveScreenshot(path.string()));

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The height is read from bytes 20 to 23, so the file must be at least that long before it is
    // indexed.
    ASSERT_GT(bytes.size(), 24u);
    // The fixed eight-byte signature that starts every PNG file.
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(magic, magic + 8, bytes.begin()));
    // PNG stores integers with the highest byte first, so a width of 64 is stored as 0, 0, 0, 64.
    auto be32 = [&](size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    // The width sits at 16 because the 8-byte signature is followed by the chunk's 4-byte length
    // and 4-byte type; the height comes 4 bytes later.
    EXPECT_EQ(be32(16), kW);  // the header chunk's width and height
    EXPECT_EQ(be32(20), kH);

    {
        ErrorCounter errors;
        // The parent folders do not exist, so saving must return false and log exactly one error.
        EXPECT_FALSE(backend->SaveScreenshot((dir / "no" / "such" / "folder.png").string()));
        EXPECT_EQ(errors.lines.size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Text

TEST_F(SdlRenderTest, TextRendersWhiteCoverageAndIsCached) {
    TextStyle style{FontFace::Regular, 24};
    auto hello = TextRasterizer::Render(style, "Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_GT(hello->width(), 0);
    // The rendered texture must match the measured size, so text can be laid out from Measure
    // alone.
    EXPECT_EQ(hello->height(), static_cast<int>(TextRasterizer::Measure(style, "Hello").y));
    EXPECT_EQ(hello->width(), static_cast<int>(TextRasterizer::Measure(style, "Hello").x));
    int opaque = 0, clear = 0;
    for (int y = 0; y < hello->height(); ++y)
        for (int x = 0; x < hello->width(); ++x) {
            Color32 p = hello->GetPixel32(x, y);
            // The glyph's shape is held in alpha alone. Colour stays white even in clear texels,
            // so multiplying by a command's colour tints the text without dark fringes.
            ASSERT_EQ(p.r, 255);
            ASSERT_EQ(p.g, 255);
            ASSERT_EQ(p.b, 255);
            // Each comparison adds 0 or 1. Partly covered edge texels fall into neither count.
            opaque += p.a > 200;
            clear += p.a == 0;
        }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(clear, 20);

    size_t entries = TextRasterizer::cacheSize();
    // Compares shared pointers, so the cache must return the same texture object and not merely an
    // equal one.
    EXPECT_EQ(TextRasterizer::Render(style, "Hello"), hello);
    EXPECT_EQ(TextRasterizer::cacheSize(), entries);
    // Face and size are both part of what identifies a cached line, not the text alone.
    EXPECT_NE(TextRasterizer::Render(TextStyle{FontFace::Bold, 24}, "Hello"), hello);
    EXPECT_NE(TextRasterizer::Render(TextStyle{FontFace::Regular, 25}, "Hello"), hello);

    // Empty text gives a null texture, which callers have to allow for.
    EXPECT_EQ(TextRasterizer::Render(style, ""), nullptr);
    TextRasterizer::ClearCache();
    EXPECT_EQ(TextRasterizer::cacheSize(), 0u);
    // The old texture is still held here, so its address cannot be reused and different pointers
    // prove a fresh render.
    EXPECT_NE(TextRasterizer::Render(style, "Hello"), hello) << "a cleared cache renders again";
}

TEST_F(SdlRenderTest, TextMeasureGrowsWithTextAndSize) {
    TextStyle small{FontFace::Regular, 16}, large{FontFace::Regular, 32};
    Vector2 a = TextRasterizer::Measure(small, "Hi");
    Vector2 b = TextRasterizer::Measure(small, "Hi there");
    Vector2 c = TextRasterizer::Measure(large, "Hi there");
    EXPECT_GT(a.x, 0);
    EXPECT_GT(b.x, a.x);
    EXPECT_GT(c.x, b.x);
    EXPECT_GT(c.y, b.y);
    // The line skip may fall short of the measured height by up to one pixel.
    EXPECT_GE(TextRasterizer::LineSkip(large), static_cast<int>(c.y) - 1);
    EXPECT_GT(TextRasterizer::LineSkip(large), TextRasterizer::LineSkip(small));
}

// Text is passed as UTF-8: F013 splits into the bits 1111, 000000 and 010011, which become the
// bytes EF, 80 and 93.
TEST_F(SdlRenderTest, IconFaceDrawsFontAwesomeGlyphs) {
    // U+F013, the cog.
    auto cog = TextRasterizer::Render(TextStyle{FontFace::Icons, 32}, "\xEF\x80\x93");
    ASSERT_NE(cog, nullptr);
    int opaque = 0;
    for (int y = 0; y < cog->height(); ++y)
        for (int x = 0; x < cog->width(); ++x) opaque += cog->GetPixel32(x, y).a > 200;
    EXPECT_GT(opaque, 50);
}

TEST_F(SdlRenderTest, TextTextureDrawsInTheCommandColour) {
    auto text = TextRasterizer::Render(TextStyle{FontFace::Bold, 40}, "W");
    ASSERT_NE(text, nullptr);
    // Drawn at the texture's own size, so no scaling disturbs the colours.
    Frame({Quad(text.get(), 0, 0, static_cast<float>(text->width()), static_cast<float>(text->height()),
                Color(1, 0, 0, 1))});
    int red = 0, other = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color32 p = frame.GetPixel32(x, y);
            // Half-covered edges blend red with the black background and give darker reds, which
            // belong to neither count.
            if (p.r > 200 && p.g == 0 && p.b == 0) ++red;
            if (p.g != 0 || p.b != 0) ++other;
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(other, 0) << "white glyphs tinted red leave no other colour";
}

TEST(SdlTextRasterizerTest, MissingFontIsReportedOnceAndDrawsNothing) {
    ErrorCounter errors;
    // A separate instance, called directly rather than through the shared cache, so its record of
    // reported faces starts empty.
    engine::sdl::SdlTextRasterizer r({"/no/such/font.ttf", "/no/such/bold.ttf", "/no/such/icons.ttf"});
    EXPECT_EQ(r.Render(TextStyle{FontFace::Regular, 20}, "Hello"), nullptr);
    // Another size of the same missing face must not log a second error.
    EXPECT_EQ(r.Render(TextStyle{FontFace::Regular, 30}, "Hello"), nullptr);
    EXPECT_EQ(r.Measure(TextStyle{FontFace::Regular, 20}, "Hello"), Vector2{});
    // Has to stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("/no/such/font.ttf"), std::string::npos);
    EXPECT_EQ(r.Render(TextStyle{FontFace::Bold, 20}, "Hello"), nullptr);
    EXPECT_EQ(errors.lines.size(), 2u) << "each face is reported once";
}

// The cache itself, with a stand-in rasterizer that counts its work.
class TextCacheTest : public ::testing::Test {
protected:
    // Install replaces functions shared by the whole process. Two of these capture the fixture, so
    // they must be replaced again before it is destroyed.
    void SetUp() override {
        TextRasterizer::Install(
            [this](const TextStyle&, const std::string& text) {
                ++renders;
                // One column per byte of text, so "abc" becomes a 3 x 1 texture without any font.
                return std::make_shared<Texture2D>(static_cast<int>(text.size()), 1);
            },
            [this](const TextStyle& s, const std::string& text) {
                ++measures;
                return Vector2{static_cast<float>(text.size() * s.pixelSize),
                               static_cast<float>(s.pixelSize)};
            },
            [](const TextStyle& s, int& ascent, int& lineSkip) {
                ascent = s.pixelSize;
                lineSkip = s.pixelSize + 2;
            });
    }
    // Puts the SDL rasterizer back, which also ends the use of the functions that point into this
    // fixture.
    void TearDown() override { engine::sdl::InstallSdlTextRasterizer(); }
    int renders = 0, measures = 0;
};

TEST_F(TextCacheTest, RendersAndMeasuresEachLineOnce) {
    TextStyle s{FontFace::Regular, 10};
    auto a = TextRasterizer::Render(s, "abc");
    EXPECT_EQ(TextRasterizer::Render(s, "abc"), a);
    EXPECT_EQ(renders, 1);
    // Three characters at 10 pixels each give a width of 30; the height is the pixel size itself.
    EXPECT_EQ(TextRasterizer::Measure(s, "abc"), (Vector2{30, 10}));
    EXPECT_EQ(TextRasterizer::Measure(s, "abc"), (Vector2{30, 10}));
    EXPECT_EQ(measures, 1);
    EXPECT_EQ(TextRasterizer::LineSkip(s), 12);
    // Measuring the rendered line does not add an entry. The exact count also needs the cache to
    // start out empty.
    EXPECT_EQ(TextRasterizer::cacheSize(), 1u);
}

TEST_F(TextCacheTest, OldestLinesLeaveWhenTheCacheIsFull) {
    TextStyle s{FontFace::Regular, 10};
    auto first = TextRasterizer::Render(s, "line 0");
    auto kept = TextRasterizer::Render(s, "line 1");
    for (int i = 2; i < 6000; ++i) {
        TextRasterizer::Render(s, "line " + std::to_string(i));
        if (i % 100 == 0) TextRasterizer::Render(s, "line 1");  // in use: stays
    }
    // The loose bounds show that lines are evicted but many are kept, without tying the test to an
    // exact capacity.
    EXPECT_LT(TextRasterizer::cacheSize(), 6000u);
    EXPECT_GT(TextRasterizer::cacheSize(), 1000u);
    const int before = renders;
    EXPECT_EQ(TextRasterizer::Render(s, "line 1"), kept);
    // An unchanged count shows the line came from the cache even though it is the second oldest.
    EXPECT_EQ(renders, before);
    auto again = TextRasterizer::Render(s, "line 0");
    EXPECT_EQ(renders, before + 1) << "the oldest line was evicted and is rendered again";
    // Eviction does not destroy a texture someone still holds. Because first is alive, the new one
    // must have a different address.
    EXPECT_NE(again, first);
}

TEST_F(TextCacheTest, WithoutARasterizerTextHasNoPixelsButStillASize) {
    TextRasterizer::Install(nullptr, nullptr, nullptr);
    EXPECT_FALSE(TextRasterizer::Installed());
    EXPECT_EQ(TextRasterizer::Render(TextStyle{}, "abc"), nullptr);
    // With no measuring function installed the size is an estimate, so the test asks only that it
    // is positive and grows with the text.
    Vector2 three = TextRasterizer::Measure(TextStyle{FontFace::Regular, 20}, "abc");
    Vector2 six = TextRasterizer::Measure(TextStyle{FontFace::Regular, 20}, "abcdef");
    EXPECT_GT(three.x, 0);
    EXPECT_GT(six.x, three.x);
    EXPECT_GT(TextRasterizer::LineSkip(TextStyle{FontFace::Regular, 20}), 20);
}

// ---------------------------------------------------------------------------------------------
// Input translation

namespace {

// Builds a zeroed event with just the type, keycode and repeat flag. The scancode stays unset, so
// the mapping under test has to work from the keycode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST(SdlInputTranslatorTest, KeysMapToEngineKeys) {
    // Several SDL keys share one engine key: the back key acts as Escape, the equals key as Plus
    // and the question mark as Slash.
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F11, KeyCode::F11},
        {SDLK_SLASH, KeyCode::Slash},
        {SDLK_QUESTION, KeyCode::Slash},
        {SDLK_a, KeyCode::A},
        {SDLK_q, KeyCode::Q},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_7, KeyCode::Alpha7},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_PLUS, KeyCode::Plus},
        {SDLK_EQUALS, KeyCode::Plus},
        {SDLK_KP_PLUS, KeyCode::Plus},
        {SDLK_MINUS, KeyCode::Minus},
        {SDLK_KP_MINUS, KeyCode::Minus},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_BACKSPACE, KeyCode::Backspace},
    };
    engine::sdl::SdlInputTranslator t;
    for (auto [sdlKey, key] : table) {
        auto down = t.Translate(KeyEvent(SDL_KEYDOWN, sdlKey));
        // The result is an optional, empty for events the engine ignores, so it is checked before
        // it is read.
        ASSERT_TRUE(down) << sdlKey;
        EXPECT_EQ(down->type, InputEvent::Type::KeyDown);
        EXPECT_EQ(down->key, key) << sdlKey;
        auto up = t.Translate(KeyEvent(SDL_KEYUP, sdlKey));
        ASSERT_TRUE(up);
        EXPECT_EQ(up->type, InputEvent::Type::KeyUp);
    }
    EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_F2))) << "keys the engine does not know";
    EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_a, 1))) << "a held key repeating";
    EXPECT_TRUE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, 1))) << "held Backspace keeps deleting";
}

TEST(SdlInputTranslatorTest, MouseIsFlippedToTheLowerLeftAndScaledToPixels) {
    engine::sdl::SdlInputTranslator t;
    // Window size in points comes first, then size in pixels.
    t.SetSizes(100, 200, 200, 400);  // a display with two pixels per point
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    auto move = t.Translate(e);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, InputEvent::Type::MouseMove);
    // Both axes double: x is 10 * 2 = 20, and y is 20 * 2 = 40 rows from the top, which is 399 -
    // 40 = 359 from the bottom.
    EXPECT_EQ(move->position, (Vector2{20, 399 - 40}));

    t.SetSizes(100, 200, 100, 200);
    e.motion.y = 0;
    // Flipping uses height minus one, so rows 0 to 199 map onto 199 to 0 and never onto 200.
    EXPECT_EQ(t.Translate(e)->position, (Vector2{10, 199})) << "top row";
    e.motion.y = 199;
    EXPECT_EQ(t.Translate(e)->position, (Vector2{10, 0})) << "bottom row";

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 5;
    b.button.y = 190;
    auto down = t.Translate(b);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::MouseDown);
    // SDL numbers the right button 3; the engine numbers it 1.
    EXPECT_EQ(down->button, 1);
    EXPECT_EQ(down->position, (Vector2{5, 9}));

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1.5f;
    // SDL sets this direction when the system has already reversed the wheel values, so the
    // translator negates them to recover the original sense.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto wheel = t.Translate(w);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->wheel, (Vector2{0, -1.5f})) << "natural scrolling undone";
    // The wheel event sets no position of its own. It takes the one remembered from the button
    // press, where 199 - 190 = 9.
    EXPECT_EQ(wheel->position, (Vector2{5, 9})) << "at the last mouse position";
}

TEST(SdlInputTranslatorTest, TouchesAreFractionsOfTheWindow) {
    engine::sdl::SdlInputTranslator t;
    t.SetSizes(100, 200, 200, 400);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    auto down = t.Translate(e);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::TouchDown);
    EXPECT_EQ(down->fingerId, 7);
    // Fractions scale by the pixel size: 0.25 * 200 = 50 across and 0.75 * 400 = 300 down, which
    // is 400 - 300 = 100 up. Unlike the mouse there is no minus one, as these are not whole rows.
    EXPECT_EQ(down->position, (Vector2{50, 100}));
    e.type = SDL_FINGERMOTION;
    EXPECT_EQ(t.Translate(e)->type, InputEvent::Type::TouchMove);
    e.type = SDL_FINGERUP;
    EXPECT_EQ(t.Translate(e)->type, InputEvent::Type::TouchUp);
}

// A landscape window showing the screens in a column: what lies beside it is painted over.
TEST(SdlInputTranslatorTest, PressesThatBeginOverTheSidesAreDroppedWithTheirRest) {
    engine::sdl::SdlInputTranslator t;
    t.SetSizes(400, 200, 400, 200);
    // Columns 150 to 249 are inside; the 150 on either side are not.
    t.SetViewport(150, 0, 100, 200);
    auto button = [&](Uint32 type, int x) {
        SDL_Event b{};
        b.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.x = x;
        b.button.y = 100;
        return t.Translate(b);
    };
    auto finger = [&](Uint32 type, float x) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.touchId = 1;
        f.tfinger.fingerId = 3;
        f.tfinger.x = x;
        f.tfinger.y = 0.5f;
        return t.Translate(f);
    };
    auto wheel = [&] {
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.preciseY = 1;
        return t.Translate(w);
    };

    // The dropped press still moves the remembered mouse position, which decides the fate of the
    // wheel event that follows.
    EXPECT_FALSE(button(SDL_MOUSEBUTTONDOWN, 20)) << "a press on the left side";
    EXPECT_FALSE(wheel()) << "the wheel over a side";
    // A press is judged by where it began, so a release without an accepted press must not reach
    // the engine.
    EXPECT_FALSE(button(SDL_MOUSEBUTTONUP, 200)) << "its release, even inside";
    auto down = button(SDL_MOUSEBUTTONDOWN, 200);
    ASSERT_TRUE(down) << "a press inside";
    // Positions are relative to the viewport: 200 - 150 = 50.
    EXPECT_EQ(down->position.x, 50);
    EXPECT_TRUE(wheel()) << "the wheel inside";
    auto up = button(SDL_MOUSEBUTTONUP, 390);
    ASSERT_TRUE(up) << "released over the right side, it still ends";
    // 390 - 150 = 240 lies beyond the viewport's width of 100, so the position is passed on
    // without being clamped.
    EXPECT_GT(up->position.x, 100);

    // 0.9 of a 400-pixel window is column 360, outside the viewport; 0.5 is column 200, inside.
    EXPECT_FALSE(finger(SDL_FINGERDOWN, 0.9f)) << "a touch on the right side";
    EXPECT_FALSE(finger(SDL_FINGERMOTION, 0.5f)) << "and its moves";
    EXPECT_FALSE(finger(SDL_FINGERUP, 0.5f)) << "and its end";
    // The end of the dropped touch clears its mark, so a finger number used again starts afresh.
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 0.5f)) << "the same finger, later, inside";
    EXPECT_TRUE(finger(SDL_FINGERMOTION, 0.95f));
    EXPECT_TRUE(finger(SDL_FINGERUP, 0.95f));
}

TEST(SdlInputTranslatorTest, CopiesOfOnePointerAsTheOtherAreDropped) {
    engine::sdl::SdlInputTranslator t;
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    // SDL can present a touch as mouse events too, and a mouse as touches, marking each with a
    // special id. Accepting both would count one press twice.
    m.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(t.Translate(m));
    m.type = SDL_MOUSEMOTION;
    // Button and motion data are members of one union, so the id is set again through the member
    // that matches the new type.
    m.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(t.Translate(m));
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(t.Translate(f));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its UTF-8 text in a small fixed array, so only a short string may be copied
    // in this way.
    std::strcpy(text.text.text, "é");
    auto typed = t.Translate(text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->type, InputEvent::Type::Text);
    EXPECT_EQ(typed->text, "é");
}

// ---------------------------------------------------------------------------------------------
// The window backend, on SDL's dummy video driver (a window with no display behind it).

namespace {

class AppRecorder : public Behaviour {
public:
    // Borrowed, not owned: it must be set before an application event arrives and must outlive
    // this behaviour's callbacks.
    std::vector<std::string>* journal = nullptr;
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal->push_back("quit"); }
};

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
}

}  // namespace

TEST(SdlWindowBackendTest, WithNoDisplayThereIsNoWindowAndAClearError) {
    ScopedEnv display("DISPLAY", nullptr);
    // Names a display that does not exist instead of unsetting the variable, because the Wayland
    // client library falls back to a default name when it is unset.
    ScopedEnv wayland("WAYLAND_DISPLAY", "jigsaw-test-no-such-display");
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ErrorCounter errors;
    EXPECT_EQ(engine::sdl::SdlWindowBackend::Create(), nullptr);
    // Reading the last entry below needs at least one, so an empty list ends the test here.
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines.back().find("--headless"), std::string::npos);
}

TEST(SdlWindowBackendTest, ApplicationEventsReachTheWorld) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    auto window = engine::sdl::SdlWindowBackend::Create();
    ASSERT_NE(window, nullptr);
    // The window backend does not count as headless even on the dummy driver.
    EXPECT_FALSE(window->isHeadless());
    EXPECT_STREQ(window->videoDriver(), "dummy");
    EXPECT_EQ(Screen::width, window->width());
    EXPECT_EQ(Screen::height, window->height());
    EXPECT_GT(window->width(), 0);

    // Declared before the world, so it is destroyed after the world and the recorder's pointer
    // stays valid throughout.
    std::vector<std::string> journal;
    World world;
    auto* rec = GameObject::Create("app")->AddComponent<AppRecorder>();
    rec->journal = &journal;
    world.Step(1 / 60.f);
    // Clears pending input so that the count checked later includes just the finger pushed below.
    Input::Reset();

    std::vector<std::string> dropped;
    // The event outlives this test while the listener refers to a local vector, so the token is
    // kept to remove it at the end.
    auto token = Application::fileDropped.AddListener([&](const std::string& p) { dropped.push_back(p); });

    // Discards whatever creating the window has queued, leaving just the events pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The receiver of a drop event frees its file name through SDL, so the name has to come from
    // SDL's allocator and not be a literal.
    drop.drop.file = SDL_strdup("/tmp/picture.png");
    SDL_PushEvent(&drop);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 3;
    SDL_PushEvent(&finger);
    // One call handles everything queued, and a true result means the application should go on
    // running.
    EXPECT_TRUE(window->PumpEvents(world));
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}))
        << "entering the background is one pause";
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/picture.png"}));
    // The finger is the sole input event; the drop and the background changes take other routes.
    EXPECT_EQ(Input::pendingEventCount(), 1u);
    EXPECT_FALSE(window->isPaused());

    journal.clear();
    Push(SDL_QUIT);
    // A quit makes the pump return false, besides calling the behaviours and marking the world.
    EXPECT_FALSE(window->PumpEvents(world));
    EXPECT_EQ(journal, (std::vector<std::string>{"quit"}));
    EXPECT_TRUE(world.quitRequested());

    // Must happen before the captured vector goes out of scope.
    Application::fileDropped.RemoveListener(token);
    Input::Reset();
}
