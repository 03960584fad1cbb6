/*
 * Tests asset bundles from the bytes up: building and reading an archive in memory, looking
 * entries up, refusing damaged data, loading from files at once or through a request, and the
 * game's helpers on top. Most tests build their archive from kEntries, and the damage tests depend
 * on its exact sizes and order. Bundles loaded from files enter a list shared by the whole
 * process, so those tests use a fixture that unloads them. An asynchronous load finishes only when
 * the main-thread queue is drained, which the test thread does itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/AssetBundleCreateRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/TextAsset.h"
#include "game/utility/Extensions.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::AssetBundle;
using Bytes = std::vector<uint8_t>;

// A literal passed here ends at its first zero byte, because string_view measures it as a C
// string. Content with a zero inside has to be spelled as Bytes, like the picture below.
Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The damage tests count on this table: the first path is 16 bytes long, there are three entries,
// and the last one (entry 2) has no data, so an archive ends with that entry's data length.
// Changing an entry means working those offsets and expected messages out again.
const std::vector<AssetBundle::Entry> kEntries = {
    {"data/levels.json", B(R"({"name": "forest", "pieces": 36})")},
    {"Pictures/Cat.png", Bytes{0x89, 'P', 'N', 'G', 0, 0xFF}},
    {"empty.txt", {}},
};

TEST(AssetBundleTest, RoundTripKeepsEveryEntryInOrder) {
    const Bytes archive = AssetBundle::Build(kEntries);
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(archive, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"data/levels.json", "Pictures/Cat.png", "empty.txt"}));
    for (const auto& [path, data] : kEntries) {
        ASSERT_TRUE(bundle->Contains(path)) << path;
        ASSERT_NE(bundle->LoadBytes(path), nullptr);
        EXPECT_EQ(*bundle->LoadBytes(path), data) << path;
    }
    auto text = bundle->LoadAsset<engine::TextAsset>("data/levels.json");
    ASSERT_TRUE(text);
    // The asset's name is its path without folder and extension: "data/levels.json" gives
    // "levels".
    EXPECT_EQ(text->name, "levels");
    EXPECT_EQ(text->text, R"({"name": "forest", "pieces": 36})");
    // An archive with no entries is valid, unlike an input with no bytes at all, which is refused
    // for its signature.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(AssetBundle::Build({}), &error)) << error;
}

TEST(AssetBundleTest, AssetsAnswerToTheirPathInAnyCaseOrToTheirName) {
    auto bundle = AssetBundle::LoadFromMemory(AssetBundle::Build(kEntries));
    ASSERT_TRUE(bundle);
    struct Case {
        const char* asked;
        const char* found;  // nullptr: nothing
    };
    // The extension may be left off a bare name only: "levels" finds data/levels.json, but
    // "data/levels" finds nothing. Once a folder is given, the whole path has to match, apart from
    // case.
    const Case cases[] = {
        {"pictures/cat.png", "Pictures/Cat.png"},
        {"Cat.png", "Pictures/Cat.png"},
        {"cat", "Pictures/Cat.png"},
        {"levels", "data/levels.json"},
        {"other/cat.png", nullptr},  // a folder part must match
        {"data/levels", nullptr},
        {"", nullptr},
        {"missing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(bundle->Contains(c.asked), c.found != nullptr);
        // LoadBytes answers a pointer, so equality here means the very same stored entry, not
        // merely equal content.
        if (c.found)
            EXPECT_EQ(bundle->LoadBytes(c.asked), bundle->LoadBytes(c.found));
        else
            EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>(c.asked), nullptr);
    }
}

// Overwrites four bytes with `v`, lowest byte first: 4 is stored as 04 00 00 00. The range check
// stops a wrong offset from writing outside the vector and reports it instead.
void SetU32(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) {
        ADD_FAILURE() << "no room at " << at;
        return;
    }
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(AssetBundleTest, DamagedArchivesAreRefusedWithAReason) {
    const Bytes good = AssetBundle::Build(kEntries);
    // Offsets in `good`: magic 0..7, count 8..11, first path length 12..15 ("data/levels.json", 16
    // bytes), its data length at 32..35.
    const size_t firstDataLength = 12 + 4 + 16;
    // Each change is made to a fresh copy of `good`, so the cases do not affect one another.
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // The writer refuses a repeated path, so make one by hand: "b.txt" (at 29) becomes "A.txt".
    Bytes twice = AssetBundle::Build({{"a.txt", {}}, {"b.txt", {}}});
    // The offset is 8 bytes of magic, 4 of count, 4 + 5 + 4 for the first entry's path length,
    // path and data length, and 4 for the second path length: 29. The path then differs from
    // "a.txt" only in case, which counts as a repeat.
    twice[29] = 'A';
    // The fragments also pin where the reader stops. A count of 0xFFFFFFFF is refused before
    // entries are read, while a count of 4 passes that check and fails on reaching entry 3, which
    // is not there. A count of 2 leaves the third entry over as unexpected bytes.
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "wrong signature"},
        {"another magic", with([](Bytes& b) { b[6] = '2'; }), "wrong signature"},
        {"no count", Bytes(good.begin(), good.begin() + 10), "count is missing"},
        {"a huge count", with([](Bytes& b) { SetU32(b, 8, 0xFFFFFFFFu); }), "more than the data can hold"},
        {"a count above the data", with([](Bytes& b) { SetU32(b, 8, 4); }), "entry 3"},
        {"a count below the data", with([](Bytes& b) { SetU32(b, 8, 2); }), "unexpected bytes"},
        {"a path length past the end", with([](Bytes& b) { SetU32(b, 12, 0x7FFFFFFFu); }), "bad path length"},
        {"an empty path", with([](Bytes& b) { SetU32(b, 12, 0); }), "entry 0"},
        {"a data length past the end", with([&](Bytes& b) { SetU32(b, firstDataLength, 1u << 30); }),
         "bad data length"},
        {"a data length one past the end", with([&](Bytes& b) {
             // The smallest length that is too large: `good` has 115 bytes, so 115 - 32 - 4 = 79
             // follow this field, and 80 is written. It catches a bounds check that is off by one.
             SetU32(b, firstDataLength, static_cast<uint32_t>(b.size() - firstDataLength - 4 + 1));
         }),
         "bad data length"},
        {"cut short", Bytes(good.begin(), good.end() - 1), "entry 2"},
        {"extra bytes", with([](Bytes& b) { b.push_back(0); }), "unexpected bytes"},
        {"a path stored twice", twice, "stored twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Whatever the specific reason, the message also carries this common text, which the
        // helper test further down looks for in the log.
        EXPECT_NE(error.find("Invalid asset bundle"), std::string::npos) << error;
    }
}

TEST(AssetBundleTest, TheWriterRefusesWhatTheReaderWouldRefuse) {
    EXPECT_THROW(AssetBundle::Build({{"", {}}}), std::invalid_argument);
    // Paths that differ only in case clash because lookups ignore case, so one of the two could
    // not be told from the other.
    EXPECT_THROW(AssetBundle::Build({{"a.txt", {}}, {"A.TXT", {}}}), std::invalid_argument);
    EXPECT_THROW(AssetBundle::Build({{std::string(AssetBundle::kMaxPathBytes + 1, 'x'), {}}}),
                 std::invalid_argument);
}

TEST(AssetBundleTest, AssetPathsListEveryEntryThatAnswersBestFirst) {
    auto bundle = AssetBundle::LoadFromMemory(AssetBundle::Build(
        {{"icons/star.png", B("png")}, {"star.txt", B("text")}, {"Star", B("x")}, {"more/star", B("y")}}));
    ASSERT_TRUE(bundle);
    // "Star" is stored third but comes first, because its whole path matches the question. The
    // others match by name alone and keep their stored order.
    EXPECT_EQ(bundle->GetAssetPaths("STAR"),
              (std::vector<std::string>{"Star", "icons/star.png", "star.txt", "more/star"}));
    EXPECT_EQ(bundle->GetAssetPaths("icons/STAR.png"), (std::vector<std::string>{"icons/star.png"}));
    EXPECT_TRUE(bundle->GetAssetPaths("other/star.png").empty());
}

// ---- Bundles loaded from files ----------------------------------------------------------------

// The engine keeps file bundles loaded until they are unloaded, so every test unloads what it
// loaded and waits for its worker threads' results.
class AssetBundleFileTest : public ::testing::Test {
protected:
    storage_test::TempFolder folder;
    // TearDown runs before the fixture's members are destroyed, so bundles are unloaded while
    // `folder` and its files still exist.
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(false);
        engine::MainThread::Clear();
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder / name;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(engine::FileSystem::WriteAtomic(path, bytes));
        return path;
    }
    // Runs the main-thread queue until the request is done; bounded, so a lost result fails.
    static bool DrainUntilDone(const engine::AssetBundleCreateRequest& request) {
        // The steady clock keeps the limit at ten seconds even if the system time is changed. Each
        // turn gives the worker a millisecond and then runs what has been queued for the main
        // thread, on the calling thread.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::MainThread::Drain();
        }
        return request.isDone();
    }
};

TEST_F(AssetBundleFileTest, AFileBundleStaysListedUntilUnloaded) {
    const std::string path = Write("icons.data", AssetBundle::Build(kEntries));
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(path, &error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_EQ(bundle->name, path);
    auto text = bundle->LoadAsset<engine::TextAsset>("levels");
    ASSERT_TRUE(text);
    // The list holds shared pointers, so this compares identity: the same bundle object, once.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), (std::vector<std::shared_ptr<AssetBundle>>{bundle}));
    {
        storage_test::LogCapture log;
        const engine::LogLevel shown = engine::Log::MinLevel();
        // The level is set to Info just around Unload so that its message can reach the capture,
        // and then put back for the tests that follow. The count in the message is 1 because
        // `text` is the one asset still held.
        engine::Log::SetMinLevel(engine::LogLevel::Info);
        bundle->Unload(true);
        engine::Log::SetMinLevel(shown);
        // The text taken from it is still held here, and still whole.
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "1 of the assets taken from it are still in use")) << log.All();
    }
    // The holder of an asset keeps it alive, even after Unload(true); the bundle itself no longer
    // answers for its entries.
    EXPECT_EQ(text->text, R"({"name": "forest", "pieces": 36})");
    EXPECT_TRUE(bundle->isUnloaded());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(bundle->Contains("levels"));
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    bundle->Unload(false);  // a second time changes nothing
    // Read from memory, a bundle belongs to its holder and is not listed.
    auto inMemory = AssetBundle::LoadFromMemory(AssetBundle::Build(kEntries));
    EXPECT_TRUE(inMemory && AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleFileTest, AnAsyncLoadCompletesOnlyOnTheMainThread) {
    const std::string path = Write("icons.data", AssetBundle::Build(kEntries));
    auto request = AssetBundle::LoadFromFileAsync(path);
    ASSERT_TRUE(request);
    // However far the worker has got, nothing shows before the main thread takes the result.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(request->assetBundle());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    ASSERT_TRUE(DrainUntilDone(*request));
    ASSERT_TRUE(request->assetBundle()) << request->error();
    EXPECT_FLOAT_EQ(request->progress(), 1.f);
    EXPECT_EQ(request->assetBundle()->name, path);
    EXPECT_EQ(request->assetBundle()->GetAllAssetNames().size(), kEntries.size());
    // The bundle joins the list on completion, not when the load is asked for; the list was still
    // empty before the drain.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(),
              (std::vector<std::shared_ptr<AssetBundle>>{request->assetBundle()}));
}

TEST_F(AssetBundleFileTest, FilesThatAreNoBundlesAreRefusedWithAReason) {
    const Bytes good = AssetBundle::Build(kEntries);
    ASSERT_TRUE(engine::FileSystem::CreateFolders(folder / "a folder.data"));
    const struct {
        const char* what;
        std::string path;
        const char* error;
    } cases[] = {
        {"missing", folder / "missing.data", "no such file"},
        {"a folder", folder / "a folder.data", "not a file"},
        {"cut", Write("cut.data", Bytes(good.begin(), good.end() - 3)), "Invalid asset bundle: entry 2"},
        {"not a bundle", Write("noise.data", B("\x89PNG not a bundle at all")), "wrong signature"},
    };
    // Each path goes through both ways of loading, which have to give the same reason. A failed
    // request still becomes done, with a null bundle and its error set, so a caller that waits for
    // isDone is not left hanging.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AssetBundle::LoadFromFile(c.path, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        auto request = AssetBundle::LoadFromFileAsync(c.path);
        ASSERT_TRUE(DrainUntilDone(*request));
        EXPECT_FALSE(request->assetBundle());
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
    // A refused file leaves nothing behind in the list, by either way of loading.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// ---- The game's helpers -----------------------------------------------------------------------

struct Level {
    std::string name;
    int pieces = 0;
    // Just enough of a reader for the test: the two fields, in this order.
    static std::optional<Level> FromJson(std::string_view text) {
        const auto name = text.find("\"name\": \"");
        const auto pieces = text.find("\"pieces\": ");
        // An empty text has neither marker and gives no Level, which the empty.txt check below
        // relies on.
        if (name == std::string_view::npos || pieces == std::string_view::npos) return std::nullopt;
        // 9 is the length of the marker `"name": "` including its opening quote, so the value
        // starts right after it and runs to the next quote.
        const auto nameStart = name + 9;
        Level level;
        level.name = std::string(text.substr(nameStart, text.find('"', nameStart) - nameStart));
        // 10 skips the marker `"pieces": `. stoi stops at the first character that is not part of
        // the number, so "36}" gives 36.
        level.pieces = std::stoi(std::string(text.substr(pieces + 10)));
        return level;
    }
};

TEST(ExtensionsBundleTest, ToAssetBundleAnswersNoneForNoBytesAndLogsAFailure) {
    // This call sits outside the capture, so the test says nothing about what is logged for empty
    // input; only the damaged input below has to leave an Error line.
    EXPECT_EQ(vantor::Extensions::ToAssetBundle({}), nullptr);
    {
        storage_test::LogCapture log;
        EXPECT_EQ(vantor::Extensions::ToAssetBundle(B("not a bundle")), nullptr);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Invalid asset bundle: not an asset bundle"))
            << log.All();
    }
    const Bytes archive = AssetBundle::Build(kEntries);
    auto bundle = vantor::Extensions::ToAssetBundle(archive);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("empty.txt"));
}

TEST(ExtensionsBundleTest, ReadParsesTheEntryOrAnswersNone) {
    auto bundle = vantor::Extensions::ToAssetBundle(AssetBundle::Build(kEntries));
    ASSERT_TRUE(bundle);
    auto level = vantor::Extensions::Read<Level>(bundle, "data/levels.json");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name, "forest");
    EXPECT_EQ(level->pieces, 36);
    // Three different causes end in the same empty answer: a path that is not in the bundle, an
    // entry that does not parse, and no bundle at all. A caller cannot tell them apart from the
    // result.
    EXPECT_FALSE(vantor::Extensions::Read<Level>(bundle, "data/missing.json"));
    EXPECT_FALSE(vantor::Extensions::Read<Level>(bundle, "empty.txt"));  // present but not a Level
    EXPECT_FALSE(vantor::Extensions::Read<Level>(nullptr, "data/levels.json"));
}

}  // namespace
