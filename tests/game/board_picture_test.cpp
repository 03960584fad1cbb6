/*
 * Checks how a loaded picture becomes the square picture the puzzle board uses. Banded paints a
 * test picture whose centred square differs in colour from the rest, BoardPicture::Fit crops and
 * scales it, and the tests read pixels back to see which part survived. A picture that cannot be
 * used gives a null sprite and a reason.
 */
#include "game/resources/BoardPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/catalog/PieceSizes.h"

namespace {

using engine::Color32;

constexpr Color32 kEdge{200, 30, 30, 255};
constexpr Color32 kMiddle{30, 180, 60, 255};

// A picture whose middle square is one colour and whatever lies beyond it another, so a fit that
// keeps anything but the middle shows.
std::shared_ptr<engine::Sprite> Banded(int w, int h) {
    // At least one offset is 0, and both are for a square: 1800 × 1200 gives side 1200, x0 300 and
    // y0 0, so 300 columns at the left and right get the edge colour.
    const int side = std::min(w, h), x0 = (w - side) / 2, y0 = (h - side) / 2;
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool middle = x >= x0 && x < x0 + side && y >= y0 && y < y0 + side;
            tex->SetPixel32(x, y, middle ? kMiddle : kEdge);
        }
    return engine::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 1.f);
}

TEST(BoardPicture, ABoardSizedSquareIsTakenAsItIs) {
    auto picture = Banded(PieceSizes::kBoardSize, PieceSizes::kBoardSize);
    // Compares pointers: a picture already at board size comes back as the same sprite, not as a
    // copy.
    EXPECT_EQ(BoardPicture::Fit(picture), picture);
}

TEST(BoardPicture, OtherSizesBecomeTheirMiddleSquareAtBoardSize) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{600, 600}, Case{2400, 2400}, Case{1800, 1200}, Case{900, 1500}, Case{256, 256}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::shared_ptr<engine::Sprite> fitted = BoardPicture::Fit(Banded(c.w, c.h));
        ASSERT_TRUE(fitted);
        const engine::Texture2D& tex = *fitted->texture();
        ASSERT_EQ(tex.width(), PieceSizes::kBoardSize);
        ASSERT_EQ(tex.height(), PieceSizes::kBoardSize);
        EXPECT_EQ(fitted->rect().width, float(PieceSizes::kBoardSize));
        // Corners and edges included: nothing of the cut-off bands bleeds in.
        for (int y : {0, 1, 600, 1198, 1199})
            for (int x : {0, 1, 600, 1198, 1199}) EXPECT_EQ(tex.GetPixel32(x, y), kMiddle) << x << "," << y;
    }
}

TEST(BoardPicture, TooSmallTooNarrowOrNoPictureIsRefusedWithAReason) {
    struct Case {
        int w, h;
    };
    // Size alone does not explain the last two refusals: their shorter sides, 300 and 500, exceed
    // the accepted 256. Their shape does: 4:1 and 2.2:1, against 900 × 1500 above, which passes at
    // about 1.67:1.
    for (const Case c : {Case{100, 100}, Case{1200, 300}, Case{500, 1100}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::string why;
        EXPECT_FALSE(BoardPicture::Fit(Banded(c.w, c.h), &why));
        EXPECT_NE(why.find(std::to_string(c.w) + " × " + std::to_string(c.h)), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(BoardPicture::Fit(nullptr, &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
