/*
 * Checks the small copies of the catalog's pictures on disk in the asset folder. The fixture reads
 * the catalog before each test, and the path helpers turn each entry into the places of its small
 * and whole pictures. The tests then check that each copy exists at the right size, that no stray
 * ones lie beside them, and that a sample of them match an area average computed here from the
 * whole picture. The last test goes through the game's own loader instead of the files, so it has
 * to set the data path first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageResources.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "game/catalog/Config.h"
#include "game/home/PictureSource.h"

namespace {

namespace fs = std::filesystem;

constexpr int kThumbSide = 256;

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before they use the bytes.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Where the asset build leaves a picture's small copy: next to the packaged pictures for a
// packaged one, in the content folder under the key "<name>_thumb" for a remote one.
fs::path ThumbnailOf(const ImageData& picture) {
    return picture.isFileLocal ? fs::path("Thumbs") / (picture.fileName + ".jpg")
                               : fs::path("content") / (picture.fileName + "_thumb.jpg");
}
// Follows the same packaged or remote split as ThumbnailOf. Both return paths relative to the
// asset root, which the caller puts in front.
fs::path PictureOf(const ImageData& picture) {
    return fs::path(picture.isFileLocal ? "Sprites" : "content") / (picture.fileName + ".jpg");
}

// The picture as each thumbnail pixel should show it: the mean of the source area the pixel covers,
// source pixels on its border counting by the part inside.
std::vector<double> AreaMeans(const engine::DecodedImage& full, int side) {
    // One scale, taken from the width, serves both axes, so the picture must be square. A 1200
    // pixel side gives 1200 / 256 = 4.6875 source pixels per thumbnail pixel.
    const double scale = static_cast<double>(full.width) / side;
    // Lists the source columns or rows under thumbnail index i with their shares, which add up to
    // 1. With scale 4.6875, i = 1 spans 4.6875 to 9.375: source 4 counts 0.3125 / 4.6875 = 0.067,
    // sources 5 to 8 count 0.213 each, and source 9 counts 0.08.
    auto weights = [&](int i) {
        std::vector<std::pair<int, double>> w;
        const double from = i * scale, to = (i + 1) * scale;
        for (int s = static_cast<int>(from); s < static_cast<int>(std::ceil(to)); ++s)
            w.push_back({s, (std::min<double>(to, s + 1) - std::max<double>(from, s)) / scale});
        return w;
    };
    // Three channels per pixel without alpha, starting at zero because the loops below add into
    // it.
    std::vector<double> out(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (auto [sy, wy] : weights(y))
                for (auto [sx, wx] : weights(x))
                    for (int c = 0; c < 3; ++c)
                        out[(static_cast<size_t>(y) * side + x) * 3 + c] +=
                            wx * wy * full.rgba[(static_cast<size_t>(sy) * full.width + sx) * 4 + c];
    return out;
}

// The picture as plain sampling would show it: the source pixel under each pixel's centre.
std::vector<double> CentreSamples(const engine::DecodedImage& full, int side) {
    const double scale = static_cast<double>(full.width) / side;
    std::vector<double> out(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c) {
                // Adding 0.5 aims at the middle of the covered area: at scale 4.6875, x = 0 reads
                // source column 2 and not column 0.
                const int sx = static_cast<int>((x + 0.5) * scale), sy = static_cast<int>((y + 0.5) * scale);
                out[(static_cast<size_t>(y) * side + x) * 3 + c] =
                    full.rgba[(static_cast<size_t>(sy) * full.width + sx) * 4 + c];
            }
    return out;
}

// Mean absolute difference per channel.
double Difference(const engine::DecodedImage& thumb, const std::vector<double>& expected) {
    double sum = 0;
    // The expected values are packed in threes and the decoded pixels in fours, so the index is
    // converted: i = 5 is pixel 1, channel 2, found at rgba[6]. Alpha is skipped.
    for (size_t i = 0; i < expected.size(); ++i)
        sum += std::fabs(expected[i] - thumb.rgba[i / 3 * 4 + i % 3]);
    return sum / static_cast<double>(expected.size());
}

class ThumbnailsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::sdl::InstallSdlImageCodec();
        engine::RegisterImageResources();
    }

    // A failed ASSERT here keeps the test body from running, so the tests can count on a catalog
    // with at least one picture.
    void SetUp() override {
        root_ = JIGSAW_ASSET_DIR;
        std::vector<uint8_t> text = ReadBytes(root_ / "Data" / "config.json");
        ASSERT_FALSE(text.empty()) << "no catalog in " << root_;
        auto config = Config::FromJson(std::string(text.begin(), text.end()));
        ASSERT_TRUE(config);
        pictures_ = config->UnorderedPictures();
        ASSERT_FALSE(pictures_.empty());
    }
    // Undoes what the loader test changes, so neither its data path nor its cached pictures reach
    // later tests.
    void TearDown() override {
        engine::Paths::SetDataPath("");
        engine::Resources::ClearCache();
    }

    // A failed decode is recorded but doesn't stop the test, and the image is returned anyway.
    // Callers check its size.
    engine::DecodedImage Decode(const fs::path& path) const {
        engine::DecodedImage image;
        std::string error;
        EXPECT_TRUE(engine::ImageCodec::Decode(ReadBytes(root_ / path), image, error))
            << path << ": " << error;
        return image;
    }

    fs::path root_;
    std::vector<ImageData> pictures_;
};

TEST_F(ThumbnailsTest, EveryPictureHasASmallSquareJpegWhereTheTilesLook) {
    for (const ImageData& picture : pictures_) {
        SCOPED_TRACE(picture.fileName);
        const std::vector<uint8_t> bytes = ReadBytes(root_ / ThumbnailOf(picture));
        // Fatal, because the next check reads three bytes. A missing file also ends here, with
        // size 0.
        ASSERT_GE(bytes.size(), 3u) << ThumbnailOf(picture);
        EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) << "JPEG";
        EXPECT_LT(bytes.size(), 64u * 1024u) << "small enough to page through a long list";
        const engine::DecodedImage thumb = Decode(ThumbnailOf(picture));
        EXPECT_EQ(thumb.width, kThumbSide);
        EXPECT_EQ(thumb.height, kThumbSide);
    }
}

TEST_F(ThumbnailsTest, ThereAreNoOthers) {
    std::set<std::string> expected;
    for (const ImageData& picture : pictures_) expected.insert(ThumbnailOf(picture).generic_string());
    // Sets make the comparison independent of the order in which the folders are listed.
    std::set<std::string> found;
    for (const char* folder : {"Thumbs", "content"})
        for (const auto& entry : fs::directory_iterator(root_ / folder)) {
            const std::string relative = fs::relative(entry.path(), root_).generic_string();
            // Anything in Thumbs counts as a small copy, but the content folder also holds whole
            // pictures, so only names with the suffix are taken there.
            if (std::string_view(folder) == "Thumbs" || relative.find("_thumb") != std::string::npos)
                found.insert(relative);
        }
    // Banners are shown whole and have none; nothing is left from pictures the catalog dropped.
    EXPECT_EQ(found, expected);
}

TEST_F(ThumbnailsTest, EachPixelIsTheAverageOfTheAreaItCovers) {
    // A spread of the catalog, packaged and remote.
    for (size_t i = 0; i < pictures_.size(); i += pictures_.size() / 6) {
        const ImageData& picture = pictures_[i];
        SCOPED_TRACE(picture.fileName);
        const engine::DecodedImage full = Decode(PictureOf(picture));
        const engine::DecodedImage thumb = Decode(ThumbnailOf(picture));
        ASSERT_EQ(thumb.width, kThumbSide);
        const double averaged = Difference(thumb, AreaMeans(full, kThumbSide));
        const double sampled = Difference(thumb, CentreSamples(full, kThumbSide));
        // What is left is the JPEG's loss, which plain sampling would add to.
        EXPECT_LT(averaged, 10.0);
        // A relative bound, since detailed pictures differ more under both measures. If sampling
        // is off by 6, the averages must be off by less than 5.1.
        EXPECT_LT(averaged, 0.85 * sampled) << "closer to the averages than to single pixels";
    }
}

TEST_F(ThumbnailsTest, APackagedTileLoadsTheSmallCopyAndTheGameTheWholePicture) {
    engine::Paths::SetDataPath(root_.string());
    for (const ImageData& picture : pictures_) {
        // One packaged picture is enough: the loop skips remote ones and ends after the first that
        // it loads.
        if (!picture.isFileLocal) continue;
        SCOPED_TRACE(picture.fileName);
        auto small = PictureSource::LoadPackagedPicture(picture, true);
        auto whole = PictureSource::LoadPackagedPicture(picture, false);
        ASSERT_TRUE(small && whole);
        EXPECT_EQ(small->texture()->width(), kThumbSide);
        EXPECT_EQ(whole->texture()->width(), 1200);
        break;
    }
}

}  // namespace
