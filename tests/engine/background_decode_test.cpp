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
    const std::vector<std::vector<uint8_t>> refused{{}, {1, 2, 3}, std::vector<uint8_t>(64, 0xff), huge};
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(Texture2D::DecodeInBackground(refused[i]), nullptr) << i;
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

}  // namespace
