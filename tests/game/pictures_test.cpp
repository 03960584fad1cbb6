/*
 * Checks the packaged pictures and their catalog from three sides: the config parsed with the
 * game's own class, the files in the asset folder, and the plan the generator computes. The
 * fixture loads the config anew for each test, and the tests only read the asset folder. One test
 * holds the packaged config equal to the plan byte for byte, which lets the others start from
 * whichever of the two is handier. The last tests repeat the painting itself, tying a packaged
 * file to the painter code and the encoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "game/catalog/Config.h"
#include "tools/pictures/CatalogPlan.h"
#include "tools/pictures/Painters.h"

// The generated picture set and catalog, read the way the game reads them.
namespace {

namespace fs = std::filesystem;
using pictures::CatalogPlan;
using pictures::PicturePlan;
using pictures::Theme;

constexpr int kSide = 1200;
constexpr int kPatch = 60;
// Brightness spread (0..255) below which a patch offers nothing to match a piece by.
constexpr double kFlatPatch = 3.0;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    // Opened at its end so that tellg gives the size; reading then starts over from the front. A
    // file that cannot be opened comes back as an empty vector, which callers have to check for.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The calmest 60 × 60 patch of a picture, on a grid of half-patch steps.
double CalmestPatch(const engine::DecodedImage& image) {
    // Higher than any real spread, which cannot pass 127.5 for values from 0 to 255. An image
    // smaller than a patch never enters the loops and returns this value.
    double calmest = 1e9;
    // Half-patch steps make neighbours overlap, so a flat spot lying across two patches is still
    // caught. A side of 1200 has starts 0, 30, ... 1140, which is 39 a side and 1521 patches.
    for (int y0 = 0; y0 + kPatch <= image.height; y0 += kPatch / 2)
        for (int x0 = 0; x0 + kPatch <= image.width; x0 += kPatch / 2) {
            double sum = 0, sum2 = 0;
            for (int y = y0; y < y0 + kPatch; ++y)
                for (int x = x0; x < x0 + kPatch; ++x) {
                    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                    // Usual luma weights; they add up to 1, so the brightness stays within 0 to
                    // 255.
                    double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                    sum += l;
                    sum2 += l * l;
                }
            double n = kPatch * kPatch;
            // Standard deviation as the mean of squares minus the square of the mean. Half the
            // pixels at 100 and half at 110 give 11050 - 11025 = 25, a spread of 5. In an even
            // patch, rounding can push the difference just below zero, and the max keeps sqrt from
            // returning NaN.
            calmest = std::min(calmest, std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))));
        }
    return calmest;
}

class PicturesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the codec is process-wide and need not be
    // installed for each test.
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }

    void SetUp() override {
        root_ = JIGSAW_ASSET_DIR;
        std::vector<uint8_t> text = ReadBytes(root_ / "Data" / "config.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // parsed catalog.
        ASSERT_FALSE(text.empty()) << "no catalog in " << root_;
        auto config = Config::FromJson(std::string(text.begin(), text.end()));
        ASSERT_TRUE(config) << "the catalog is not a JSON object";
        config_ = std::move(*config);
        pictures_ = config_.UnorderedPictures();
    }

    // The file a picture's sprite is loaded from: any extension, as the resource loader finds it.
    std::vector<fs::path> FilesNamed(const std::string& folder, const std::string& stem) const {
        std::vector<fs::path> found;
        // With an error code, a folder that cannot be opened gives an empty list instead of an
        // exception. The whole stem is compared, so 1_1 does not pick up 1_10.jpg.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root_ / folder, error))
            if (entry.path().stem() == stem) found.push_back(entry.path());
        return found;
    }

    engine::DecodedImage Decode(const fs::path& path) const {
        engine::DecodedImage image;
        std::string error;
        std::vector<uint8_t> bytes = ReadBytes(path);
        // Does not stop the test, since the function has to return something; after a failed
        // decode the caller's own size checks fail as well.
        EXPECT_TRUE(engine::ImageCodec::Decode(bytes, image, error)) << path << ": " << error;
        return image;
    }

    // A spread of pictures across the catalog: every theme shows up, and the test stays quick.
    std::vector<fs::path> Sample() const {
        std::vector<fs::path> out;
        std::set<Theme> themes;
        // The banner test comes first, so a banner does not use up its theme. insert reports true
        // just for a theme not seen yet, which leaves the first picture of each.
        for (const PicturePlan& p : CatalogPlan::Standard().Pictures())
            if (!p.banner && themes.insert(p.theme).second) out.push_back(root_ / p.RelativePath());
        return out;
    }

    fs::path root_;
    Config config_;
    std::vector<ImageData> pictures_;
};

TEST_F(PicturesTest, TheCatalogHasTheTypesCategoriesAndCollectionsTheScreensNeed) {
    // The daily picture is drawn from the first T pictures of the day, T the number of types, and a
    // first run assigns up to 62 dates.
    EXPECT_GE(config_.images.size(), 64u);
    std::set<std::string> types;
    // insert returns false in second for a value already present, so the uniqueness checks here
    // need no separate search.
    for (const ImageConfig& entry : config_.images)
        EXPECT_TRUE(types.insert(entry.type).second) << entry.type;

    std::vector<CategoryEntry> entries = Config::ParseCategories(config_.categorie);
    ASSERT_GE(entries.size(), 28u) << "20 categories and at least 8 collections";
    std::set<std::string> entryTypes, titles;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(config_.categorie);
        // A category refers to its pictures by type; one that matches no image entry would have
        // nothing to show.
        EXPECT_TRUE(types.contains(entries[i].type)) << "entry " << i << " names no type";
        EXPECT_TRUE(entryTypes.insert(entries[i].type).second) << "type " << entries[i].type << " twice";
        EXPECT_FALSE(entries[i].title.empty()) << "entry " << i;
        EXPECT_TRUE(titles.insert(entries[i].title).second) << entries[i].title;
        EXPECT_EQ(entries[i].title.find_first_of(",;"), std::string::npos) << entries[i].title;
    }
    // The collection list shows these types with a banner: they must be collections.
    for (const std::string banner : {"6", "7", "9", "15", "22"}) {
        auto at = std::find_if(entries.begin(), entries.end(),
                               [&](const CategoryEntry& e) { return e.type == banner; });
        // Fatal, so that the position below is not computed from end(), which would pass the test
        // for a missing type.
        ASSERT_NE(at, entries.end()) << "banner type " << banner;
        // Position alone decides the kind: the first kMainCategoryCount entries are categories and
        // those after them are collections. Moving an entry in the list can therefore change what
        // it is.
        EXPECT_GE(at - entries.begin(), Config::kMainCategoryCount)
            << "banner type " << banner << " is a category";
    }
    // Stored progress is keyed by addresses built on this; it must be the one the game assumes.
    EXPECT_EQ(config_.imageBaseUrl, Config::kDefaultImageBaseUrl);
    EXPECT_TRUE(config_.imageBaseUrl.ends_with("/image/Images/"));
}

TEST_F(PicturesTest, ThePackagedCatalogIsTheOneTheGeneratorPlans) {
    std::vector<uint8_t> text = ReadBytes(root_ / "Data" / "config.json");
    // Compared as text, so spacing and key order count too. A change to the plan needs the
    // packaged file generated again, and a hand edit of that file fails here.
    EXPECT_EQ(std::string(text.begin(), text.end()), CatalogPlan::Standard().ToJson());
}

TEST_F(PicturesTest, EveryPictureIsWhereItsLoaderLooks) {
    size_t local = 0;
    for (const ImageData& picture : pictures_) {
        SCOPED_TRACE(picture.fileName);
        // Looked up by stem in both folders, because the flag in the catalog says where a picture
        // must be and also where it must not be. Two sprites with one stem and different
        // extensions would fail the count.
        std::vector<fs::path> sprites = FilesNamed("Sprites", picture.fileName);
        std::vector<fs::path> content = FilesNamed("content", picture.fileName);
        if (picture.isFileLocal) {
            ++local;
            EXPECT_EQ(sprites.size(), 1u) << "a packaged picture is one sprite resource";
            EXPECT_TRUE(content.empty());
        } else {
            EXPECT_TRUE(fs::exists(root_ / "content" / (picture.fileName + ".jpg")));
            EXPECT_TRUE(sprites.empty()) << "a remote picture is not packaged";
        }
    }
    // Before the tutorial is done, day d of a month shows the d-th packaged picture.
    EXPECT_GE(local, 40u);
}

TEST_F(PicturesTest, EveryTypeHasACoverAndTheBannerTypesHaveBanners) {
    std::set<std::string> fileNames;
    for (const ImageData& picture : pictures_) fileNames.insert(picture.fileName);
    for (const ImageConfig& entry : config_.images)
        EXPECT_TRUE(fileNames.contains(entry.type + "_1")) << entry.type;
    for (const std::string type : {"6", "7", "9", "15", "22"}) {
        std::vector<fs::path> files = FilesNamed("Sprites", type + "_banner");
        // Fatal because files[0] is read next.
        ASSERT_EQ(files.size(), 1u) << type;
        engine::DecodedImage banner = Decode(files[0]);
        // Strictly more than twice as wide: 1080 x 540 would fail, 1080 x 539 passes.
        EXPECT_GT(banner.width, 2 * banner.height) << "a banner is wide";
        EXPECT_LE(banner.width, 1080) << "drawn at its own size in a 1080-wide layout";
    }
}

TEST_F(PicturesTest, TheSelectionScenePreloadsRemotePictures) {
    std::map<std::string, bool> localByName;
    for (const ImageData& picture : pictures_) localByName[picture.fileName] = picture.isFileLocal;
    // Each pair is a type and how many of its pictures are preloaded, counted from 1: {"1", 8}
    // stands for 1_1 to 1_8. Together they name 20 pictures.
    const std::pair<const char*, int> preloaded[] = {{"1", 8}, {"2", 5}, {"3", 6}, {"4", 1}};
    for (auto [type, count] : preloaded)
        for (int i = 1; i <= count; ++i) {
            std::string key = std::string(type) + "_" + std::to_string(i);
            // Must come before the [] below, which would add a missing key with the value false
            // and so pass as a remote picture.
            ASSERT_TRUE(localByName.contains(key)) << key;
            EXPECT_FALSE(localByName[key]) << key << " is served by the content loader";
        }
}

TEST_F(PicturesTest, PicturesAreFullSizeJpegsWithDetailEverywhere) {
    for (const fs::path& path : Sample()) {
        SCOPED_TRACE(path.filename().string());
        std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 3u);
        // The JPEG start marker and the first byte of the marker after it. The extension alone
        // would not show what the file holds.
        EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) << "JPEG";
        engine::DecodedImage image = Decode(path);
        EXPECT_EQ(image.width, kSide);
        EXPECT_EQ(image.height, kSide);
        // The calmest patch decides for the whole picture, so a single flat corner is enough to
        // fail it.
        EXPECT_GE(CalmestPatch(image), kFlatPatch);
    }
}

TEST_F(PicturesTest, NoTwoPicturesAreAlike) {
    std::set<uint64_t> seeds;
    std::map<size_t, std::string> contents;
    for (const PicturePlan& p : CatalogPlan::Standard().Pictures()) {
        // Seeds must differ across the whole plan, banners and different themes included, not just
        // within one theme.
        EXPECT_TRUE(seeds.insert(p.seed).second) << p.fileName;
        std::vector<uint8_t> bytes = ReadBytes(root_ / p.RelativePath());
        // A hash is kept in place of the file, so memory stays small however many pictures there
        // are. Equal hashes are taken to mean equal files.
        size_t hash = std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // emplace leaves an existing entry alone, so on a clash at still names the earlier picture
        // for the message.
        auto [at, fresh] = contents.emplace(hash, p.fileName);
        EXPECT_TRUE(fresh) << p.fileName << " has the same file as " << at->second;
    }
}

TEST(PicturePainters, PaintTheSamePixelsEveryTime) {
    // Themes are reached by casting 0 to kThemeCount - 1, so a new theme is covered once the count
    // includes it. Neither files nor the codec are needed, hence a plain TEST without the fixture.
    for (int t = 0; t < pictures::kThemeCount; ++t) {
        Theme theme = static_cast<Theme>(t);
        SCOPED_TRACE(std::string(pictures::ThemeName(theme)));
        // Theme, seed, variant and size are the same in both calls, so a painter that drew on a
        // clock or on state left by an earlier call would show up as a difference.
        std::vector<uint8_t> first = pictures::PaintPicture(theme, 1234 + t, t, 240, 200).ToRgba8();
        std::vector<uint8_t> second = pictures::PaintPicture(theme, 1234 + t, t, 240, 200).ToRgba8();
        EXPECT_EQ(first, second);
        std::vector<uint8_t> other = pictures::PaintPicture(theme, 99 + t, t, 240, 200).ToRgba8();
        EXPECT_NE(first, other) << "another seed paints another picture";
    }
}

TEST_F(PicturesTest, TheWrittenFileIsWhatThePainterPaints) {
    std::vector<PicturePlan> plan = CatalogPlan::Standard().Pictures();
    // One picture stands for the set, since painting and encoding at full size is slow. It is
    // found by name, so its place in the plan does not matter.
    auto p = std::find_if(plan.begin(), plan.end(), [](const PicturePlan& e) { return e.fileName == "5_1"; });
    ASSERT_NE(p, plan.end());
    pictures::Canvas canvas = pictures::PaintPicture(p->theme, p->seed, p->variant, p->width, p->height);
    std::vector<uint8_t> jpeg =
        engine::sdl::EncodeJPEG(p->width, p->height, canvas.ToRgba8(), CatalogPlan::kJpegQuality);
    // Equal bytes need the same painter, plan values, JPEG quality and encoder behaviour. A change
    // to one of these that alters the output calls for generating the packaged pictures again.
    EXPECT_EQ(jpeg, ReadBytes(root_ / p->RelativePath()));
}

}  // namespace
