/*
 * Checks the picture catalog from its JSON text to the list the game shows. Config expands its
 * image entries into pictures, local names before remote ones, and init then puts them into an
 * order that is drawn once a day and kept in PlayerPrefs under "day" and "sibIndex".
 * CatalogLookups loads the packaged file and searches the one shared Config in its static
 * configData. The fixture gives a test its own preferences folder, a fixed random seed and no
 * loaded catalog, because all three are global state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <sstream>

#include "engine/StorageTestSupport.h"
#include "engine/core/Random.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"

using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

std::vector<std::string> FileNames(const std::vector<ImageData>& list) {
    std::vector<std::string> names;
    for (const auto& image : list) names.push_back(image.fileName);
    return names;
}

// Meant for orders the catalog wrote itself: std::stoi throws on an empty or non-numeric part, and
// a comma at the very end passes unnoticed. Malformed orders are therefore judged by Config::init,
// not by this helper.
std::vector<int> ParseInts(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoi(part));
    return out;
}

// Sorting must give exactly 0, 1, … count − 1, so a wrong length, a gap, a duplicate and an index
// out of range all fail.
bool IsPermutation(const std::vector<int>& order, size_t count) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

Config CatalogOf(std::vector<ImageConfig> images) {
    Config config;
    config.images = std::move(images);
    return config;
}

// Three types, eight pictures: A_1 A_2 (local) A_3 (remote), B_1 (remote), C_1 C_2 C_3 C_4 (local).
Config EightPictures() {
    // Unordered positions 0 to 7 are A_1, A_2, A_3, B_1, C_1, C_2, C_3, C_4. The stored orders in
    // the tests below index this list.
    return CatalogOf({{"A", "1,2", "3"}, {"B", "", "1"}, {"C", "1,2,3,4", ""}});
}

class CatalogTest : public ::testing::Test {
protected:
    storage_test::TempFolder folder;
    void SetUp() override {
        // Preferences go to a temporary folder, which as a fixture member is removed after
        // TearDown has closed them.
        PlayerPrefs::Open(folder.path());
        engine::Random::InitState(1234);
        // The catalog pointer is static, so one left by an earlier test would answer the lookups
        // of the next.
        CatalogLookups::configData.reset();
    }
    void TearDown() override {
        CatalogLookups::configData.reset();
        PlayerPrefs::Close();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Expansion into pictures

TEST(CatalogExpansion, LocalNamesComeFirstAndEmptyEntriesMakeNoPicture) {
    // "3,,4" splits into three names, one of them blank. Expansion skips the blank and makes T_3
    // and T_4, while getNumImage counts it: 2 local + 3 store = 5. A list that is blank altogether
    // counts as 0.
    Config config = CatalogOf({{"T", "1,2", "3,,4"}, {"E", "", ""}});
    std::vector<ImageData> pictures = config.UnorderedPictures();

    ASSERT_EQ(FileNames(pictures), (std::vector<std::string>{"T_1", "T_2", "T_3", "T_4"}));
    EXPECT_EQ(pictures[0], ImageData("T", "local/T_1", true, "T_1"));
    EXPECT_EQ(pictures[1].url, "local/T_2");
    EXPECT_EQ(pictures[2],
              ImageData("T", std::string(Config::kDefaultImageBaseUrl) + "T_3.jpg", false, "T_3"));
    EXPECT_EQ(pictures[3].url, std::string(Config::kDefaultImageBaseUrl) + "T_4.jpg");
    EXPECT_FALSE(pictures[3].isFileLocal);

    // The empty store entry still counts as a name.
    EXPECT_EQ(config.getNumImage("T"), 5);
    EXPECT_EQ(config.getNumImage("E"), 0);
    EXPECT_EQ(config.getNumImage("missing"), 0);
}

TEST(CatalogExpansion, TypesKeepFileOrderAndTheFirstEntryOfATypeIsCounted) {
    Config config = CatalogOf({{"2", "", "9"}, {"1", "5", ""}, {"2", "1,2,3", "4"}});
    EXPECT_EQ(FileNames(config.UnorderedPictures()),
              (std::vector<std::string>{"2_9", "1_5", "2_1", "2_2", "2_3", "2_4"}));
    // Both entries of type 2 produce pictures, five in all, but the count stops at the first
    // entry, which holds the single name 9.
    EXPECT_EQ(config.getNumImage("2"), 1);
}

TEST(CatalogExpansion, RemoteAddressesUseTheCatalogBaseAndLocalOnesNever) {
    auto config = Config::FromJson(
        R"({"images":[{"type":"3","local":"12","store":"7"}],"imageBaseUrl":"https://cdn.test/image/Images/"})");
    ASSERT_TRUE(config);
    // A remote address is base + type_name + ".jpg", and the base from the JSON replaces the
    // default. The local picture keeps its local/ path whatever the base is.
    std::vector<ImageData> pictures = config->UnorderedPictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].url, "local/3_12");
    EXPECT_EQ(pictures[1].url, "https://cdn.test/image/Images/3_7.jpg");
    for (const auto& image : pictures)
        EXPECT_EQ(ImageData::getFileName(image.url).rfind(image.fileName, 0), 0u);
    // The default base is a fixed address ending in image/Images/.
    std::string base = Config::kDefaultImageBaseUrl;
    EXPECT_TRUE(base.ends_with("/image/Images/"));
    EXPECT_TRUE(base.starts_with("https://"));
}

TEST(CatalogExpansion, APackagedPictureIgnoresTheAddressItIsGiven) {
    // The local flag decides: when it is set, the constructor builds the address from the file
    // name and drops the one passed in.
    EXPECT_EQ(ImageData("3", "https://elsewhere/3_7.jpg", true, "3_7").url, "local/3_7");
    EXPECT_EQ(ImageData("3", "https://elsewhere/3_7.jpg", false, "3_7").url, "https://elsewhere/3_7.jpg");
}

TEST(CatalogExpansion, FileNameIsWhatFollowsTheLastSlash) {
    // Text without a slash comes back whole, and text that ends in a slash gives an empty name.
    // The extension is kept.
    struct Case {
        const char* url;
        const char* fileName;
    } cases[] = {
        {"local/3_7", "3_7"},
        {"https://images.test/image/Images/5_1.jpg", "5_1.jpg"},
        {"plain", "plain"},
        {"ends/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageData::getFileName(c.url), c.fileName) << c.url;
}

TEST(CatalogExpansion, CategoryListKeepsPositionsAndTakesTheTitleUpToTheNextComma) {
    // The blank between the two semicolons stays as an empty entry, so "4,Art" keeps position 4
    // counted from 0. The semicolon at the end adds nothing, and "2,Nature,extra" loses what
    // follows its second comma.
    auto entries = Config::ParseCategories("1,Animals;2,Nature,extra;3;;4,Art;");
    std::vector<CategoryEntry> expected{{"1", "Animals"}, {"2", "Nature"}, {"3", ""}, {"", ""}, {"4", "Art"}};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(Config::ParseCategories("").empty());
}

// ---------------------------------------------------------------------------------------------
// The JSON form

TEST(CatalogJson, WritesTheKeysInTheirOrderAndReadsAbsentListsAsEmpty) {
    auto config =
        Config::FromJson(R"({"categorie":"1,A","images":[{"type":"1","local":"1","store":""}],"unknown":5})");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->groups.empty());
    EXPECT_TRUE(config->lstImage.empty());
    EXPECT_TRUE(config->collection.empty());
    EXPECT_EQ(config->imageBaseUrl, Config::kDefaultImageBaseUrl);
    // The default base address is left out of the output, and so is the unknown key. The round
    // trip below shows that a base other than the default is written, as the last key.
    EXPECT_EQ(
        config->ToJson(),
        R"({"groups":[],"lstImage":[],"images":[{"type":"1","local":"1","store":""}],"categorie":"1,A","collection":[]})");
}

TEST(CatalogJson, RoundTripsEveryRecordByteForByte) {
    const std::string text =
        R"({"groups":[{},{}],"lstImage":[{"type":"1","url":"local/1_1","isFileLocal":true,"fileName":"1_1"}],)"
        R"("images":[{"type":"1","local":"1","store":"2,3"}],"categorie":"1,One;2,Two",)"
        R"("collection":[{"name":"Sea","urlTheme":"t","images":[{"type":"2","url":"u","isFileLocal":false,"fileName":"2_1"}]}],)"
        R"("imageBaseUrl":"https://cdn.test/image/Images/"})";
    auto config = Config::FromJson(text);
    ASSERT_TRUE(config);
    // The group records are empty objects, so their number is all that has to survive reading and
    // writing.
    EXPECT_EQ(config->groups.size(), 2u);
    EXPECT_EQ(config->collection.at(0).images.at(0).fileName, "2_1");
    EXPECT_EQ(config->ToJson(), text);
}

TEST(CatalogJson, RejectsTextThatIsNotAnObjectAndIgnoresValuesOfTheWrongKind) {
    // The outermost value must be an object: valid JSON of another kind, such as an array, a
    // string or null, is refused like broken text.
    for (const char* bad : {"", "{", "[1,2]", "\"text\"", "null", "{\"images\":[}"})
        EXPECT_FALSE(Config::FromJson(bad)) << bad;

    storage_test::LogCapture log;
    auto config = Config::FromJson(
        R"({"images":[{"type":"1","local":"1"},7,{"type":2}],"categorie":5,"imageBaseUrl":""})");
    ASSERT_TRUE(config);
    // Inside the object reading is lenient. The bare 7 is dropped, while the record whose type is
    // a number is kept with an empty type, so two of the three elements remain.
    ASSERT_EQ(config->images.size(), 2u);
    EXPECT_EQ(config->images[0].local, "1");
    EXPECT_EQ(config->images[1].type, "");
    EXPECT_EQ(config->categorie, "");
    EXPECT_EQ(config->imageBaseUrl, Config::kDefaultImageBaseUrl);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "wrong kind"));
}

// ---------------------------------------------------------------------------------------------
// The day's order

TEST_F(CatalogTest, FirstOpeningOfADayDrawsAnOrderAndTheSameDayReusesIt) {
    // The order and the total are logged at Info, so the level is lowered while init runs and put
    // back to Warning straight after.
    engine::Log::SetMinLevel(LogLevel::Info);
    storage_test::LogCapture log;
    Config first = EightPictures();
    // The result tells whether a new order was drawn: true here, false when the stored order of
    // the same day is reused.
    EXPECT_TRUE(first.init("3/9/2025"));
    engine::Log::SetMinLevel(LogLevel::Warning);

    EXPECT_EQ(PlayerPrefs::GetString("day"), "3/9/2025");
    std::string stored = PlayerPrefs::GetString("sibIndex");
    std::vector<int> order = ParseInts(stored);
    ASSERT_TRUE(IsPermutation(order, 8)) << stored;
    // Blanks would make the order unusable the next time it is read, because an entry with a space
    // in it is rejected.
    EXPECT_EQ(stored.find(' '), std::string::npos);
    EXPECT_TRUE(log.Has(LogLevel::Info, stored));
    EXPECT_TRUE(log.Has(LogLevel::Info, "total imgage is 8"));

    // lstImage follows the stored positions of the unordered list.
    std::vector<ImageData> unordered = first.UnorderedPictures();
    // Position j of the shown list holds the picture whose unordered index is the j-th stored
    // number.
    ASSERT_EQ(first.lstImage.size(), 8u);
    for (size_t j = 0; j < order.size(); ++j)
        EXPECT_EQ(first.lstImage[j], unordered[static_cast<size_t>(order[j])]);

    engine::Random::InitState(99);  // a fresh draw would now come out differently
    Config again = EightPictures();
    EXPECT_FALSE(again.init("3/9/2025"));
    EXPECT_EQ(again.lstImage, first.lstImage);
    EXPECT_EQ(PlayerPrefs::GetString("sibIndex"), stored);
}

TEST_F(CatalogTest, AStoredOrderOfTheDayIsAppliedAsWritten) {
    PlayerPrefs::SetString("day", "3/9/2025");
    // The unordered list is A_1, A_2, A_3, so the order 2,0,1 must give A_3, A_1, A_2. Applying it
    // the other way round would give A_2, A_3, A_1.
    PlayerPrefs::SetString("sibIndex", "2,0,1");
    Config config = CatalogOf({{"A", "1,2", "3"}});
    EXPECT_FALSE(config.init("3/9/2025"));
    EXPECT_EQ(FileNames(config.lstImage), (std::vector<std::string>{"A_3", "A_1", "A_2"}));
}

TEST_F(CatalogTest, TheFirstOpeningOnANewDayDrawsANewOrderAndRewritesIt) {
    const std::string identity = "0,1,2,3,4,5,6,7";
    PlayerPrefs::SetString("day", "3/8/2025");
    // This order is valid for eight pictures, so the older day is the sole reason to replace it.
    PlayerPrefs::SetString("sibIndex", identity);
    Config config = EightPictures();
    EXPECT_TRUE(config.init("3/9/2025"));
    EXPECT_EQ(PlayerPrefs::GetString("day"), "3/9/2025");
    std::string drawn = PlayerPrefs::GetString("sibIndex");
    // A random draw could repeat the old order once in 40320 times; the fixed seed from SetUp
    // keeps the outcome the same on every run.
    EXPECT_NE(drawn, identity);
    EXPECT_TRUE(IsPermutation(ParseInts(drawn), 8));

    // And that new order holds for the rest of the new day.
    Config later = EightPictures();
    EXPECT_FALSE(later.init("3/9/2025"));
    EXPECT_EQ(later.lstImage, config.lstImage);
}

TEST_F(CatalogTest, AStoredOrderThatDoesNotFitTheCatalogIsReplacedByAFreshOne) {
    struct Case {
        const char* stored;
        const char* why;
    } cases[] = {
        {"0,1,2,3,4,5,6", "too short"},
        {"0,1,2,3,4,5,6,7,8", "too long"},
        {"0,1,2,3,4,5,6,8", "index out of range"},
        {"0,1,2,3,4,5,6,-1", "negative index"},
        {"0,1,2,3,4,5,6,6", "duplicate"},
        {"0,1,2,x,4,5,6,7", "not a number"},
        {"0,1,2, 3,4,5,6,7", "space"},
        {"0,1,2,3,4,5,6,7,", "trailing comma"},
        {"0,1,2,,3,4,5,6", "empty entry"},
        {"0,1,2,3,4,5,6,99999999999999999999", "overflow"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The stored day matches, so the unusable order alone must cause the new draw. It is
        // written again for each case because the previous case replaced it.
        PlayerPrefs::SetString("day", "3/9/2025");
        PlayerPrefs::SetString("sibIndex", c.stored);
        // Created inside the loop so that a warning from an earlier case cannot satisfy the check
        // for this one.
        storage_test::LogCapture log;
        Config config = EightPictures();
        EXPECT_TRUE(config.init("3/9/2025"));
        std::string rewritten = PlayerPrefs::GetString("sibIndex");
        EXPECT_TRUE(IsPermutation(ParseInts(rewritten), 8)) << rewritten;
        // Every picture appears exactly once.
        std::vector<std::string> names = FileNames(config.lstImage);
        // A set drops duplicates, so eight names mean that no picture is missing or repeated.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "does not fit"));
    }
}

TEST_F(CatalogTest, AnEmptyCatalogKeepsAnEmptyOrderAcrossTheDay) {
    Config config;
    EXPECT_TRUE(config.init("3/9/2025"));
    EXPECT_EQ(PlayerPrefs::GetString("sibIndex"), "");
    Config again;
    // An empty order is a perfect fit for zero pictures, so it is reused, although the same empty
    // text was refused for eight pictures above. The stored day tells this apart from a first
    // opening.
    EXPECT_FALSE(again.init("3/9/2025"));
    EXPECT_TRUE(again.lstImage.empty());
}

TEST_F(CatalogTest, PicturesAlreadyInTheFileStayAtTheHead) {
    Config config = CatalogOf({{"A", "1,2", ""}});
    config.lstImage.push_back(ImageData("Z", "local/Z_1", true, "Z_1"));
    // The drawn order covers just the pictures expanded from the image entries. They are appended
    // after what lstImage already holds, so Z_1 stays first whatever is drawn.
    config.init("3/9/2025");
    ASSERT_EQ(config.lstImage.size(), 3u);
    EXPECT_EQ(config.lstImage[0].fileName, "Z_1");
}

TEST_F(CatalogTest, TodayIsAnInvariantShortDate) {
    std::string today = Config::TodayShortDate();
    int month = 0, day = 0, year = 0;
    char tail = 0;
    // The extra %c catches trailing text: "3/9/2025" converts three values, and anything behind
    // the year would make it four.
    ASSERT_EQ(std::sscanf(today.c_str(), "%d/%d/%d%c", &month, &day, &year, &tail), 3) << today;
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
    EXPECT_GE(year, 2024);
    EXPECT_NE(today[0], '0');  // M/d, never MM/dd
}

TEST(CatalogRandomize, EmptiesTheInputAndEveryElementCanComeFirstOrLast) {
    engine::Random::InitState(7);
    std::vector<int> firsts(4, 0), lasts(4, 0);
    // With an even shuffle a count is about 100 and typically strays by 9 or so, which leaves the
    // bound of 50 far away. The fixed seed makes the run repeatable.
    for (int round = 0; round < 400; ++round) {
        std::vector<int> input{0, 1, 2, 3};
        std::vector<int> out = Config::Randomize(input);
        // The function takes its elements out of the list it is given, so a caller that still
        // needs the input must pass a copy.
        EXPECT_TRUE(input.empty());
        ASSERT_TRUE(IsPermutation(out, 4));
        ++firsts[static_cast<size_t>(out.front())];
        ++lasts[static_cast<size_t>(out.back())];
    }
    // Each about 100 of 400; an off-by-one in the range would leave one at 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(firsts[static_cast<size_t>(i)], 50) << i;
        EXPECT_GT(lasts[static_cast<size_t>(i)], 50) << i;
    }
    std::vector<int> none;
    EXPECT_TRUE(Config::Randomize(none).empty());
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST_F(CatalogTest, LookupsFindTheExactPictureInListOrder) {
    PlayerPrefs::SetString("day", "3/9/2025");
    // Type 15 comes first, so a prefix or suffix match would find 15_1 for type 5.
    PlayerPrefs::SetString("sibIndex", "0,1,2,3,4");
    // The stored order keeps the expansion order: 15_1, 5_2, 5_1, 55_1, 55_11. The types and names
    // are picked so that a loose match on part of a file name would hit a wrong picture.
    auto config = std::make_shared<Config>(CatalogOf({{"15", "1", ""}, {"5", "2", "1"}, {"55", "1", "11"}}));
    EXPECT_FALSE(config->init("3/9/2025"));
    CatalogLookups::configData = config;

    auto cover = CatalogLookups::getImageData("5", "1");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->fileName, "5_1");
    EXPECT_EQ(cover->type, "5");
    EXPECT_FALSE(CatalogLookups::getImageData("5", "3"));

    // 5_2 precedes 5_1 because local names are expanded before store names; the lookup returns
    // list order and does not sort.
    EXPECT_EQ(FileNames(CatalogLookups::getImageType("5")), (std::vector<std::string>{"5_2", "5_1"}));
    EXPECT_TRUE(CatalogLookups::getImageType("").empty());

    std::string remote = std::string(Config::kDefaultImageBaseUrl) + "55_11.jpg";
    ASSERT_TRUE(CatalogLookups::getImageDataByURL(remote));
    EXPECT_EQ(CatalogLookups::getImageDataByURL(remote)->fileName, "55_11");
    // A search by address needs the complete address: the local/ prefix for packaged pictures, and
    // the base and .jpg for remote ones. The bare file name finds nothing.
    EXPECT_EQ(config->getImageByURL("local/5_2")->fileName, "5_2");
    EXPECT_FALSE(config->getImageByURL("local/5_1"));  // 5_1 is remote
    EXPECT_FALSE(config->getImageByURL("5_2"));

    EXPECT_EQ(FileNames(config->GetImageLocal()), (std::vector<std::string>{"15_1", "5_2", "55_1"}));
}

TEST_F(CatalogTest, LookupsFindNothingWithoutACatalog) {
    // Without a loaded catalog the lookups must give empty results and not touch the null pointer.
    EXPECT_FALSE(CatalogLookups::getImageData("1", "1"));
    EXPECT_FALSE(CatalogLookups::getImageDataByURL("local/1_1"));
    EXPECT_TRUE(CatalogLookups::getImageType("1").empty());
}

TEST_F(CatalogTest, AMissingOrMalformedPackagedCatalogLeavesNoCatalog) {
    storage_test::TempFolder assets;
    engine::Paths::SetDataPath(assets.path());
    // The resource cache is global, so it is emptied whenever the data path or the file changes;
    // otherwise a result from before the change could be returned.
    engine::Resources::ClearCache();
    std::filesystem::create_directories(assets / "Data");
    {
        storage_test::LogCapture log;
        EXPECT_FALSE(CatalogLookups::LoadPackaged("Data/config"));
        // A failed load has to leave the pointer null, so later lookups find nothing and do not
        // work on a half-read catalog.
        EXPECT_FALSE(CatalogLookups::configData);
        EXPECT_TRUE(log.Has(LogLevel::Error, "Data/config"));
    }
    storage_test::WriteFile(assets / "Data/config.json", "{\"images\":[");
    engine::Resources::ClearCache();
    {
        storage_test::LogCapture log;
        EXPECT_FALSE(CatalogLookups::LoadPackaged("Data/config"));
        EXPECT_TRUE(log.Has(LogLevel::Error, "not a JSON object"));
    }
    storage_test::WriteFile(assets / "Data/config.json",
                            R"({"images":[{"type":"1","local":"1,2","store":"3"}]})");
    engine::Resources::ClearCache();
    EXPECT_TRUE(CatalogLookups::LoadPackaged("Data/config"));
    ASSERT_TRUE(CatalogLookups::configData);
    // LoadPackaged also runs the daily ordering, since lstImage is filled here without a separate
    // call to init.
    EXPECT_EQ(CatalogLookups::configData->lstImage.size(), 3u);
    engine::Paths::SetDataPath("");
    engine::Resources::ClearCache();
}

TEST_F(CatalogTest, ThePackagedCatalogExpandsIntoUniquePictures) {
    engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
    engine::Resources::ClearCache();
    if (!engine::Resources::Resolve("Data/config")) {
        // GTEST_SKIP returns from the test at once, so the data path has to be restored before it.
        engine::Paths::SetDataPath("");
        GTEST_SKIP() << "no packaged catalog in " << JIGSAW_ASSET_DIR;
    }
    ASSERT_TRUE(CatalogLookups::LoadPackaged());
    const Config& config = *CatalogLookups::configData;
    EXPECT_FALSE(config.lstImage.empty());
    std::set<std::string> urls, fileNames;
    for (const auto& image : config.lstImage) {
        urls.insert(image.url);
        fileNames.insert(image.fileName);
        // rfind with position 0 can match just at the start, so the check means that the file name
        // begins with its type and an underscore.
        EXPECT_EQ(image.fileName.rfind(image.type + "_", 0), 0u) << image.fileName;
    }
    // The lookups return one picture for an address or a file name, so a duplicate would make the
    // second one unreachable.
    EXPECT_EQ(urls.size(), config.lstImage.size());
    EXPECT_EQ(fileNames.size(), config.lstImage.size());
    // A blank entry in the category list would have an empty type and count 0 pictures, so this
    // also demands that the packaged list contains no gaps.
    for (const auto& entry : Config::ParseCategories(config.categorie))
        EXPECT_GT(config.getNumImage(entry.type), 0) << "category type " << entry.type;
    engine::Paths::SetDataPath("");
    engine::Resources::ClearCache();
}
