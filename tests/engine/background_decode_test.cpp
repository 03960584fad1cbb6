#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

using engine::Color32;
using engine::Texture2D;

namespace {

class BackgroundDecodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }

    static std::vector<uint8_t> Png(int w, int h) {
        Texture2D t(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t.SetPixel32(x, y,
                             Color32(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 7), 3,
                                     static_cast<uint8_t>(100 + x)));
        return t.EncodeToPNG();
    }
};

TEST_F(BackgroundDecodeTest, TheSizeIsKnownAtOnceAndEveryReaderSeesTheDecodedPixels) {
    const std::vector<uint8_t> bytes = Png(30, 20);
    ASSERT_FALSE(bytes.empty());
    auto t = Texture2D::DecodeInBackground(bytes, "atlas");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 30);
    EXPECT_EQ(t->height(), 20);
    EXPECT_EQ(t->name, "atlas");
    const uint64_t version = t->version();

    // Several threads read at once, as composition workers do: all wait for the same pixels.
    std::atomic<int> right{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            const auto px = t->data();
            if (px.size() == 30u * 20u * 4u && t->GetPixel32(4, 3) == Color32(36, 21, 3, 104)) ++right;
        });
    for (auto& r : readers) r.join();
    EXPECT_EQ(right.load(), 4);
    EXPECT_TRUE(t->WaitForPixels());
    EXPECT_EQ(t->version(), version) << "the pixels were the texture's all along";
}

TEST_F(BackgroundDecodeTest, WhatIsNotAPngOfAnAcceptableSizeIsRefusedAtOnce) {
    std::vector<uint8_t> huge = Png(4, 4);
    // Width 9000 in the header: beyond the largest side accepted.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x23, huge[19] = 0x28;
    // 8000 x 5000 is within the limits, but a file this small cannot hold it: a failed decode of it
    // would still cost the 160 MB of a clear texture.
    std::vector<uint8_t> liar = Png(16, 8);
    liar[16] = 0, liar[17] = 0, liar[18] = 0x1f, liar[19] = 0x40;
    liar[20] = 0, liar[21] = 0, liar[22] = 0x13, liar[23] = 0x88;
    const std::vector<std::vector<uint8_t>> refused{
        {}, {1, 2, 3}, std::vector<uint8_t>(64, 0xff), huge, liar};
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(Texture2D::DecodeInBackground(refused[i]), nullptr) << i;
}

// The smallest file a picture can be (one colour all over, packed as tight as deflate goes) is
// still not taken for a lie, by the background decode or by the codec, whatever its format.
TEST_F(BackgroundDecodeTest, TheMostCompressedPicturesStillDecode) {
    const std::vector<uint8_t> clear = Texture2D(1024, 1024).EncodeToPNG();
    const std::vector<uint8_t> grey =
        engine::sdl::EncodeGreyPNG(2048, 1024, std::vector<uint8_t>(2048 * 1024, 0));
    for (const std::vector<uint8_t>* file : {&clear, &grey}) {
        ASSERT_FALSE(file->empty());
        auto t = Texture2D::DecodeInBackground(*file, "plain");
        ASSERT_NE(t, nullptr) << file->size() << " bytes";
        EXPECT_TRUE(t->WaitForPixels());
        engine::DecodedImage image;
        std::string error;
        EXPECT_TRUE(engine::ImageCodec::Decode(*file, image, error)) << error;
    }
}

// SDL_image makes the whole surface a header claims before it reads a pixel: the codec refuses a
// file whose data cannot hold the picture before handing it over, and says why.
TEST_F(BackgroundDecodeTest, TheCodecRefusesAPictureItsDataCannotHold) {
    std::vector<uint8_t> liar = Png(16, 8);
    liar[16] = 0, liar[17] = 0, liar[18] = 0x1f, liar[19] = 0x40;
    liar[20] = 0, liar[21] = 0, liar[22] = 0x13, liar[23] = 0x88;
    engine::DecodedImage image;
    std::string error;
    EXPECT_FALSE(engine::ImageCodec::Decode(liar, image, error));
    EXPECT_NE(error.find("cannot hold 8000 x 5000"), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
}

TEST_F(BackgroundDecodeTest, ABodyThatFailsToDecodeLeavesAClearTextureAndSaysSo) {
    std::vector<uint8_t> bytes = Png(16, 8);
    bytes.resize(40);  // the header survives, the picture does not
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    auto t = Texture2D::DecodeInBackground(bytes, "broken");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->WaitForPixels());
    engine::Log::SetSink(previous);
    ASSERT_EQ(t->data().size(), 16u * 8u * 4u);
    EXPECT_EQ(t->GetPixel32(3, 3), Color32(0, 0, 0, 0));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
}

TEST_F(BackgroundDecodeTest, ATextureDroppedBeforeAnyReadFinishesCleanly) {
    for (int i = 0; i < 4; ++i) {
        auto t = Texture2D::DecodeInBackground(Png(64, 64));
        ASSERT_NE(t, nullptr);
    }
}

// Masks and shading decode straight into one or two bytes a pixel: a grey file's levels are a
// mask's alpha, a file with alpha gives its alpha (and its grey level), and the compact texture
// reads back as the white (or grey) picture with that alpha.
TEST_F(BackgroundDecodeTest, CompactFormatsDecodeStraightFromGreyAndColourFiles) {
    std::vector<uint8_t> levels(20 * 10);
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<uint8_t>(i * 13);
    const std::vector<uint8_t> grey = engine::sdl::EncodeGreyPNG(20, 10, levels);
    ASSERT_FALSE(grey.empty());
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        engine::TextureFormat format;
        Color32 atTopLeft, atX5Y3;  // GetPixel32(0, 9) and GetPixel32(5, 3) (lower-left origin)
    };
    const std::vector<uint8_t> colour = Png(20, 10);
    const std::vector<Case> cases{
        {"grey file as a mask",
         grey,
         engine::TextureFormat::Alpha8,
         {255, 255, 255, 0},
         {255, 255, 255, static_cast<uint8_t>((6 * 20 + 5) * 13)}},
        {"colour file as a mask",
         colour,
         engine::TextureFormat::Alpha8,
         {255, 255, 255, 100},
         {255, 255, 255, 105}},
        {"colour file as shading",
         colour,
         engine::TextureFormat::GreyAlpha16,
         {0, 0, 0, 100},
         {45, 45, 45, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = Texture2D::DecodeInBackground(c.file, c.what, c.format);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->WaitForPixels());
        EXPECT_EQ(t->format(), c.format);
        EXPECT_EQ(t->data().size(), 20u * 10u * static_cast<size_t>(engine::BytesPerPixel(c.format)));
        EXPECT_EQ(t->GetPixel32(0, 9), c.atTopLeft);
        EXPECT_EQ(t->GetPixel32(5, 3), c.atX5Y3);
        // Widened back, every pixel is the one GetPixel32 reads.
        const std::vector<uint8_t> rgba = t->ToRGBA32();
        const Color32 p(rgba[(6 * 20 + 5) * 4], rgba[(6 * 20 + 5) * 4 + 1], rgba[(6 * 20 + 5) * 4 + 2],
                        rgba[(6 * 20 + 5) * 4 + 3]);
        EXPECT_EQ(p, c.atX5Y3);
    }
}

}  // namespace
