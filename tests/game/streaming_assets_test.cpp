/*
 * Checks the packaged asset index against the built asset folder, and the existence queries that
 * rely on it. The index text is parsed into a list of relative paths. The utility loads that list
 * when it is first fetched, so a test must choose the data path before calling utility(). From
 * then on a query is answered from the real folder or, when the data path is a package URL, from
 * the loaded list. The data path and the resource cache are process-wide, so the fixture sets them
 * before each of its tests and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "game/resources/FileUtility.h"
#include "game/resources/StreamingAssetsPathUtility.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::FileSystem;
using engine::LogLevel;
using storage_test::LogCapture;
using storage_test::TempFolder;
using vantor::StreamingAssetsPathUtility;

const std::string kAssets = JIGSAW_ASSET_DIR;

// A failed read becomes the text "<absent>", which keeps a missing index distinct from one that
// exists but is empty.
std::string IndexOnDisk() {
    return FileSystem::ReadText(FileSystem::Combine(kAssets, StreamingAssetsPathUtility::kIndexFile))
        .value_or("<absent>");
}

class StreamingAssetsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::Paths::SetDataPath(kAssets);
        // Clearing the cache makes the index load go to the current data path instead of returning
        // text cached by an earlier test.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Paths::SetDataPath("");
        engine::Paths::SetPersistentDataPath("");
        engine::Resources::ClearCache();
    }
    StreamingAssetsPathUtility& utility() { return *StreamingAssetsPathUtility::Get(); }
};

}  // namespace

// The build writes the index last, so it must list the folder exactly as it ships.
TEST(StreamingAssetsIndex, ListsEveryPackagedFileOfTheBuild) {
    const std::string text = IndexOnDisk();
    ASSERT_NE(text, "<absent>") << "the asset build wrote no index";
    // Comparing the whole text also catches a wrong order or a changed line ending, which
    // comparing sets of names would miss.
    EXPECT_EQ(text,
              StreamingAssetsPathUtility::IndexText(StreamingAssetsPathUtility::ListPackagedAssets(kAssets)))
        << "the index does not match the packaged folder: a step wrote assets after it";

    const auto entries = StreamingAssetsPathUtility::ReadIndex(text);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    // A set drops repeats, so a path listed twice would make it smaller than the list.
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
    // Each entry must be a relative path with forward slashes that stays inside the folder. The
    // index does not list itself, and no leftover temporary file may have been packaged.
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(FileSystem::IsFile(FileSystem::Combine(kAssets, entry)));
        EXPECT_NE(entry.front(), '/');
        EXPECT_EQ(entry.find('\\'), std::string::npos);
        EXPECT_EQ(entry.find(".."), std::string::npos);
        EXPECT_NE(entry, StreamingAssetsPathUtility::kIndexFile);
        EXPECT_EQ(entry.find(FileSystem::TempMarker()), std::string::npos);
    }
    // One of each kind of packaged content: hand-written, catalog, pictures, masks, sounds.
    for (const char* expected :
         {"Data/deployment.json", "Data/config.json", "Masks/mask_0.png", "Audios/button.wav"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << expected;
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix. Any
    // one sprite is enough.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.rfind("Sprites/", 0) == 0; }));
}

TEST(StreamingAssetsIndex, ReadsLinesAsWritten) {
    using V = std::vector<std::string>;
    EXPECT_EQ(StreamingAssetsPathUtility::ReadIndex("a/b.png\nc.txt\n"), (V{"a/b.png", "c.txt"}));
    // Carriage returns are stripped, and the last line counts even without a newline after it.
    EXPECT_EQ(StreamingAssetsPathUtility::ReadIndex("a/b.png\r\nc.txt"), (V{"a/b.png", "c.txt"}));
    // Blank lines give no entries, so callers never meet an empty path from them.
    EXPECT_EQ(StreamingAssetsPathUtility::ReadIndex("\n\n"), V{});
    EXPECT_EQ(StreamingAssetsPathUtility::ReadIndex(""), V{});
    const V entries{"Audios/button.wav", "Data/config.json"};
    EXPECT_EQ(StreamingAssetsPathUtility::ReadIndex(StreamingAssetsPathUtility::IndexText(entries)), entries);
}

TEST_F(StreamingAssetsTest, ReadsTheIndexThroughTheLoaderWhenCreated) {
    EXPECT_EQ(utility().paths, StreamingAssetsPathUtility::ReadIndex(IndexOnDisk()));
}

TEST_F(StreamingAssetsTest, AMissingIndexLeavesTheListEmpty) {
    TempFolder empty;
    engine::Paths::SetDataPath(empty.path());
    // The capture must exist before utility() is first called, because the error is logged while
    // the index is being read.
    LogCapture log;
    EXPECT_TRUE(utility().paths.empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset StreamingAssets.txt")) << log.All();
}

// Inside an application package the folder cannot be listed, so the index answers; on the desktop
// the folder does. Both must agree on what the build packaged.
TEST_F(StreamingAssetsTest, ExistsAnswersFromTheFolderOrFromThePackageIndex) {
    struct Case {
        const char* path;
        bool exists;
    };
    // "Data/config.jso" is a textual prefix of a real entry but does not end at a slash, so a
    // plain prefix match would wrongly accept it, while "Data" must match as a folder.
    const Case cases[] = {
        {"Data/config.json", true},   {"Data", true},  // a folder: some entry starts with it
        {"Masks/mask_0.png", true},   {"Data/config.jso", false},
        {"Data/nothing.json", false}, {"Nowhere", false},
    };
    StreamingAssetsPathUtility& assets = utility();  // reads the index while the folder is still local
    for (const char* location : {"folder", "package"}) {
        // Building a std::string makes this compare characters; comparing two const char pointers
        // would compare addresses.
        engine::Paths::SetDataPath(location == std::string("folder") ? kAssets
                                                                     : "jar:file:///game.apk!/assets");
        for (const Case& c : cases) EXPECT_EQ(assets.Exists(c.path), c.exists) << location << ": " << c.path;

        // The app's build folder sits just above the packaged folder.
        LogCapture log;
        // A path that climbs out or is absolute is refused even if something exists there on disk.
        // The capture is new for each location, so both ways of answering have to log the refusal.
        EXPECT_FALSE(assets.Exists("../CMakeFiles")) << location;
        EXPECT_FALSE(assets.Exists("/etc/passwd")) << location;
        EXPECT_TRUE(log.Has(LogLevel::Warning, "StreamingAssetsPathUtility.Exists refused \"../CMakeFiles\""))
            << log.All();
    }
}

TEST_F(StreamingAssetsTest, FileUtilityExistsLooksInTheDataFolderThenThePackagedAssets) {
    TempFolder user;
    ASSERT_TRUE(engine::Paths::SetPersistentDataPath(user.path()));
    ASSERT_TRUE(FileSystem::CreateFolders(user / "Downloads"));
    storage_test::WriteFile(user / "Downloads/pic.jpg", "jpeg");
    EXPECT_TRUE(vantor::FileUtility::Exists("Downloads/pic.jpg"));
    // The user folder holds only the picture, so this answer can come only from the packaged
    // assets.
    EXPECT_TRUE(vantor::FileUtility::Exists("Data/config.json"));
    EXPECT_FALSE(vantor::FileUtility::Exists("Data/nothing.json"));
}
