/*
 * Covers the player's progress record from its stored JSON text through its operations to its
 * survival when the process is killed. PlayerDataStore holds one record: Get reads it from
 * PlayerPrefs when none is held, changes mark it dirty, and Tick or Save writes it back as text.
 * Unload drops the held record, so tests use it before Get to act out a restart. The record, its
 * callbacks and the preferences are static, hence the resets around each fixture test. The last
 * test forks a child that plays and reports over a pipe, kills it, and compares the disk with the
 * reports.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <random>
#include <thread>

#include "engine/StorageTestSupport.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "game/progress/HintBalance.h"
#include "game/progress/JigsawGameData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "support/WorldFixture.h"

using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

// Compared as text, so key order and spacing count as much as the values. The truncated case below
// also cuts its broken JSON from this string.
constexpr const char* kFreshText =
    R"({"coin":100,"hintCount":3,"levelData":[],"levelCompleted":[],"CollectionUnlocked":[]})";

// Gives each test preferences in a temporary folder of its own, and clears the static progress
// state before and after, so no test sees another's record.
class ProgressTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;

    void SetUp() override {
        PlayerPrefs::Open(folder.path());
        ResetProgressState();
    }
    void TearDown() override {
        ResetProgressState();
        PlayerPrefs::Close();
    }
    // Also used by TearDown, since listeners, callbacks and a changed flush delay would otherwise
    // outlive the test that set them. The two callbacks may hold values captured by that test.
    static void ResetProgressState() {
        PlayerDataStore::Unload();
        PlayerDataStore::SetFlushDelay(PlayerDataStore::kDefaultFlushDelay);
        PlayerData::walletChanged.RemoveAllListeners();
        PlayerData::currentUrl = nullptr;
        PlayerData::currentSizeIndex = nullptr;
    }
    // getCurLevel takes no address or size from its caller's hand; it finds its entry through
    // these two callbacks. A test must call this before getCurLevel, and again to move to another
    // size.
    void PlayPicture(const std::string& url, int sizeIndex) {
        PlayerData::currentUrl = [url] { return url; };
        PlayerData::currentSizeIndex = [sizeIndex] { return sizeIndex; };
    }
    // What a second look at the folder finds on disk right now.
    std::string OnDisk(const std::string& key) const {
        storage_test::LogCapture quiet;  // it says it is read-only: this test holds the folder
        engine::PrefStore disk(folder.path());
        // The marker default tells a key that is absent from one that is stored with an empty
        // value.
        return disk.GetString(key, "<absent>");
    }
    // Lets every Step offer the store a chance to flush. The tests of timed saving call this
    // first; the others save explicitly or look at memory alone.
    void FlushEveryFrame() {
        world.endOfFrameServices.push_back([] { PlayerDataStore::Tick(); });
    }
};

// The key the progress record was kept aside under, as the log names it; empty when none.
std::string AsideKeyIn(const std::string& log) {
    auto at = log.find(PlayerDataStore::kAsidePrefix);
    if (at == std::string::npos) return "";
    // The log puts the key in quotes, so it runs from the prefix up to the next quote, which is
    // left out.
    return log.substr(at, log.find('"', at) - at);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The stored form

TEST_F(ProgressTest, AFirstStartHasTheInitialValuesAndSavesThemInTheStoredForm) {
    PlayerData& record = PlayerDataStore::Get();
    EXPECT_EQ(record.coin, 100);
    EXPECT_EQ(record.hintCount, 3);
    EXPECT_TRUE(record.levelData.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("settingkia"));  // nothing is written before a change or a save

    PlayerDataStore::Save();
    // Reads the value held by PlayerPrefs, not the file; the tests that care about the disk go
    // through OnDisk.
    EXPECT_EQ(PlayerPrefs::GetString("settingkia"), kFreshText);
}

TEST_F(ProgressTest, AFullRecordIsStoredByteForByteAndReadsBackTheSame) {
    PlayerData& record = PlayerDataStore::Get();
    PlayPicture("local/3_7", 1);
    // The picture is given no address, yet the stored imgData below carries local/3_7, which
    // matches the file name 3_7 with a local prefix.
    LevelData& level = record.getCurLevel(ImageData("3", "", true, "3_7"));
    level.tiledInPlace = {"TileGameObj_0_0", "TileGameObj_3_1"};
    // The last argument asks for the entry to be created when it is missing. The address comes
    // from the second argument, so the entry is named gone while its imgData stays empty.
    record.getLevel(ImageData(), "gone", 1, true);  // a picture no longer in the catalog
    record.onLevelCompleted("local/3_7", 1);
    // Same picture, other size: completions are appended without a check for duplicates, so the
    // address is expected twice in levelCompleted.
    record.onLevelCompleted("local/3_7", 0);
    record.CollectionUnlocked.push_back("12");
    record.addCoint(-30);
    PlayerDataStore::Save();

    // Adjacent raw literals join into one unbroken string. Coins are 100 - 30 = 70, and both
    // entries have size 1 with 8 pieces per side.
    const std::string expected =
        R"({"coin":70,"hintCount":3,"levelData":[)"
        R"({"url":"local/3_7","size":1,"totalPiece":8,"tiledInPlace":["TileGameObj_0_0","TileGameObj_3_1"],)"
        R"("imgData":{"type":"3","url":"local/3_7","isFileLocal":true,"fileName":"3_7"}},)"
        R"({"url":"gone","size":1,"totalPiece":8,"tiledInPlace":[],)"
        R"("imgData":{"type":"","url":"","isFileLocal":false,"fileName":""}}],)"
        R"("levelCompleted":["local/3_7","local/3_7"],"CollectionUnlocked":["12"]})";
    EXPECT_EQ(PlayerPrefs::GetString("settingkia"), expected);

    // A copy by value, because record refers to the store's own object, which Unload gives up.
    // Saving the reread record must then produce the same bytes again.
    PlayerData copy = record;
    PlayerDataStore::Unload();
    EXPECT_EQ(PlayerDataStore::Get(), copy);
    PlayerDataStore::Save();
    EXPECT_EQ(PlayerPrefs::GetString("settingkia"), expected);
}

TEST_F(ProgressTest, NamesWithQuotesAndNonAsciiTextSurviveTheRoundTrip) {
    PlayerData& record = PlayerDataStore::Get();
    // The length 6 is needed for the embedded zero byte: built from the bare literal, the string
    // would end after nul and the case would test nothing.
    record.levelCompleted = {"a\"b\\c/d", "caf\xC3\xA9 \xE2\x9C\x93", std::string("nul\0in", 6), "tab\there"};
    PlayerData copy = record;
    PlayerDataStore::Save();
    PlayerDataStore::Unload();
    EXPECT_EQ(PlayerDataStore::Get(), copy);
}

TEST_F(ProgressTest, StoredTextsAreReadOrKeptAsideAsTheyDeserve) {
    // Fresh means there was nothing to read, Read that all the known fields were usable.
    // ReadInPart keeps what fits and gives the rest defaults, and Unreadable falls back to a whole
    // default record. The last two must also keep the original text under another key.
    enum class Outcome { Fresh, Read, ReadInPart, Unreadable };
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        Outcome outcome;
        int coin;
    } cases[] = {
        {"absent", std::nullopt, Outcome::Fresh, 100},
        {"empty", "", Outcome::Fresh, 100},
        {"garbage", "{not json", Outcome::Unreadable, 100},
        {"truncated", std::string(kFreshText).substr(0, 40), Outcome::Unreadable, 100},
        {"array", "[1,2]", Outcome::Unreadable, 100},
        {"number", "42", Outcome::Unreadable, 100},
        {"null", "null", Outcome::Unreadable, 100},
        {"string", "\"coin\"", Outcome::Unreadable, 100},
        {"only coins", R"({"coin":250})", Outcome::Read, 250},
        {"whole number as float", R"({"coin":12.0})", Outcome::Read, 12},
        {"nulls", R"({"coin":5,"levelData":null,"levelCompleted":null})", Outcome::Read, 5},
        {"unknown keys", R"({"coin":7,"extra":{"a":[1]},"levelData":[{"url":"u","size":2,"totalPiece":10}]})",
         Outcome::Read, 7},
        {"coins as text", R"({"coin":"lots","levelCompleted":["a",5,"b"]})", Outcome::ReadInPart, 100},
        {"coins out of range", R"({"coin":1e12,"hintCount":2.5})", Outcome::ReadInPart, 100},
        {"level not an object", R"({"coin":9,"levelData":[3,{"url":"v"}]})", Outcome::ReadInPart, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the stored text and any key set aside by the previous case. Unload then forces
        // the next Get to read again instead of returning the record already held.
        PlayerPrefs::DeleteAll();
        PlayerDataStore::Unload();
        if (c.stored) PlayerPrefs::SetString("settingkia", *c.stored);

        storage_test::LogCapture log;
        PlayerData& record = PlayerDataStore::Get();
        EXPECT_EQ(record.coin, c.coin);

        std::string aside = AsideKeyIn(log.All());
        switch (c.outcome) {
            case Outcome::Fresh:
            case Outcome::Read:
                // Unknown keys, nulls and missing fields belong here as well: they are accepted
                // without a message and without setting anything aside.
                EXPECT_EQ(aside, "");
                EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.All();
                break;
            case Outcome::Unreadable:
                EXPECT_EQ(record, PlayerData());
                EXPECT_TRUE(log.Has(LogLevel::Error, "kept as")) << log.All();
                break;
            case Outcome::ReadInPart:
                EXPECT_EQ(log.Count(LogLevel::Error), 0);
                // A partial read is a warning and not an error. With coins stored as text, for
                // example, the coin falls back to 100 while the rest of the record is still read.
                EXPECT_TRUE(log.Has(LogLevel::Warning, "kept as")) << log.All();
                break;
        }
        if (c.outcome == Outcome::Unreadable || c.outcome == Outcome::ReadInPart) {
            // The original is kept exactly, and the key now holds a record that reads back whole.
            ASSERT_NE(aside, "");
            EXPECT_EQ(PlayerPrefs::GetString(aside), *c.stored);
            EXPECT_EQ(PlayerPrefs::GetString("settingkia"), record.ToJson());
            PlayerData copy = record;
            // The second start reads the repaired text, so it must give the same record and stay
            // silent; otherwise each start would set another copy aside.
            PlayerDataStore::Unload();
            storage_test::LogCapture again;
            EXPECT_EQ(PlayerDataStore::Get(), copy);
            EXPECT_EQ(again.Count(LogLevel::Warning) + again.Count(LogLevel::Error), 0);
        }
    }
}

TEST_F(ProgressTest, PartialEntriesTakeTheirDefaults) {
    // Size 2 means 10 pieces per side, so this entry fits its board and is kept although its piece
    // list and image data are missing.
    PlayerPrefs::SetString("settingkia",
                           R"({"levelData":[{"url":"u","size":2,"totalPiece":10}],"CollectionUnlocked":["4"]})");
    PlayerData& record = PlayerDataStore::Get();
    EXPECT_EQ(record.coin, 100);
    ASSERT_EQ(record.levelData.size(), 1u);
    const LevelData& level = record.levelData[0];
    EXPECT_EQ(level.url, "u");
    EXPECT_EQ(level.size, 2);
    EXPECT_EQ(level.totalPiece, 10);
    EXPECT_TRUE(level.tiledInPlace.empty());
    EXPECT_EQ(level.imgData, ImageData());
    EXPECT_EQ(record.CollectionUnlocked, std::vector<std::string>{"4"});
}

TEST_F(ProgressTest, AnEntryThatDoesNotFitItsBoardIsKeptAsideAndItsPictureStartsAfreshOnce) {
    // Size 0 has 6 pieces per side, so indices run from 0 to 5 and TileGameObj_5_5 is the last
    // piece that still fits.
    const std::string good = R"({"url":"good","size":0,"totalPiece":6,"tiledInPlace":["TileGameObj_5_5"]})";
    // Each entry breaks one rule. Size 2 needs a count of 10, so 8 is refused; size 9 lies outside
    // the six known sizes; index 6 is off a board of 6; the rest repeat a piece or name none.
    struct Case {
        const char* name;
        std::string entry;
    } cases[] = {
        {"no piece count", R"({"url":"bad","size":2})"},
        {"a count of another size", R"({"url":"bad","size":2,"totalPiece":8})"},
        {"an unknown size", R"({"url":"bad","size":9,"totalPiece":6})"},
        {"a piece off the board", R"({"url":"bad","size":0,"totalPiece":6,"tiledInPlace":["TileGameObj_6_0"]})"},
        {"a piece placed twice",
         R"({"url":"bad","size":0,"totalPiece":6,"tiledInPlace":["TileGameObj_1_1","TileGameObj_1_1"]})"},
        {"a name that is no piece", R"({"url":"bad","size":0,"totalPiece":6,"tiledInPlace":["TileGameObj_01_x"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        PlayerDataStore::Unload();
        // The bad entry comes first, so the good one is kept only if reading goes on after a
        // refusal.
        const std::string stored = R"({"coin":40,"levelData":[)" + c.entry + "," + good + "]}";
        PlayerPrefs::SetString("settingkia", stored);

        storage_test::LogCapture log;
        PlayerData& record = PlayerDataStore::Get();
        EXPECT_EQ(record.coin, 40);
        ASSERT_EQ(record.levelData.size(), 1u) << "only the entry that fits stays";
        EXPECT_EQ(record.levelData[0].url, "good");
        EXPECT_TRUE(log.Has(LogLevel::Warning, "does not fit its board")) << log.All();
        const std::string aside = AsideKeyIn(log.All());
        ASSERT_NE(aside, "");
        // The whole stored text is set aside, not just the refused entry, so nothing dropped from
        // the record is lost.
        EXPECT_EQ(PlayerPrefs::GetString(aside), stored);

        // The record without the bad entry has replaced the stored text by now, so a second start
        // finds nothing to complain about.
        PlayerDataStore::Unload();
        storage_test::LogCapture again;
        EXPECT_EQ(PlayerDataStore::Get().levelData.size(), 1u);
        EXPECT_EQ(again.Count(LogLevel::Warning), 0) << "once: " << again.All();
    }
}

TEST_F(ProgressTest, TwoUnreadableStartsInOneSecondKeepBothOriginals) {
    std::string keys[2];
    // The two starts follow each other directly, so a key built from the time in seconds alone
    // could repeat, and the second original would then overwrite the first.
    for (int i = 0; i < 2; ++i) {
        PlayerDataStore::Unload();
        PlayerPrefs::SetString("settingkia", "broken " + std::to_string(i));
        storage_test::LogCapture log;
        PlayerDataStore::Get();
        keys[i] = AsideKeyIn(log.All());
    }
    ASSERT_NE(keys[0], "");
    ASSERT_NE(keys[1], "");
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(PlayerPrefs::GetString(keys[0]), "broken 0");
    EXPECT_EQ(PlayerPrefs::GetString(keys[1]), "broken 1");
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST_F(ProgressTest, ProgressIsHeldPerPieceCountAndLookupsNeverDuplicate) {
    PlayerData& record = PlayerDataStore::Get();
    ImageData picture("3", "", true, "3_7");
    PlayPicture("local/3_7", 0);
    LevelData& small = record.getCurLevel(picture);
    // The address stays the same and the size changes from 0 to 1, so the next lookup must make a
    // second entry and leave the first alone.
    PlayPicture("local/3_7", 1);
    LevelData& larger = record.getCurLevel(picture);
    EXPECT_EQ(small.totalPiece, 6);
    EXPECT_EQ(larger.totalPiece, 8);
    EXPECT_EQ(&record.getCurLevel(picture), &larger);
    ASSERT_EQ(record.levelData.size(), 2u);
    // Entries handed out stay put while more are added.
    for (int i = 0; i < 100; ++i) record.getLevel(ImageData(), "other" + std::to_string(i), 0, true);
    EXPECT_EQ(small.size, 0);
    // small was taken before a hundred more entries were added. Callers hold such references while
    // playing, so levelData must not move its elements when it grows, as a std::vector would on
    // reallocation.
    EXPECT_EQ(&record.levelData[0], &small);

    EXPECT_EQ(record.getLevel(picture), &small);  // the first entry of the address, whatever its size
    // With false as the last argument, a missing size gives null instead of a new entry.
    EXPECT_EQ(record.getLevel(picture, "local/3_7", 2, false), nullptr);
    EXPECT_EQ(record.getLevel(ImageData("9", "", true, "9_9")), nullptr);
    // Two sizes of the picture plus the 100 others: the lookups in between added nothing.
    EXPECT_EQ(record.levelData.size(), 102u);
}

TEST_F(ProgressTest, ACompletedPictureIsReusedNotDuplicated) {
    PlayerData& record = PlayerDataStore::Get();
    ImageData picture("2", "", true, "2_1");
    PlayPicture("local/2_1", 0);
    LevelData& level = record.getCurLevel(picture);
    // Size 0 has 6 × 6 = 36 pieces, so 18 names give 0.5. Many of these names lie off the board,
    // which is harmless here because the names are pushed directly and getPercent goes by their
    // number.
    for (int i = 0; i < 18; ++i) level.tiledInPlace.push_back("TileGameObj_" + std::to_string(i) + "_0");
    EXPECT_FLOAT_EQ(level.getPercent(), 0.5f);
    for (int i = 18; i < 36; ++i) level.tiledInPlace.push_back("TileGameObj_" + std::to_string(i) + "_0");
    EXPECT_FLOAT_EQ(level.getPercent(), 1.f);

    record.onLevelCompleted("local/2_1", 0);
    EXPECT_TRUE(record.isImageCompleted("local/2_1"));
    record.onLevelCompleted("local/2_1", 0);
    EXPECT_EQ(record.levelCompleted, (std::vector<std::string>{"local/2_1", "local/2_1"}));
    // A mere prefix of a completed address must not count as completed.
    EXPECT_FALSE(record.isImageCompleted("local/2_"));

    // Completing a picture leaves its entry in place, so opening it again returns the same object
    // with its pieces.
    EXPECT_EQ(&record.getCurLevel(picture), &level);
    EXPECT_EQ(record.levelData.size(), 1u);
    LevelData untouched;
    untouched.totalPiece = 10;
    EXPECT_EQ(untouched.getPercent(), 0.f);
}

// The index picks the pieces per side. One outside 0 to 5 is clamped to the nearer end, so -1
// gives 6 and 6 gives 20, and each such call logs one error.
TEST(LevelDataSizes, PiecesPerSideFollowThePieceEdges) {
    const int expected[] = {6, 8, 10, 12, 15, 20};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(LevelData::PiecesPerSide(i), expected[i]) << i;
    storage_test::LogCapture log;
    EXPECT_EQ(LevelData::PiecesPerSide(-1), 6);
    EXPECT_EQ(LevelData::PiecesPerSide(6), 20);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(ProgressTest, CoinChangesNotifyOnlyWhenSomeoneListens) {
    PlayerData& record = PlayerDataStore::Get();
    record.addCoint(10);  // no wallet display: nothing to raise, nothing fails
    EXPECT_EQ(record.coin, 110);

    int raised = 0;
    int seenCoin = 0;
    auto* display = engine::GameObject::Create("wallet");
    // The listener is tied to the display object, so it has to disappear with that object and
    // needs no explicit removal.
    PlayerData::walletChanged.AddListener(display, [&] {
        ++raised;
        seenCoin = record.coin;
    });
    record.addCoint(-400);
    EXPECT_EQ(raised, 1);
    // 110 - 400 = -290, seen from inside the callback, which shows that the coin is updated before
    // the listeners are told.
    EXPECT_EQ(seenCoin, -290);  // no lower bound

    engine::Destroy(display);
    // A frame passes before the next change so that the destruction is complete; the count must
    // then stay at 1.
    Step();
    record.addCoint(5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PlayerData::walletChanged.listenerCount(), 0);
}

// Runs without the progress fixture, so it opens and closes the preferences itself. The balance
// lives under its own HintCount key, apart from the record's hintCount.
TEST(HintBalanceTest, StartsAtThreeAndAVideoRefillsOnlyAnEmptyBalance) {
    storage_test::TempFolder folder;
    PlayerPrefs::Open(folder.path());
    EXPECT_EQ(HintBalance::Get(), 3);
    HintBalance::Use();
    EXPECT_EQ(PlayerPrefs::GetInt("HintCount"), 2);
    struct Case {
        int before;
        int after;
    } videos[] = {{2, 2}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& c : videos) {
        HintBalance::Set(c.before);
        HintBalance::GrantAfterVideo();
        EXPECT_EQ(HintBalance::Get(), c.after) << c.before;
    }
    PlayerPrefs::Close();
}

TEST_F(ProgressTest, GameCountersAreOneObjectThatOutlivesSceneLoads) {
    JigsawGameData* counters = JigsawGameData::Instance();
    EXPECT_EQ(counters->mTotalTilesInCorrectPosition, 0);
    EXPECT_EQ(counters->mSecondsSinceStart, 0.0);
    EXPECT_EQ(counters->mFilename, "");
    counters->mSecondsSinceStart = 12;
    engine::World::RegisterScene("progress-empty", [](engine::World&) {});
    // Replaces the running scene with an empty one. Both the address and the 12 seconds must
    // survive, as callers fetch the counters through Instance in any scene.
    world.LoadScene("progress-empty");
    Step();
    EXPECT_EQ(JigsawGameData::Instance(), counters);
    EXPECT_EQ(JigsawGameData::Instance()->mSecondsSinceStart, 12.0);
}

// ---------------------------------------------------------------------------------------------
// Saving soon after every change

TEST_F(ProgressTest, AChangeReachesTheDiskWithinTheFlushWindowAndNotBefore) {
    FlushEveryFrame();
    PlayerData& record = PlayerDataStore::Get();
    // The flush window is half a second, or 30 frames at 60 a second. After 20 frames the change
    // must still be in memory alone; after 40 it must be on disk.
    record.addCoint(5);
    Step(20);  // a third of a second
    EXPECT_EQ(OnDisk("settingkia"), "<absent>");
    EXPECT_TRUE(PlayerDataStore::IsDirty());
    Step(20);
    EXPECT_FALSE(PlayerDataStore::IsDirty());
    EXPECT_EQ(OnDisk("settingkia"), record.ToJson());
    EXPECT_NE(OnDisk("settingkia").find("\"coin\":105"), std::string::npos);
}

TEST_F(ProgressTest, EveryOperationOnTheRecordIsSaved) {
    FlushEveryFrame();
    PlayerData& record = PlayerDataStore::Get();
    PlayPicture("local/1_1", 0);
    LevelData& level = record.getCurLevel(ImageData("1", "", true, "1_1"));
    // Creating the level was itself a change. It is flushed first so that the dirty flag seen
    // after an edit comes from that edit.
    Step(40);
    ASSERT_FALSE(PlayerDataStore::IsDirty());

    // The order matters: the restart needs the piece placed just before it, or it would change
    // nothing and fail the check on the JSON text.
    struct Edit {
        const char* what;
        std::function<void()> apply;
    } edits[] = {
        {"coins", [&] { record.addCoint(7); }},
        {"piece placed", [&] { record.placePiece(level, "TileGameObj_2_3"); }},
        {"board restarted", [&] { record.resetLevel(level); }},
        {"collection", [&] { record.unlockCollection("21"); }},
        {"completion", [&] { record.onLevelCompleted("local/1_1", 0); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string before = record.ToJson();
        edit.apply();
        // Guards the test itself: an edit without effect would leave the disk comparison below
        // with nothing to prove.
        ASSERT_NE(record.ToJson(), before) << "the operation changed nothing";
        EXPECT_TRUE(PlayerDataStore::IsDirty());
        Step(40);
        EXPECT_EQ(OnDisk("settingkia"), record.ToJson());
    }
}

TEST_F(ProgressTest, ChangesOnEveryFrameAreBatchedIntoAFewWrites) {
    FlushEveryFrame();
    PlayerData& record = PlayerDataStore::Get();
    // The line that marks a write is logged at debug level, so it must be let through to be
    // counted. The level goes back to Warning afterwards.
    engine::Log::SetMinLevel(LogLevel::Debug);
    engine::Log::SetDebugEnabled(true);
    int writes = 0;
    {
        storage_test::LogCapture log;
        for (int frame = 0; frame < 120; ++frame) {  // two seconds of a coin a frame
            record.addCoint(1);
            Step();
        }
        std::string all = log.All();
        // Counts the log lines that mark a save; each search starts one past the last hit, so no
        // hit is counted twice.
        for (size_t at = all.find("save => "); at != std::string::npos; at = all.find("save => ", at + 1))
            ++writes;
    }
    engine::Log::SetMinLevel(LogLevel::Warning);
    // Two seconds hold about four windows of half a second, with one write of leeway either way. A
    // timer restarted by each change would not fire at all here, and saving on every change would
    // give 120.
    EXPECT_GE(writes, 3);
    EXPECT_LE(writes, 5);
    Step(40);
    EXPECT_EQ(OnDisk("settingkia"), record.ToJson());
}

TEST_F(ProgressTest, ARecordBackWhereItWasIsNotRewritten) {
    FlushEveryFrame();
    PlayerData& record = PlayerDataStore::Get();
    // Puts the current text in the store first, so that there is something to find unchanged
    // later.
    PlayerDataStore::Save();
    Step(40);
    engine::Log::SetMinLevel(LogLevel::Debug);
    engine::Log::SetDebugEnabled(true);
    storage_test::LogCapture log;
    record.addCoint(10);
    Step();
    // The frame in between lets Tick see the changed record before it returns to its old value.
    // The dirty flag must then clear without a write.
    record.addCoint(-10);
    Step(40);
    engine::Log::SetMinLevel(LogLevel::Warning);
    EXPECT_FALSE(log.Has(LogLevel::Debug, "save => "));
    EXPECT_FALSE(PlayerDataStore::IsDirty());
}

TEST_F(ProgressTest, OnlyTheHeldRecordMarksTheStore) {
    FlushEveryFrame();
    // Makes the store hold a record, so that other is clearly a different object. Its changes must
    // not mark the store.
    PlayerDataStore::Get();
    PlayerData other;
    other.addCoint(3);
    other.onLevelCompleted("x", 0);
    EXPECT_FALSE(PlayerDataStore::IsDirty());
    Step(40);
    EXPECT_EQ(OnDisk("settingkia"), "<absent>");
}

TEST_F(ProgressTest, SavingAtPauseNeedsNoFrame) {
    PlayerData& record = PlayerDataStore::Get();
    record.addCoint(1);
    // FlushEveryFrame was not called, so no Tick runs here. Save moves the record into the
    // preferences, and the pause carries them to the disk.
    PlayerDataStore::Save();
    EXPECT_FALSE(PlayerDataStore::IsDirty());
    world.ApplicationPause(true);  // the store reaches the disk once the pause handlers have run
    EXPECT_NE(OnDisk("settingkia").find("\"coin\":101"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// A killed process keeps what it acknowledged

namespace {

// Sent over the pipe as raw bytes, which works because both ends are the same program. At 8 bytes
// it is far below the size up to which a pipe write is atomic, so a kill cannot leave half a
// report.
struct Ack {
    std::int32_t coin;
    std::int32_t pieces;
    friend bool operator==(const Ack&, const Ack&) = default;
};

// Looks the entry up without creating it, so taking a report does not change the record. No entry
// yet counts as 0 pieces.
Ack StateOf(PlayerData& record, const ImageData& picture) {
    const LevelData* level = record.getLevel(picture, "local/1_1", 5, false);
    return {record.coin, level ? static_cast<std::int32_t>(level->tiledInPlace.size()) : 0};
}

// The child: plays as fast as it can, a change on about every fourth frame, and reports each change
// once its flush window has passed: half a second at 60 frames a second, and a frame to spare. The
// first report is the state it started from. It never returns.
[[noreturn]] void PlayUntilKilled(const std::string& folder, int ackFd, unsigned seed) {
    constexpr long kWindowFrames = 32;
    PlayerPrefs::Open(folder);
    // fork copies the parent's memory, so any record held there is dropped and the child reads
    // from the folder.
    PlayerDataStore::Unload();
    engine::World world;
    world.endOfFrameServices.push_back([] { PlayerDataStore::Tick(); });
    PlayerData::currentUrl = [] { return std::string("local/1_1"); };
    PlayerData::currentSizeIndex = [] { return 5; };
    const ImageData picture("1", "", true, "1_1");
    PlayerData& record = PlayerDataStore::Get();
    auto report = [ackFd](const Ack& ack) {
        // _exit skips the exit handlers and stream buffers copied from the parent. The parent sees
        // an ordinary exit instead of a kill and fails the round.
        if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(4);
    };
    report(StateOf(record, picture));
    std::mt19937 rng(seed);
    std::deque<std::pair<long, Ack>> pending;  // (frames stepped before the change, state after it)
    // The bound ends a child whose parent is gone; reaching it leads to exit code 3, which the
    // parent also treats as a failure.
    for (long stepped = 0; stepped < 50'000'000;) {
        if (rng() % 4 == 0) {
            if (rng() % 2) {
                record.addCoint(1);
            } else {
                LevelData& level = record.getCurLevel(picture);
                // Turns a running number into a distinct board position: piece 45 becomes
                // TileGameObj_5_2, from 45 % 20 and 45 / 20.
                const size_t n = level.tiledInPlace.size() % 400;  // the pieces of a 20 × 20 board
                record.placePiece(level, "TileGameObj_" + std::to_string(n % 20) + "_" + std::to_string(n / 20));
            }
            pending.emplace_back(stepped, StateOf(record, picture));
        }
        world.Step(1.f / 60.f);
        ++stepped;
        std::optional<Ack> due;
        // A change made at frame 100 is due once stepped reaches 132. Of several due states the
        // newest alone is sent, which is enough because both numbers can only grow in this loop.
        while (!pending.empty() && stepped - pending.front().first >= kWindowFrames) {
            due = pending.front().second;
            pending.pop_front();
        }
        if (due) report(*due);
    }
    _exit(3);
}

}  // namespace

TEST(ProgressKill, EverythingAcknowledgedSurvivesAKillInTheMiddleOfPlay) {
    storage_test::TempFolder folder;
    // The parent must not hold the folder while a child plays: a second store on the same folder
    // is read-only, and the child would save nothing.
    PlayerPrefs::Close();
    PlayerDataStore::Unload();
    // A fixed seed repeats the children's seeds and the chosen delays, though the exact point of
    // each kill still depends on scheduling.
    std::mt19937 rng(20250309);
    // The values of a fresh record, used as the floor for the first round.
    Ack verified{100, 0};
    int progressed = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        unsigned childSeed = static_cast<unsigned>(rng());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(folder.path(), fds[1], childSeed);
        }
        // The parent has to give up its copy of the write end, or the reading loop below would
        // wait forever instead of reaching the end of the pipe.
        close(fds[1]);

        // The first report says the child is playing; then let it run for a random moment.
        Ack last{};
        // Blocks until the child has opened its store and loaded its record. Should the child die
        // earlier, the read returns 0 and the round fails here.
        ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and makes sure it is gone before its folder is opened again. Exit codes
        // 3 and 4 are caught by the next check.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself, status " << status;
        // Reports written before the kill stay in the pipe, so it is drained to its end; last
        // becomes the newest state the child vouched for.
        for (Ack next{}; read(fds[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) last = next;
        close(fds[0]);

        // The child starts from what the last round left, and what it acknowledged is on disk.
        EXPECT_GE(last.coin, verified.coin);
        EXPECT_GE(last.pieces, verified.pieces);
        storage_test::LogCapture log;
        PlayerPrefs::Open(folder.path());
        EXPECT_NE(PlayerPrefs::store()->source(), engine::PrefSource::Lost);
        PlayerData& stored = PlayerDataStore::Get();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
        EXPECT_EQ(AsideKeyIn(log.All()), "");
        // At least, not equal: the child may have saved changes whose report was not yet due when
        // it was killed.
        EXPECT_GE(stored.coin, last.coin);
        const LevelData* level = stored.getLevel(ImageData(), "local/1_1", 5, false);
        std::int32_t pieces = level ? static_cast<std::int32_t>(level->tiledInPlace.size()) : 0;
        EXPECT_GE(pieces, last.pieces);
        // Counts rounds that added something to the disk, since a run in which every child died
        // before saving would pass the other checks without proving much.
        if (stored.coin > verified.coin || pieces > verified.pieces) ++progressed;
        verified = {stored.coin, pieces};
        // Releases record and folder before the next fork, so the next child starts from the disk
        // alone.
        PlayerDataStore::Unload();
        PlayerPrefs::Close();
    }
    // Most rounds got far enough to save something.
    EXPECT_GE(progressed, 10);
}
