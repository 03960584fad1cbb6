/*
 * Follows pictures from encoded bytes through the codec into textures, then on to sprites,
 * materials and shader effects. Textures address pixels from the lower left but store the top row
 * first, so many cases use images whose pixels or regions differ, to expose a flip or a channel
 * swap. Decoding runs through a process-wide codec that the image fixture installs once per suite;
 * the case that removes it installs it again. Hand-built PNG and JPEG headers let the refusal
 * cases declare huge sizes without holding any pixels. The resource cases reuse the fixture and
 * point the data path at a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageResources.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialEffects.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::Color32;
using engine::ImageCodec;
using engine::Rect;
using engine::ShaderKind;
using engine::Texture2D;
using Bytes = std::vector<uint8_t>;

class ImageTest : public ::testing::Test {
protected:
    // Runs once per suite, not per test, and also for the resource fixture derived from this one.
    // A test here that changes the codec has to put it back itself.
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }
};

// Every pixel different, alpha included, so any flip, swap or shift shows.
struct Pattern : Texture2D {
    // Pixel (1, 2), for example, becomes (41, 102, 29, 233). The casts wrap modulo 256 for large
    // sizes, so the 40 x 30 use below relies only on the encoded bytes and not on distinct pixels.
    Pattern(int w, int h) : Texture2D(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel32(
                    x, y,
                    Color32(static_cast<uint8_t>(40 * x + 1), static_cast<uint8_t>(50 * y + 2),
                            static_cast<uint8_t>(7 * x + 11 * y), static_cast<uint8_t>(255 - 20 * x - y)));
    }
};

void ExpectSamePixels(const Texture2D& a, const Texture2D& b) {
    // Reads outside a texture clamp to its edge, so without the size checks a smaller picture
    // could still match pixel by pixel. A failed assert leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            EXPECT_EQ(a.GetPixel32(x, y), b.GetPixel32(x, y)) << x << "," << y;
}

bool Near(Color32 c, Color32 want, int tolerance) {
    // The 8-bit channels are promoted to int before the subtraction, so 10 - 20 is -10 and not
    // 246, and abs gives the real distance.
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance && std::abs(c.a - want.a) <= tolerance;
}

std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// ---- Texture2D --------------------------------------------------------------------------------

TEST(Texture2DTest, LowerLeftOriginOverATopRowFirstBuffer) {
    Texture2D t(3, 2);
    t.SetPixel32(0, 0, {1, 2, 3, 4});  // lower-left: first pixel of the last row in memory
    t.SetPixel32(2, 1, {9, 8, 7, 6});  // upper-right: last pixel of the first row
    const auto d = t.data();
    ASSERT_EQ(d.size(), 3u * 2 * 4);
    // The byte offset is ((height - 1 - y) * width + x) * 4. For (0, 0) in this 3 x 2 texture that
    // is (1 * 3 + 0) * 4 = 12, and for (2, 1) it is (0 * 3 + 2) * 4 = 8.
    EXPECT_EQ((std::array<uint8_t, 4>{d[12], d[13], d[14], d[15]}), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ((std::array<uint8_t, 4>{d[8], d[9], d[10], d[11]}), (std::array<uint8_t, 4>{9, 8, 7, 6}));
}

TEST(Texture2DTest, ReadsClampAndOutOfRangeWritesAreIgnored) {
    Pattern t(4, 3);
    const std::vector<uint8_t> before(t.data().begin(), t.data().end());
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {100, 100}, {-100, -100}})
        t.SetPixel32(x, y, {0, 0, 0, 0});
    EXPECT_TRUE(std::equal(before.begin(), before.end(), t.data().begin()));
    EXPECT_EQ(t.GetPixel32(-5, -5), t.GetPixel32(0, 0));
    // Each axis clamps on its own: x = 9 becomes 3 while y = 1 stays as it is.
    EXPECT_EQ(t.GetPixel32(9, 1), t.GetPixel32(3, 1));
    EXPECT_EQ(t.GetPixel32(2, 99), t.GetPixel32(2, 2));
    // A texture without pixels has no edge to clamp to, so the read yields transparent black.
    EXPECT_EQ(Texture2D(0, 0).GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST(Texture2DTest, BilinearSamplesBetweenTexelCentresAndClampsAtEdges) {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, {0, 0, 0, 255});
    t.SetPixel32(1, 0, {255, 255, 255, 255});
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4);  // halfway between the two centres
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.f, 1e-4);  // on the first centre
    // Texel centres sit at half-integers, so the sample position is u * width - 0.5. Here 0.375 *
    // 2 - 0.5 = 0.25, a quarter of the way from black to white.
    EXPECT_NEAR(t.GetPixelBilinear(0.375f, 0.5f).r, 0.25f, 1e-4);
    EXPECT_NEAR(t.GetPixelBilinear(-3.f, 7.f).r, 0.f, 1e-4);
    EXPECT_NEAR(t.GetPixelBilinear(1.f, 0.f).r, 1.f, 1e-4);

    Texture2D column(1, 2);
    column.SetPixel32(0, 1, {255, 0, 0, 255});  // the top texel is red: v grows upwards
    EXPECT_NEAR(column.GetPixelBilinear(0.5f, 0.75f).r, 1.f, 1e-4);
    EXPECT_NEAR(column.GetPixelBilinear(0.5f, 0.25f).r, 0.f, 1e-4);
}

TEST(Texture2DTest, FillAndReinitialize) {
    Texture2D t(2, 2);
    t.Fill({10, 20, 30, 40});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.GetPixel32(i % 2, i / 2), Color32(10, 20, 30, 40));
    t.Reinitialize(5, 1);
    EXPECT_EQ(t.width(), 5);
    EXPECT_EQ(t.height(), 1);
    // 5 x 1 pixels of four bytes make 20. All of them must be zero, so nothing of the earlier fill
    // survives the new size.
    EXPECT_EQ(t.data().size(), 20u);
    EXPECT_TRUE(std::all_of(t.data().begin(), t.data().end(), [](uint8_t b) { return b == 0; }));
}

TEST(MaterialTest, ShadersByNameAndClones) {
    EXPECT_EQ(engine::Material::FromShader("Custom/GreyNormal")->shader(), ShaderKind::Grey);
    EXPECT_EQ(engine::Material::FromShader("Custom/Mystery")->shader(), ShaderKind::Mystery);
    EXPECT_EQ(engine::Material::FromShader("Sprites/Default")->shader(), ShaderKind::Default);
    {
        storage_test::LogCapture log;
        // An unknown name still gives a usable material, so the warning is the only sign that the
        // shader was not found.
        EXPECT_EQ(engine::Material::FromShader("Custom/Nope")->shader(), ShaderKind::Default);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Custom/Nope"));
    }
    auto grey = engine::Material::FromShader("Custom/GreyNormal");
    grey->color = {0.5f, 0.25f, 1.f, 0.75f};
    auto copy = grey->Clone();
    ASSERT_NE(copy, grey);
    EXPECT_EQ(copy->shader(), ShaderKind::Grey);
    EXPECT_EQ(copy->shaderName(), "Custom/GreyNormal");
    EXPECT_EQ(copy->color, grey->color);
    // Changing the clone must leave the source alone, otherwise tinting one object would tint
    // every other one that uses the material.
    copy->color = engine::Color::black();
    EXPECT_NE(grey->color, copy->color);
    // Both calls yield the same shared instance, so a caller that wants its own colour has to
    // clone it first.
    EXPECT_EQ(engine::Material::Default(), engine::Material::Default());
}

// ---- Codec: good files ------------------------------------------------------------------------

TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndTheOrientation) {
    const Pattern source(5, 3);
    const Bytes png = source.EncodeToPNG();
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);

    // The starting size differs from the picture's, so the load has to resize the texture as well
    // as fill it.
    Texture2D decoded(2, 2);
    const uint64_t version = decoded.version();
    std::string error;
    ASSERT_TRUE(decoded.LoadImage(png, &error)) << error;
    ExpectSamePixels(decoded, source);
    EXPECT_GT(decoded.version(), version);  // renderers must upload the new pixels
    // The first bytes in memory are the top-left pixel, in R, G, B, A order.
    const Color32 topLeft = source.GetPixel32(0, 2);
    EXPECT_EQ(
        (std::array<uint8_t, 4>{decoded.data()[0], decoded.data()[1], decoded.data()[2], decoded.data()[3]}),
        (std::array<uint8_t, 4>{topLeft.r, topLeft.g, topLeft.b, topLeft.a}));
}

TEST_F(ImageTest, JpegDecodesWithItsQuadrantsInPlace) {
    // Lower-left red, lower-right green, upper-left blue, upper-right white.
    Texture2D source(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            source.SetPixel32(x, y,
                              y < 16 ? (x < 16 ? Color32(255, 0, 0) : Color32(0, 255, 0))
                                     : (x < 16 ? Color32(0, 0, 255) : Color32(255, 255, 255)));
    const auto jpeg = engine::sdl::EncodeJPEG(32, 32, source.data(), 95);
    ASSERT_GE(jpeg.size(), 3u);
    ASSERT_EQ(jpeg[0], 0xFF);
    ASSERT_EQ(jpeg[1], 0xD8);

    Texture2D decoded(2, 2);
    std::string error;
    ASSERT_TRUE(decoded.LoadImage(jpeg, &error)) << error;
    ASSERT_EQ(decoded.width(), 32);
    ASSERT_EQ(decoded.height(), 32);
    // The samples lie at the centre of each 16 x 16 quadrant, away from the borders where JPEG
    // blurs colours together. The wide tolerance absorbs lossy compression but still tells red,
    // green, blue and white apart.
    for (auto [x, y] : {std::pair{8, 8}, {24, 8}, {8, 24}, {24, 24}})
        EXPECT_TRUE(Near(decoded.GetPixel32(x, y), source.GetPixel32(x, y), 40))
            << x << "," << y << " " << Show(decoded.GetPixel32(x, y));
}

// ---- Codec: refused files ---------------------------------------------------------------------

uint32_t Crc32(const uint8_t* p, size_t n) {
    // PNG's CRC starts from all ones and is inverted at the end, so that leading zero bytes also
    // change the result.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The subtraction turns the low bit into a mask: 1 gives all ones and applies the
        // polynomial, 0 gives zero and leaves a plain shift. This avoids a branch for each bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBe32(Bytes& out, uint32_t v) {
    // PNG stores numbers with the high byte first, so 13 goes out as 0, 0, 0, 13 whatever the byte
    // order of the machine.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // Marks the position after the length field, because the CRC covers the chunk's type and data
    // but not its length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(&out[start], out.size() - start));
}

// A well-formed PNG skeleton (valid CRCs, an IEND) that declares any size and holds no pixels.
Bytes PngDeclaring(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    // Width must come before height. With the 8-byte signature, 4 bytes of length and 4 of type
    // ahead of it, width starts at offset 16 and height at 20, which the cut and patched headers
    // below depend on.
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IEND", {});
    return png;
}

// SOI, an APP0 to walk past, a baseline frame header of that size, then EOI.
Bytes JpegDeclaring(uint16_t width, uint16_t height) {
    // JPEG sizes take two bytes, high byte first, and height precedes width. A width of 9000 is
    // 0x2328 and is written as 0x23, 0x28.
    const auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
    const auto lo = [](uint16_t v) { return static_cast<uint8_t>(v); };
    // clang-format off
    return {0xFF, 0xD8,
            0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F',
            0xFF, 0xC0, 0x00, 0x0B, 0x08, hi(height), lo(height), hi(width), lo(width), 0x01, 0x01, 0x11, 0x00,
            0xFF, 0xD9};
    // clang-format on
}

Bytes Cut(const Bytes& b, size_t keep) {
    // The count must not exceed the size of the input, as the end iterator would then lie beyond
    // the buffer.
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep));
}

struct RefusedCase {
    const char* what;
    Bytes bytes;
    // Matched as a substring, so a case can check the reason and the declared size without fixing
    // the whole wording.
    const char* error;  // a fragment of the message
};

TEST_F(ImageTest, BadFilesAreRefusedWithAClearErrorAndLeaveTheTextureAlone) {
    const Bytes png = Pattern(40, 30).EncodeToPNG();
    // Detailed enough that libjpeg would decode its first half silently, padding the rest.
    Texture2D detailed(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            detailed.SetPixel32(
                x, y, Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)));
    const Bytes jpeg = engine::sdl::EncodeJPEG(256, 256, detailed.data(), 90);
    ASSERT_GT(png.size(), 100u);
    ASSERT_GT(jpeg.size(), 100u);

    Bytes badIdat = png;  // a flipped byte inside IDAT: libpng itself must fail, cleanly
    // The search starts after the 8-byte signature, and its bound keeps both the four compared
    // bytes and the patched byte inside the buffer.
    for (size_t i = 8; i + 8 < badIdat.size(); ++i)
        if (std::memcmp(&badIdat[i], "IDAT", 4) == 0) {
            // The type takes four bytes and the zlib header two more, so this flips the first byte
            // of the compressed stream. The chunk's CRC is left as it was and no longer matches
            // either.
            badIdat[i + 6] ^= 0x5A;
            break;
        }
    Bytes bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  0x28,
                 0,   0,   0,    1, 0, 0, 0, 1, 0, 0, 0,    1, 0, 24, 0};
    // 0x3A is 58: 54 bytes of headers plus one 24-bit pixel padded to a four-byte row. It is a
    // complete picture in another format, so its refusal comes from the format and not from
    // damage.
    bmp.resize(0x3A, 0);
    Bytes gif = {'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 0xFF, 0xFF,
                 0xFF, ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, ';'};
    // The scan header 0xFF 0xDA follows the APP0 segment directly, so a walk over the segments
    // reaches the scan without having met a size.
    Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    Bytes otherFirstChunk = PngDeclaring(4, 4);
    // Offset 12 is the first chunk's type, after the signature and the length. The declared size
    // stays valid, so only the chunk's name can get it refused.
    std::memcpy(&otherFirstChunk[12], "tEXt", 4);

    // The size cases pin down two limits. A side of 8192 passes the size check, failing only later
    // for lack of pixels, while 8193 is refused. 7000 x 7000 has both sides in range but 49
    // million pixels, so the total is limited too. Cutting 12 bytes removes exactly the IEND
    // chunk: length, type and CRC with no data. Keeping 20 bytes ends the header between width and
    // height.
    const RefusedCase cases[] = {
        {"empty", {}, "no image data"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG file"},
        {"a BMP", bmp, "not a PNG or JPEG file"},
        {"a GIF", gif, "not a PNG or JPEG file"},
        {"half a PNG signature", Cut(png, 4), "not a PNG or JPEG file"},
        {"a PNG cut in its pixels", Cut(png, png.size() / 2), "truncated PNG"},
        {"a PNG cut before IEND", Cut(png, png.size() - 12), "truncated PNG"},
        {"a PNG cut in its header", Cut(png, 20), "damaged PNG header"},
        {"a PNG with a bad IDAT", badIdat, "PNG decoding failed"},
        {"a PNG whose first chunk is not IHDR", otherFirstChunk, "damaged PNG header"},
        {"a PNG of no width", PngDeclaring(0, 10), "no size"},
        {"a PNG of 16384 x 16384", PngDeclaring(16384, 16384), "too large: 16384 x 16384"},
        {"a PNG of 9000 x 10", PngDeclaring(9000, 10), "too large: 9000 x 10"},
        {"a PNG of 7000 x 7000", PngDeclaring(7000, 7000), "too large: 7000 x 7000"},
        {"a PNG of 8193 x 1", PngDeclaring(8193, 1), "too large"},
        {"a PNG of 8192 x 1 with no pixels", PngDeclaring(8192, 1), "PNG decoding failed"},  // size accepted
        {"a JPEG cut in its scan", Cut(jpeg, jpeg.size() / 2), "truncated JPEG"},
        {"a JPEG cut in its header", Cut(jpeg, 12), "truncated JPEG"},
        {"a JPEG without a frame header", noFrame, "no frame header"},
        {"a JPEG of 9000 x 10", JpegDeclaring(9000, 10), "too large: 9000 x 10"},
        {"a JPEG of 7000 x 7000", JpegDeclaring(7000, 7000), "too large: 7000 x 7000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh texture for each case keeps one wrongly accepted picture from spoiling the
        // checks of the next.
        Pattern t(3, 3);
        const uint64_t version = t.version();
        std::string error;
        EXPECT_FALSE(t.LoadImage(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        ExpectSamePixels(t, Pattern(3, 3));
        // The version must stand still as well, since a change would make renderers upload pixels
        // that are the same as before.
        EXPECT_EQ(t.version(), version);
    }
}

TEST_F(ImageTest, TrailingZerosAfterTheJpegEndMarkerAreAccepted) {
    Texture2D source(16, 16);
    source.Fill({0, 128, 255, 255});
    Bytes jpeg = engine::sdl::EncodeJPEG(16, 16, source.data());
    // The end marker is then no longer the last thing in the data, so a truncation check that
    // looked only at the final two bytes would refuse this picture.
    jpeg.resize(jpeg.size() + 100, 0);
    Texture2D t(1, 1);
    std::string error;
    EXPECT_TRUE(t.LoadImage(jpeg, &error)) << error;
    EXPECT_EQ(t.width(), 16);
}

TEST(ImageCodecTest, WithoutACodecEveryDecodeFailsClearly) {
    // Takes away both the decoder and the encoder for the whole process, which is why the last
    // line of this test installs the real ones again.
    ImageCodec::Install(nullptr, nullptr);
    Texture2D t(1, 1);
    std::string error;
    EXPECT_FALSE(t.LoadImage(Bytes{0x89, 'P', 'N', 'G'}, &error));
    EXPECT_NE(error.find("no image codec"), std::string::npos) << error;
    EXPECT_TRUE(t.EncodeToPNG().empty());
    // A codec that lies about the size it decoded is not believed.
    ImageCodec::Install(
        [](std::span<const uint8_t>, engine::DecodedImage& out, std::string&) {
            out.width = 4;
            out.height = 4;
            // A 4 x 4 RGBA picture needs 64 bytes and only 8 are supplied. Accepting it would let
            // later pixel reads run past the buffer.
            out.rgba.assign(8, 0);
            return true;
        },
        nullptr);
    EXPECT_FALSE(t.LoadImage(Bytes{1, 2, 3}, &error));
    EXPECT_EQ(t.width(), 1);
    // Later tests that decode or encode would fail without this, as the codec is shared by the
    // process.
    engine::sdl::InstallSdlImageCodec();
}

// ---- Resources --------------------------------------------------------------------------------

class ImageResourcesTest : public ImageTest {
protected:
    void SetUp() override {
        // The data path is set before anything is loaded, so resource names resolve inside this
        // test's own folder. Clearing the registrations before registering keeps loaders from an
        // earlier test out.
        engine::Paths::SetDataPath(assets.path());
        engine::Resources::ResetRegistrations();
        engine::RegisterImageResources();
        // The folder has to exist before Put is called, because an atomic write fails when its
        // parent folder is missing.
        ASSERT_TRUE(engine::FileSystem::CreateFolders(assets / "Pictures"));
    }
    void TearDown() override {
        engine::Resources::ResetRegistrations();
        engine::Paths::SetDataPath("");
    }
    void Put(const std::string& relative, const Bytes& bytes) {
        ASSERT_TRUE(engine::FileSystem::WriteAtomic(assets / relative, std::span<const uint8_t>(bytes)));
    }
    storage_test::TempFolder assets;
};

TEST_F(ImageResourcesTest, TexturesAndWholePictureSpritesFromPackagedFiles) {
    const Pattern source(6, 4);
    Put("Pictures/cat.png", source.EncodeToPNG());
    Texture2D jpegSource(20, 10);
    jpegSource.Fill({250, 250, 0, 255});
    Put("Pictures/sun.jpg", engine::sdl::EncodeJPEG(20, 10, jpegSource.data()));

    auto texture = engine::Resources::Load<Texture2D>("Pictures/cat.jpg");  // the extension is ignored
    ASSERT_TRUE(texture);
    ExpectSamePixels(*texture, source);
    EXPECT_EQ(texture->name, "cat");

    auto sprite = engine::Resources::Load<engine::Sprite>("Pictures/cat");
    ASSERT_TRUE(sprite);
    // Compares pointers, not pixels: the sprite must hold the very texture loaded above, although
    // that was requested with another extension.
    EXPECT_EQ(sprite->texture(), texture);  // one decode, shared
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 6, 4));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.f);
    // Size in world units is pixels divided by pixels per unit: 6 / 100 = 0.06.
    EXPECT_FLOAT_EQ(sprite->size().x, 0.06f);

    auto sun = engine::Resources::Load<engine::Sprite>("Pictures/sun");
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->rect(), Rect(0, 0, 20, 10));
}

TEST_F(ImageResourcesTest, AFileThatIsNotAPictureLoadsAsNothingWithAWarning) {
    Put("Pictures/fake.png", Bytes{'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0});
    storage_test::LogCapture log;
    EXPECT_FALSE(engine::Resources::Load<Texture2D>("Pictures/fake"));
    // The sprite is built on the texture, so a picture that cannot be decoded must give no sprite
    // either, and not one with an empty texture.
    EXPECT_FALSE(engine::Resources::Load<engine::Sprite>("Pictures/fake"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "not a PNG or JPEG file")) << log.All();
}

// ---- Shader effects ---------------------------------------------------------------------------

TEST(MaterialEffectsTest, GreyIsRec709LuminanceWithAlphaKept) {
    Texture2D t(4, 1);
    t.SetPixel32(0, 0, {255, 0, 0, 77});
    t.SetPixel32(1, 0, {0, 255, 0, 255});
    t.SetPixel32(2, 0, {0, 0, 255, 0});
    t.SetPixel32(3, 0, {255, 255, 255, 200});
    auto grey = engine::ApplyShaderEffect(ShaderKind::Grey, t);
    ASSERT_EQ(grey->width(), 4);
    // The weights are 0.2126, 0.7152 and 0.0722, so full red gives 54.2, stored as 54. White must
    // reach 255, so the sum is rounded once: the separately rounded 54, 182 and 18 would give only
    // 254.
    EXPECT_EQ(grey->GetPixel32(0, 0), Color32(54, 54, 54, 77));
    EXPECT_EQ(grey->GetPixel32(1, 0), Color32(182, 182, 182, 255));
    EXPECT_EQ(grey->GetPixel32(2, 0), Color32(18, 18, 18, 0));
    EXPECT_EQ(grey->GetPixel32(3, 0), Color32(255, 255, 255, 200));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 0, 0, 77));  // the source is untouched
}

TEST(MaterialEffectsTest, ARectangleIsCutInTextureCoordinates) {
    const Pattern t(5, 4);
    Texture2D out(1, 1);
    engine::ApplyShaderEffect(ShaderKind::Default, t, Rect(1, 2, 3, 2), out);
    ASSERT_EQ(out.width(), 3);
    ASSERT_EQ(out.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.GetPixel32(x, y), t.GetPixel32(x + 1, y + 2)) << x << "," << y;
    // Fractions widen to whole pixels; anything outside the texture is clipped.
    engine::ApplyShaderEffect(ShaderKind::Default, t, Rect(3.5f, -2, 10, 3.2f), out);
    // Columns 3.5 to 13.5 widen to 3 to 14 and clip at the width of 5, leaving 3 and 4. Rows -2 to
    // 1.2 widen to -2 to 2 and clip at 0, leaving 0 and 1.
    EXPECT_EQ(out.width(), 2);
    EXPECT_EQ(out.height(), 2);
    EXPECT_EQ(out.GetPixel32(0, 0), t.GetPixel32(3, 0));
}

Color32 MeanOf(const Texture2D& t, int x0, int y0, int x1, int y1) {
    // Averages the half-open area from (x0, y0) up to but not including (x1, y1). The area must
    // not be empty, as the sums are divided by its pixel count.
    double sum[4] = {0, 0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = t.GetPixel32(x, y);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    const double n = double(x1 - x0) * (y1 - y0);
    return {static_cast<uint8_t>(std::lround(sum[0] / n)), static_cast<uint8_t>(std::lround(sum[1] / n)),
            static_cast<uint8_t>(std::lround(sum[2] / n)), static_cast<uint8_t>(std::lround(sum[3] / n))};
}

TEST(MaterialEffectsTest, MysteryWipesOutDetail) {
    Texture2D checker(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            checker.SetPixel32(x, y, ((x / 3 + y / 3) % 2) ? Color32(255, 255, 255) : Color32(0, 0, 0));
    auto out = engine::ApplyShaderEffect(ShaderKind::Mystery, checker);
    // Away from the edges (which extend the border pixels into the blur) it is one flat grey.
    int lo = 255, hi = 0;
    for (int y = 40; y < 260; ++y)
        for (int x = 40; x < 260; ++x) {
            const Color32 c = out->GetPixel32(x, y);
            lo = std::min<int>(lo, c.r);
            hi = std::max<int>(hi, c.r);
            ASSERT_EQ(c.a, 255);
        }
    // Equal extremes mean that no trace of the 3-pixel squares is left. Black and white cover
    // equal areas, so the flat value must lie near 127.5.
    EXPECT_EQ(lo, hi);
    EXPECT_NEAR(lo, 128, 1);
}

TEST(MaterialEffectsTest, MysteryKeepsLargeColourRegionsWhereTheyAre) {
    // Left third red, middle green, right third blue; the top quarter black.
    Texture2D t(300, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 300; ++x)
            t.SetPixel32(x, y,
                         y >= 180  ? Color32(0, 0, 0)
                         : x < 100 ? Color32(255, 0, 0)
                         : x < 200 ? Color32(0, 255, 0)
                                   : Color32(0, 0, 255));
    auto out = engine::ApplyShaderEffect(ShaderKind::Mystery, t);
    ASSERT_EQ(out->width(), 300);
    ASSERT_EQ(out->height(), 240);
    // Inside each region, away from the borders, the mean stays within half a posterize step.
    const struct {
        // Upper bounds are exclusive. The boxes keep 10 to 30 pixels away from neighbouring
        // colours, so that blur across a border has little weight in the mean.
        int x0, y0, x1, y1;
    } regions[] = {{10, 10, 80, 150}, {120, 10, 180, 150}, {220, 10, 290, 150}, {10, 200, 290, 235}};
    for (const auto& r : regions) {
        // The same box is averaged in source and result, so a flipped or shifted output would
        // compare one colour with another and miss by far more than the tolerance.
        const Color32 before = MeanOf(t, r.x0, r.y0, r.x1, r.y1);
        const Color32 after = MeanOf(*out, r.x0, r.y0, r.x1, r.y1);
        EXPECT_TRUE(Near(after, before, 32))
            << r.x0 << "," << r.y0 << ": " << Show(after) << " vs " << Show(before);
    }
}

TEST(MaterialEffectsTest, MysteryKeepsAlphaAndTransparentPixelsDoNotDarkenTheirNeighbours) {
    Texture2D t(120, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            t.SetPixel32(x, y, x < 60 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0));
    auto out = engine::ApplyShaderEffect(ShaderKind::Mystery, t);
    for (int y = 0; y < 60; y += 7) {
        // Column 59 is the last opaque one and borders on transparent black. It stays pure white
        // only if the blur weights colours by alpha; a plain average would pull it towards grey.
        EXPECT_EQ(out->GetPixel32(59, y), Color32(255, 255, 255, 255)) << y;
        // Only alpha is checked here, because the colour stored under a fully transparent pixel is
        // not visible.
        EXPECT_EQ(out->GetPixel32(60, y).a, 0) << y;
    }
}

}  // namespace
