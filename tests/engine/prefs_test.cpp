/*
 * Exercises the preference store on real temporary folders: value round trips, save timing, killed
 * processes, failed write stages, damaged files, locking and the process-wide facade. The usual
 * pattern is to write through one PrefStore, let its scope end, then open another on the same
 * folder and ask source() where the values came from. Scopes matter, because a live writable store
 * holds the folder's lock and any store opened meanwhile is read-only. Some tests rely on that on
 * purpose, to look at what is on disk while the writer is still open. Folder listings, raw file
 * contents and captured log messages confirm what the store itself does not report.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>
#include <regex>

#include "engine/storage/FileSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::FileSystem;
using engine::LogLevel;
using engine::PrefSource;
using engine::PrefStore;
using engine::WriteStage;
using storage_test::FaultHookGuard;
using storage_test::LogCapture;
using storage_test::NamesWith;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

// Exposes the bit pattern so comparisons can tell -0.0f from 0.0f, which == treats as equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// ---- values ----

TEST(PrefStoreValues, EveryTypeRoundTripsAcrossAReopen) {
    const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};
    // Covers signed zero, the largest and smallest normal values and the smallest subnormal.
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal itself already rounds to
    // 16777216. JSON has no number for infinity or NaN, so those check that the file format
    // carries them some other way.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -3.25f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The last entry passes its length, 3 + 1 + 6 = 10, because construction from a plain literal
    // would stop at the embedded NUL.
    const std::string strings[] = {"",
                                   "plain",
                                   "quotes \" and \\ backslash",
                                   "line\nbreak\ttab",
                                   "Größe · 拼图 · 🧩",
                                   std::string("nul\0inside", 10)};
    TempFolder dir;
    {
        // Closing this store at the end of the block frees the lock; otherwise the reopened one
        // would be read-only.
        PrefStore store(dir.path());
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString("string" + std::to_string(i), strings[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetInt("ключ.with dots/and:colons", 7);
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(dir.path());
    EXPECT_EQ(store.source(), PrefSource::Main);
    // The defaults 42, 42.0f and "?" are not among the saved values, so a lost key fails the
    // comparison instead of passing by accident.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("float" + std::to_string(i), 42.0f)), Bits(floats[i])) << floats[i];
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("string" + std::to_string(i), "?"), strings[i]);
    // NaN never equals itself, so it is tested by kind rather than by value.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
    EXPECT_EQ(store.GetInt("ключ.with dots/and:colons"), 7);
}

TEST(PrefStoreValues, AbsentKeysAndOtherTypesGiveTheDefault) {
    TempFolder dir;
    PrefStore store(dir.path());
    EXPECT_EQ(store.GetInt("none"), 0);
    EXPECT_EQ(store.GetInt("none", -5), -5);
    EXPECT_EQ(store.GetFloat("none"), 0.0f);
    EXPECT_EQ(store.GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("none"), "");
    EXPECT_EQ(store.GetString("none", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("none"));

    store.SetString("s", "12");
    store.SetInt("i", 3);
    store.SetFloat("f", 1.5f);
    // No conversions between types: a string that looks like a number is still a string.
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
}

TEST(PrefStoreValues, SettingAnotherTypeReplacesTheValueForGood) {
    TempFolder dir;
    {
        PrefStore store(dir.path());
        store.SetInt("k", 5);
        store.SetString("k", "five");
        store.SetFloat("j", 1.0f);
        store.SetInt("j", 9);
        ASSERT_TRUE(store.Save());
        // Four sets on two keys leave two entries: the old type's value is removed, not kept
        // beside the new one.
        EXPECT_EQ(store.Count(), 2u);
    }
    // The file must hold each key once, or it would not load.
    PrefStore store(dir.path());
    ASSERT_EQ(store.source(), PrefSource::Main);
    EXPECT_EQ(store.GetString("k"), "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetInt("j"), 9);
    EXPECT_EQ(store.GetFloat("j", -1.0f), -1.0f);
}

TEST(PrefStoreValues, DeletionsAreSaved) {
    TempFolder dir;
    {
        PrefStore store(dir.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        // A deletion is visible in memory at once; the second Save below is what carries it to the
        // file.
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    {
        PrefStore store(dir.path());
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(dir.path());
    // A store saved with no keys still loads as Main, which sets it apart from a folder that never
    // had a file.
    EXPECT_EQ(store.source(), PrefSource::Main);
    EXPECT_EQ(store.Count(), 0u);
}

TEST(PrefStoreValues, InvalidUtf8IsRepairedNotFatal) {
    TempFolder dir;
    LogCapture log;
    {
        PrefStore store(dir.path());
        // The literal is split because a hex escape takes every hex digit that follows: "\xfecd"
        // would be read as one oversized escape.
        store.SetString("name",
                        "ab\xff\xfe"
                        "cd");
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning, "UTF-8"));
    PrefStore store(dir.path());
    ASSERT_EQ(store.source(), PrefSource::Main);
    // Each of the two invalid bytes becomes its own U+FFFD, encoded as EF BF BD, and the text
    // around them is untouched.
    EXPECT_EQ(store.GetString("name"),
              "ab\xEF\xBF\xBD\xEF\xBF\xBD"
              "cd");
    EXPECT_EQ(store.GetInt("after"), 1);
}

// ---- when saves happen ----

TEST(PrefStoreFlush, TickSavesOnlyOnceTheDelayHasPassed) {
    TempFolder dir;
    PrefStore store(dir.path());
    // With an hour's delay, the first Tick cannot be due however slowly the test runs.
    store.SetFlushDelay(std::chrono::hours(1));
    store.SetInt("n", 1);
    store.Tick();
    EXPECT_TRUE(store.isDirty());
    EXPECT_FALSE(FileSystem::Exists(store.filePath()));

    // The new delay applies to the change already pending, so no further Set is needed before Tick
    // writes it.
    store.SetFlushDelay(std::chrono::seconds(0));
    store.Tick();
    EXPECT_FALSE(store.isDirty());
    EXPECT_NE(ReadFile(store.filePath()).find("\"n\": 1"), std::string::npos);
}

TEST(PrefStoreFlush, UnchangedStoreDoesNotWrite) {
    TempFolder dir;
    {
        PrefStore store(dir.path());
        EXPECT_FALSE(store.isDirty());
        // Save reports success when there is nothing to write.
        EXPECT_TRUE(store.Save());
        // Deleting a missing key or clearing an empty store is not a change, so even closing
        // creates no file, as the check after the block shows.
        store.DeleteKey("absent");
        store.DeleteAll();
        EXPECT_FALSE(store.isDirty());
    }
    EXPECT_FALSE(FileSystem::Exists(dir / PrefStore::kFileName));

    PrefStore store(dir.path());
    store.SetInt("n", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("n", 1);
    EXPECT_FALSE(store.isDirty()) << "setting the same value is not a change";
    store.SetFloat("z", 0.0f);
    ASSERT_TRUE(store.Save());
    // 0.0f == -0.0f is true, so change detection based on == would drop this update.
    store.SetFloat("z", -0.0f);
    EXPECT_TRUE(store.isDirty()) << "-0 is another float than +0";
}

TEST(PrefStoreFlush, ClosingSavesPendingChanges) {
    TempFolder dir;
    {
        PrefStore store(dir.path());
        // The long delay rules out a timed save, leaving the close at the end of the block as the
        // only thing that can write.
        store.SetFlushDelay(std::chrono::hours(1));
        store.SetString("last", "words");
    }
    EXPECT_EQ(PrefStore(dir.path()).GetString("last"), "words");
}

// ---- durability ----

// Runs in a forked child: saves ever larger values of "n" and acknowledges each completed save on
// `ackFd`, until it is killed.
[[noreturn]] void SaveForever(const std::string& folder, int ackFd) {
    PrefStore store(folder);
    // The distinct exit codes show up in the parent's failure message. _exit also skips the exit
    // handlers and the stream buffers inherited from the test process.
    if (store.isReadOnly()) ::_exit(3);
    // Continues from the value on disk, so n keeps growing from round to round and the parent can
    // compare rounds.
    std::int32_t n = store.GetInt("n", 0);
    for (;;) {
        ++n;
        store.SetInt("n", n);
        // Ties the second key to n, so a file mixing two saves would be noticed: n = 2003 must
        // come with 3 characters.
        store.SetString("padding", std::string(static_cast<size_t>(n % 2000), 'x'));
        if (!store.Save()) ::_exit(4);
        // Sent only after Save has returned true, so a number in the pipe stands for a save that
        // must survive the kill.
        if (::write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(5);
    }
}

TEST(PrefStoreDurability, KillNineNeverLosesAnAcknowledgedSave) {
    TempFolder dir;
    LogCapture log;
    // The fixed seed repeats the same sequence of delays on each run, though where a kill lands
    // still depends on scheduling.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    // The value found on disk in the latest round that had a file; later rounds must never fall
    // below it.
    std::int32_t floor = 0;
    int roundsWithAcks = 0;
    constexpr int kRounds = 300;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        std::int32_t lastAck = 0;
        // Half the kills land after a first save, so they hit the save loop rather than the start-up.
        if (round % 2 == 0) {
            // Blocks until the child's first acknowledgement, so the delay that follows starts
            // inside the save loop.
            ASSERT_EQ(::read(fds[0], &lastAck, sizeof lastAck), static_cast<ssize_t>(sizeof lastAck))
                << "the child died before its first save, round " << round;
        }
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Death by any other cause means the child gave up by itself, and the round would prove
        // nothing about kills.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped on its own with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // Drains the acknowledgements still in the pipe and keeps the last. The loop ends because
        // both write ends are closed: the parent's own copy above and the child's by its death.
        std::int32_t ack;
        while (::read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) lastAck = ack;
        ::close(fds[0]);
        if (lastAck > 0) ++roundsWithAcks;

        PrefStore store(dir.path());
        ASSERT_FALSE(store.isReadOnly()) << "the lock must die with its process";
        const std::int32_t n = store.GetInt("n", -1);
        // Empty is acceptable only while no round has yet found a file, since a kill may come
        // before the first save. Backup or Lost would mean that a kill damaged the main file.
        ASSERT_TRUE(store.source() == PrefSource::Main || (store.source() == PrefSource::Empty && floor == 0))
            << "round " << round << "\n"
            << log.All();
        if (store.source() == PrefSource::Main) {
            // n may be ahead of lastAck: killed after saving 8 but before reporting it, the child
            // leaves lastAck at 7 and 8 on disk.
            ASSERT_GE(n, lastAck) << "round " << round;
            ASSERT_GE(n, floor) << "round " << round;
            EXPECT_EQ(store.GetString("padding").size(), static_cast<size_t>(n % 2000))
                << "n and padding were saved together";
            floor = n;
        }
    }
    // Even rounds wait for an acknowledgement, so at least 150 of the 300 count; fewer would mean
    // the test had hardly exercised saving.
    EXPECT_GE(roundsWithAcks, kRounds / 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
    EXPECT_TRUE(NamesWith(dir.path(), "corrupt").empty());
    // Temp files of interrupted writes are swept by the next writer.
    EXPECT_TRUE(NamesWith(dir.path(), FileSystem::TempMarker()).empty());
}

// ---- failed saves ----

class PrefStoreWriteFailure : public ::testing::TestWithParam<WriteStage> {};

TEST_P(PrefStoreWriteFailure, KeepsTheOldFileAndRetries) {
    TempFolder dir;
    LogCapture log;
    FaultHookGuard guard;
    PrefStore store(dir.path());
    store.SetInt("score", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(store.filePath());

    const WriteStage failing = GetParam();
    // Returning true makes that stage of the write fail; the other stages go ahead normally.
    FileSystem::SetWriteFaultHook([failing](WriteStage s) { return s == failing; });
    store.SetInt("score", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.GetInt("score"), 2) << "the change stays in memory";
    EXPECT_TRUE(log.Has(LogLevel::Error, engine::WriteStageName(failing))) << log.All();
    // Whichever stage fails, the main file must stay byte for byte the same and no temp file may
    // remain.
    EXPECT_EQ(ReadFile(store.filePath()), before);
    EXPECT_TRUE(NamesWith(dir.path(), FileSystem::TempMarker()).empty());
    {
        PrefStore reader(dir.path());  // read-only: the first store holds the lock
        EXPECT_EQ(reader.GetInt("score"), 1);
    }

    FileSystem::SetWriteFaultHook({});
    // The failed save left the store dirty, so a Tick that is due retries it without another Set.
    store.SetFlushDelay(std::chrono::seconds(0));
    store.Tick();
    EXPECT_FALSE(store.isDirty());
    PrefStore reader(dir.path());
    EXPECT_EQ(reader.GetInt("score"), 2);
}

// SyncFolder is left out because the new file is already in place at that stage, so the check for
// unchanged contents would not hold. It has its own test below. The lambda names each case after
// its stage.
INSTANTIATE_TEST_SUITE_P(Stages, PrefStoreWriteFailure,
                         ::testing::Values(WriteStage::Open, WriteStage::Write, WriteStage::Sync,
                                           WriteStage::Rename),
                         [](const auto& info) { return std::string(engine::WriteStageName(info.param)); });

TEST(PrefStoreWriteFailure, FolderSyncFailureIsRetried) {
    // The new file is already in place, but not known to be durable: stay dirty and write it again.
    TempFolder dir;
    LogCapture log;
    FaultHookGuard guard;
    PrefStore store(dir.path());
    FileSystem::SetWriteFaultHook([](WriteStage s) { return s == WriteStage::SyncFolder; });
    store.SetInt("score", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.isDirty());
    FileSystem::SetWriteFaultHook({});
    // Clearing the hook is enough: the store is still dirty, so this call writes again although no
    // value has changed.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.isDirty());
}

// ---- damaged files ----

// A folder whose prefs.json holds {"n": 2} and whose last good copy holds {"n": 1}.
void SaveTwoGenerations(const std::string& folder) {
    // The second save turns the first file into the backup. The store closes on return, so callers
    // can damage the files and then open them as the writer. A failed ASSERT here leaves only this
    // helper, not the calling test.
    PrefStore store(folder);
    store.SetInt("n", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("n", 2);
    ASSERT_TRUE(store.Save());
}

// One way of damaging the main file. The name becomes part of the test's name, so it has to be a
// plain identifier.
struct DamageCase {
    const char* name;
    std::string content;
    bool halfOfTheRealFile = false;  // instead of `content`
};

class PrefStoreDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefStoreDamagedFile, IsKeptAsideAndTheLastGoodCopyIsUsed) {
    TempFolder dir;
    SaveTwoGenerations(dir.path());
    const std::string main = dir / PrefStore::kFileName;
    // The damage is applied while no store is open, so the next one meets it on loading.
    std::string bad = GetParam().content;
    if (GetParam().halfOfTheRealFile) {
        std::string good = ReadFile(main);
        bad = good.substr(0, good.size() / 2);
    }
    WriteFile(main, bad);

    LogCapture log;
    // The clock is read before and after opening, so the timestamp in the kept file's name can be
    // checked against a range, whole seconds included at both ends.
    const auto before = static_cast<long long>(std::time(nullptr));
    {
        PrefStore store(dir.path());
        const auto after = static_cast<long long>(std::time(nullptr));
        EXPECT_EQ(store.source(), PrefSource::Backup);
        // 1 is the older generation; the 2 from the last save is lost with the damaged file.
        EXPECT_EQ(store.GetInt("n"), 1);

        auto corrupt = NamesWith(dir.path(), "corrupt");
        ASSERT_EQ(corrupt.size(), 1u);
        std::smatch m;
        // The match object points into corrupt[0], so that string must outlive the use of m[1]
        // below.
        ASSERT_TRUE(std::regex_match(corrupt[0], m, std::regex(R"(prefs\.json\.corrupt-(\d+))")))
            << corrupt[0];
        const long long stamp = std::stoll(m[1]);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(ReadFile(dir / corrupt[0]), bad) << "the bad file is kept as it was";
        // The log has to name both the file set aside and the backup used, so that a user can find
        // them.
        EXPECT_TRUE(log.Has(LogLevel::Error, corrupt[0])) << log.All();
        EXPECT_TRUE(log.Has(LogLevel::Error, PrefStore::kBackupName)) << log.All();
    }
    // The recovered values were written back under the real name.
    PrefStore again(dir.path());
    EXPECT_EQ(again.source(), PrefSource::Main);
    EXPECT_EQ(again.GetInt("n"), 1);
}

// The cases run from unreadable bytes to valid JSON of the wrong shape, and one bad entry rejects
// the whole file rather than just that key. 2147483648 is one above the largest 32-bit signed
// integer. Truncated and EmptyFile share the same content; only the flag separates them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreDamagedFile,
    ::testing::Values(DamageCase{"Truncated", "", true}, DamageCase{"Garbage", "\x89\x01\xff garbage {{{"},
                      DamageCase{"EmptyFile", ""}, DamageCase{"Blank", " \n"},
                      DamageCase{"NotAnObject", "[1, 2, 3]"},
                      DamageCase{"NoVersion", R"({"ints": {}, "floats": {}, "strings": {}})"},
                      DamageCase{"MissingSection", R"({"version": 1, "ints": {"n": 5}, "floats": {}})"},
                      DamageCase{"IntOutOfRange",
                                 R"({"version": 1, "ints": {"n": 2147483648}, "floats": {}, "strings": {}})"},
                      DamageCase{"WrongValueType",
                                 R"({"version": 1, "ints": {"n": "2"}, "floats": {}, "strings": {}})"},
                      DamageCase{"KeyInTwoSections",
                                 R"({"version": 1, "ints": {"n": 2}, "floats": {"n": 2.0}, "strings": {}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefStoreDamagedFile, WithNoGoodCopyStartsEmptyAndKeepsBothFiles) {
    struct Case {
        const char* name;
        bool backupPresent;
    };
    for (const Case c : {Case{"no backup", false}, Case{"bad backup", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteFile(dir / PrefStore::kFileName, "{\"version\": 1, \"ints\": {");
        if (c.backupPresent) WriteFile(dir / PrefStore::kBackupName, "nonsense");
        LogCapture log;
        PrefStore store(dir.path());
        // Lost, not Empty: files were present but none could be used.
        EXPECT_EQ(store.source(), PrefSource::Lost);
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "starting empty")) << log.All();
        // With a bad backup, both files are renamed, so two names match; without one, only the
        // main file does.
        EXPECT_EQ(NamesWith(dir.path(), "corrupt-").size(), c.backupPresent ? 2u : 1u);
        if (c.backupPresent) {
            EXPECT_EQ(NamesWith(dir.path(), "prefs.json.bak.corrupt-").size(), 1u);
        }

        // The store still works and the next good file is a fresh start.
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        // Opened while the writer still lives, so it is read-only and shows what Save put on disk.
        PrefStore reader(dir.path());
        EXPECT_EQ(reader.GetInt("fresh"), 1);
    }
}

TEST(PrefStoreDamagedFile, MissingMainFileFallsBackToTheLastGoodCopy) {
    TempFolder dir;
    SaveTwoGenerations(dir.path());
    ASSERT_TRUE(FileSystem::Delete(dir / PrefStore::kFileName));
    LogCapture log;
    PrefStore store(dir.path());
    EXPECT_EQ(store.source(), PrefSource::Backup);
    EXPECT_EQ(store.GetInt("n"), 1);
    // Checked while the store is still open, so the file was restored during opening rather than
    // by the save on closing.
    EXPECT_TRUE(FileSystem::Exists(dir / PrefStore::kFileName)) << "restored from the copy";
}

TEST(PrefStoreDamagedFile, SomethingElseThanAFileIsKeptAsideWithoutWaiting) {
    // A named pipe blocks an ordinary open until a writer comes; the alarm fails the test instead.
    alarm(20);
    TempFolder dir;
    SaveTwoGenerations(dir.path());
    // mkfifo fails if the name is taken, so the regular file has to go first.
    ASSERT_TRUE(FileSystem::Delete(dir / PrefStore::kFileName));
    ASSERT_EQ(::mkfifo((dir / PrefStore::kFileName).c_str(), 0644), 0);
    LogCapture log;
    PrefStore store(dir.path());
    EXPECT_EQ(store.source(), PrefSource::Backup) << log.All();
    EXPECT_EQ(store.GetInt("n"), 1);
    EXPECT_EQ(NamesWith(dir.path(), "corrupt-").size(), 1u) << "the pipe is kept aside";
    alarm(0);
}

TEST(PrefStoreDamagedFile, BackupTracksThePreviousSave) {
    TempFolder dir;
    PrefStore store(dir.path());
    for (int n = 1; n <= 3; ++n) {
        store.SetInt("n", n);
        ASSERT_TRUE(store.Save());
    }
    auto backup = FileSystem::ReadText(dir / PrefStore::kBackupName);
    ASSERT_TRUE(backup.has_value());
    // After saves of 1, 2 and 3, the main file holds 3 and the backup 2: it is always one save
    // behind.
    EXPECT_NE(backup->find("\"n\": 2"), std::string::npos) << *backup;
}

// ---- two instances ----

TEST(PrefStoreLock, SecondInstanceIsReadOnlyAndNeverWrites) {
    TempFolder dir;
    LogCapture log;
    PrefStore first(dir.path());
    first.SetString("owner", "first");
    ASSERT_TRUE(first.Save());
    const std::string saved = ReadFile(first.filePath());
    EXPECT_FALSE(first.isReadOnly());
    // The capture started before the store was opened, so taking the lock normally must log no
    // warning.
    EXPECT_FALSE(log.Has(LogLevel::Warning));

    {
        PrefStore second(dir.path());
        EXPECT_TRUE(second.isReadOnly());
        EXPECT_TRUE(log.Has(LogLevel::Warning, "read-only")) << log.All();
        EXPECT_EQ(second.GetString("owner"), "first");
        second.SetString("owner", "second");
        EXPECT_EQ(second.GetString("owner"), "second") << "served from memory";
        // The refusal is reported to the caller. The zero delay below then makes Tick due, to show
        // that it does not write either.
        EXPECT_FALSE(second.Save());
        second.SetFlushDelay(std::chrono::seconds(0));
        second.Tick();
    }  // closing does not write either
    EXPECT_EQ(ReadFile(first.filePath()), saved);

    // The owner can still save after a read-only store has come and gone.
    first.SetString("owner", "first again");
    EXPECT_TRUE(first.Save());
}

TEST(PrefStoreLock, LockIsReleasedOnClose) {
    TempFolder dir;
    { PrefStore first(dir.path()); }
    PrefStore second(dir.path());
    EXPECT_FALSE(second.isReadOnly());
}

TEST(PrefStoreLock, ReadOnlyInstanceLeavesADamagedFileToTheOwner) {
    TempFolder dir;
    SaveTwoGenerations(dir.path());
    // Opened before the damage, so the owner has loaded good values and holds the lock when the
    // reader finds the bad file.
    PrefStore owner(dir.path());
    WriteFile(dir / PrefStore::kFileName, "garbage");
    LogCapture log;
    PrefStore reader(dir.path());
    EXPECT_TRUE(reader.isReadOnly());
    EXPECT_EQ(reader.GetInt("n"), 1) << "still served from the last good copy";
    // Renaming or restoring files is left to the lock holder; the reader falls back in memory
    // only.
    EXPECT_EQ(ReadFile(dir / PrefStore::kFileName), "garbage");
    EXPECT_TRUE(NamesWith(dir.path(), "corrupt").empty());
}

TEST(PrefStoreLock, OnlyTheWriterSweepsLeftoverTempFiles) {
    TempFolder dir;
    // Built like a real temp name: the main file's name, the marker, then a suffix. The unrelated
    // file below has a similar ending but another base name, so the sweep must leave it alone.
    const std::string leftover =
        dir / (std::string(PrefStore::kFileName) + FileSystem::TempMarker() + "999-0");
    WriteFile(leftover, "half a write");
    WriteFile(dir / "unrelated.tmp-1", "not ours");
    PrefStore writer(dir.path());
    EXPECT_FALSE(FileSystem::Exists(leftover));
    EXPECT_TRUE(FileSystem::Exists(dir / "unrelated.tmp-1"));

    // Put back while the writer is open, so only the reader could remove it now.
    WriteFile(leftover, "another");
    LogCapture log;
    PrefStore reader(dir.path());
    EXPECT_TRUE(FileSystem::Exists(leftover)) << "the writer may be mid-save";
}

TEST(PrefStoreInMemory, EmptyFolderKeepsValuesButWritesNothing) {
    // With no folder there is nothing to lock or write: the store counts as read-only and Save
    // fails, but values still work in memory.
    PrefStore store("");
    store.SetInt("n", 3);
    EXPECT_EQ(store.GetInt("n"), 3);
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_FALSE(store.Save());
}

// ---- the process-wide facade ----

TEST(PlayerPrefs, OpenSaveCloseAndReopen) {
    using engine::PlayerPrefs;
    TempFolder dir;
    // Open returns true only if the store is writable; the next test shows the false case.
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Ana");
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    // There was no explicit Save, so the values read after reopening got to disk through Close.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());

    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    // Set and then deleted before closing, so the key must not come back from the file.
    EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "none");

    // Reaches the underlying store to shorten its delay, so that the Tick below is due at once.
    PlayerPrefs::store()->SetFlushDelay(std::chrono::seconds(0));
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::Tick();
    EXPECT_FALSE(PlayerPrefs::store()->isDirty());
    {
        LogCapture log;  // a second store here is read-only, and says so
        EXPECT_EQ(PrefStore(dir.path()).GetInt("level"), 5);
    }

    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Close has released the lock, so this temporary store opens normally and sees the saved
    // deletion.
    EXPECT_EQ(PrefStore(dir.path()).Count(), 0u);
}

TEST(PlayerPrefs, SecondOpenOnABusyFolderReportsReadOnly) {
    using engine::PlayerPrefs;
    TempFolder dir;
    PrefStore other(dir.path());
    LogCapture log;
    // False does not mean closed: a read-only store is still installed and usable, so it needs a
    // Close like any other.
    EXPECT_FALSE(PlayerPrefs::Open(dir.path()));
    EXPECT_TRUE(PlayerPrefs::store()->isReadOnly());
    PlayerPrefs::Close();
}

}  // namespace
