/*
 * Drives the file layer against real temporary folders, checking both the returned result and what
 * is left on disk afterwards. Atomic writes get the closest look: a hook sees each write stage and
 * can make it fail, which shows when the old content gives way to the new and that temporary files
 * are removed. The fault hook, the last error and the data paths are process-wide, so cases that
 * change the hook or the paths undo it before the next one runs. The path tests at the end build
 * on the same folder calls.
 */
#include "engine/storage/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/Paths.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::FileSystem;
using engine::WriteStage;
using storage_test::FaultHookGuard;
using storage_test::NamesWith;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

TEST(FileSystemRead, AbsentFilesAndFoldersReadAsNothing) {
    TempFolder dir;
    EXPECT_FALSE(FileSystem::ReadBytes(dir / "missing.bin").has_value());
    EXPECT_FALSE(FileSystem::ReadText(dir / "missing.txt").has_value());
    EXPECT_FALSE(FileSystem::ReadBytes(dir.path()).has_value()) << "a folder is not a file";
    alarm(20);  // an ordinary open of a pipe waits for a writer: fail instead of hanging
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_FALSE(FileSystem::ReadBytes(dir / "pipe").has_value()) << "a named pipe is not a file";
    // Cancels the pending alarm, whose default action would otherwise kill the whole test process
    // during some later test.
    alarm(0);
    EXPECT_FALSE(FileSystem::LastError().empty());
    EXPECT_FALSE(FileSystem::Exists(dir / "missing.bin"));
}

TEST(FileSystemRead, EmptyFileIsPresentAndEmpty) {
    TempFolder dir;
    WriteFile(dir / "empty", "");
    auto bytes = FileSystem::ReadBytes(dir / "empty");
    // Presence is asserted before the contents are used, because an empty file must give an empty
    // value and not the missing result an absent file gives.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
    EXPECT_TRUE(FileSystem::IsFile(dir / "empty"));
    EXPECT_FALSE(FileSystem::IsFolder(dir / "empty"));
}

TEST(FileSystemRead, BinaryContentRoundTripsExactly) {
    TempFolder dir;
    // Larger than one read buffer, with every byte value including NUL.
    std::vector<std::uint8_t> data(200 * 1024 + 7);
    // 31 is odd, so every run of 256 consecutive bytes holds each value exactly once; for example
    // i = 0 gives 7 and i = 231 gives 7168, which wraps to 0.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "blob", data));
    auto back = FileSystem::ReadBytes(dir / "blob");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

TEST(FileSystemFolders, CreateListAndDelete) {
    TempFolder dir;
    ASSERT_TRUE(FileSystem::CreateFolders(dir / "a/b/c"));
    EXPECT_TRUE(FileSystem::CreateFolders(dir / "a/b/c")) << "an existing folder is a success";
    WriteFile(dir / "a/zeta.txt", "z");
    WriteFile(dir / "a/alpha.txt", "a");
    // Names come back sorted and without their folder, although zeta was created first. Only
    // direct children appear: "b" is listed but "b/c" is not.
    EXPECT_EQ(FileSystem::List(dir / "a"), (std::vector<std::string>{"alpha.txt", "b", "zeta.txt"}));
    EXPECT_TRUE(FileSystem::List(dir / "nowhere").empty());

    EXPECT_TRUE(FileSystem::Delete(dir / "a/zeta.txt"));
    EXPECT_FALSE(FileSystem::Exists(dir / "a/zeta.txt"));
    EXPECT_TRUE(FileSystem::Delete(dir / "a/zeta.txt")) << "deleting nothing leaves nothing";
    EXPECT_FALSE(FileSystem::Delete(dir / "a")) << "a folder with content needs recursive";
    // The refused delete must not have removed part of the content before it gave up.
    EXPECT_TRUE(FileSystem::Exists(dir / "a/alpha.txt"));
    EXPECT_TRUE(FileSystem::Delete(dir / "a", true));
    EXPECT_FALSE(FileSystem::Exists(dir / "a"));
}

TEST(FileSystemFolders, CreateFoldersFailsOverAFile) {
    TempFolder dir;
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(FileSystem::CreateFolders(dir / "file"));
    EXPECT_FALSE(FileSystem::CreateFolders(dir / "file/sub"));
}

TEST(FileSystemWriteAtomic, ReplacesAndLeavesNoTempFiles) {
    TempFolder dir;
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "f.json", std::string_view("first")));
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "f.json", std::string_view("second, longer")));
    // The last write is the shortest on purpose: writing over the old bytes without dropping the
    // rest would leave a tail of the second text behind the "3".
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "f.json", std::string_view("3")));
    EXPECT_EQ(ReadFile(dir / "f.json"), "3");
    // Comparing the full listing, not just looking for the target, catches a leftover temporary
    // file under any name.
    EXPECT_EQ(FileSystem::List(dir.path()), std::vector<std::string>{"f.json"});
}

TEST(FileSystemWriteAtomic, MissingFolderFailsCleanly) {
    TempFolder dir;
    EXPECT_FALSE(FileSystem::WriteAtomic(dir / "no/such/f", std::string_view("x")));
    EXPECT_FALSE(FileSystem::LastError().empty());
}

// One failure point together with the content expected on disk after it. Up to and including
// Rename the target still holds the old data, while a SyncFolder failure comes when the new data
// is already in place.
struct StageCase {
    WriteStage stage;
    bool oldContentKept;  // false: the rename happened before the failure
};

class WriteAtomicFault : public ::testing::TestWithParam<StageCase> {};

TEST_P(WriteAtomicFault, FailedStageReportsFailureAndLeavesNoTemp) {
    const StageCase c = GetParam();
    TempFolder dir;
    WriteFile(dir / "save.json", "old data");
    FaultHookGuard guard;
    std::vector<WriteStage> seen;
    // Returning true makes the current stage fail. The hook also records each stage it is asked
    // about, so the test can tell where the write stopped.
    FileSystem::SetWriteFaultHook([&](WriteStage s) {
        seen.push_back(s);
        return s == c.stage;
    });

    EXPECT_FALSE(FileSystem::WriteAtomic(dir / "save.json", std::string_view("new data that is longer")));
    // The message must name the stage that failed, so that a failed save can be traced to its step
    // from the error text alone.
    EXPECT_NE(FileSystem::LastError().find(engine::WriteStageName(c.stage)), std::string::npos)
        << FileSystem::LastError();
    // With Write as the failing stage, for instance, the list is Open, Write and ends there.
    EXPECT_EQ(seen.back(), c.stage) << "no stage runs after the failing one";
    EXPECT_EQ(ReadFile(dir / "save.json"), c.oldContentKept ? "old data" : "new data that is longer");
    // The temporary file must be gone after a failure at any stage, even those where it had
    // already been created and filled.
    EXPECT_EQ(FileSystem::List(dir.path()), std::vector<std::string>{"save.json"});

    // An empty function turns the hook off. The write that follows shows that the failed attempt
    // left nothing behind that blocks a retry.
    FileSystem::SetWriteFaultHook({});
    EXPECT_TRUE(FileSystem::WriteAtomic(dir / "save.json", std::string_view("retry")));
    EXPECT_EQ(ReadFile(dir / "save.json"), "retry");
}

INSTANTIATE_TEST_SUITE_P(Stages, WriteAtomicFault,
                         ::testing::Values(StageCase{WriteStage::Open, true},
                                           StageCase{WriteStage::Write, true},
                                           StageCase{WriteStage::Sync, true},
                                           StageCase{WriteStage::Rename, true},
                                           StageCase{WriteStage::SyncFolder, false}),
                         [](const auto& info) {
                             std::string name = engine::WriteStageName(info.param.stage);
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so a stage name with a space would be rejected at
                             // registration.
                             std::erase(name, ' ');
                             return name;
                         });

TEST(FileSystemWriteAtomic, HookSeesEveryStageInOrder) {
    TempFolder dir;
    FaultHookGuard guard;
    std::vector<WriteStage> seen;
    FileSystem::SetWriteFaultHook([&](WriteStage s) {
        seen.push_back(s);
        return false;
    });
    ASSERT_TRUE(FileSystem::WriteAtomic(dir / "f", std::string_view("x")));
    EXPECT_EQ(seen, (std::vector<WriteStage>{WriteStage::Open, WriteStage::Write, WriteStage::Sync,
                                             WriteStage::Rename, WriteStage::SyncFolder}));
}

TEST(FileSystemLinkOrCopy, CopyKeepsTheOldContentWhenTheSourceIsReplaced) {
    TempFolder dir;
    WriteFile(dir / "main", "v1");
    ASSERT_TRUE(FileSystem::LinkOrCopy(dir / "main", dir / "backup"));
    WriteFile(dir / "main", "v2");
    // A hard link shares its content with the source, so a linked backup keeps "v1" only if main
    // is replaced by a new file and not rewritten in place.
    EXPECT_EQ(ReadFile(dir / "backup"), "v1");
    EXPECT_EQ(ReadFile(dir / "main"), "v2");

    // The destination exists this time, so the call has to replace it instead of failing on the
    // existing name.
    ASSERT_TRUE(FileSystem::LinkOrCopy(dir / "main", dir / "backup"));
    EXPECT_EQ(ReadFile(dir / "backup"), "v2");
}

TEST(FileSystemLinkOrCopy, RepeatingOnTheSameFileLeavesNoTemp) {
    TempFolder dir;
    WriteFile(dir / "main", "v1");
    ASSERT_TRUE(FileSystem::LinkOrCopy(dir / "main", dir / "backup"));
    // backup is now the same file as main: the rename over it is a no-op that must not leak its temp.
    ASSERT_TRUE(FileSystem::LinkOrCopy(dir / "main", dir / "backup"));
    EXPECT_TRUE(NamesWith(dir.path(), FileSystem::TempMarker()).empty());
    EXPECT_EQ(ReadFile(dir / "backup"), "v1");
}

TEST(FileSystemLinkOrCopy, MissingSourceFails) {
    TempFolder dir;
    WriteFile(dir / "backup", "keep me");
    EXPECT_FALSE(FileSystem::LinkOrCopy(dir / "main", dir / "backup"));
    // A missing source must be noticed before the destination is touched, or the last good backup
    // would be lost.
    EXPECT_EQ(ReadFile(dir / "backup"), "keep me");
}

TEST(FileSystemCombine, JoinsWithOneSeparator) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Separators at the seam collapse into one, an empty side adds none, and a lone "/" stays the
    // root instead of being trimmed away.
    const Case cases[] = {{"a", "b", "a/b"}, {"a/", "b", "a/b"},   {"a//", "/b", "a/b"},     {"", "b", "b"},
                          {"a", "", "a"},    {"/", "etc", "/etc"}, {"x/y", "z/w", "x/y/z/w"}};
    for (const auto& c : cases) EXPECT_EQ(FileSystem::Combine(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(Paths, PersistentDataPathIsCreatedWhenSet) {
    TempFolder dir;
    // The path is shared by the whole process, so it is saved here and set again at the end,
    // before later tests can use the temporary folder.
    const std::string before = engine::Paths::persistentDataPath();
    ASSERT_TRUE(engine::Paths::SetPersistentDataPath(dir / "user/data"));
    EXPECT_EQ(engine::Paths::persistentDataPath(), dir / "user/data");
    EXPECT_TRUE(FileSystem::IsFolder(dir / "user/data"));

    storage_test::LogCapture log;
    // A plain file in the place of a parent folder makes creation fail whatever rights the test
    // user has; removing permissions would not stop root.
    WriteFile(dir / "blocker", "");
    EXPECT_FALSE(engine::Paths::SetPersistentDataPath(dir / "blocker/data"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "blocker/data"));
    engine::Paths::SetPersistentDataPath(before);
}

TEST(Paths, DataPathDefaultsNextToTheExecutableAndCanBeSet) {
    EXPECT_TRUE(FileSystem::IsFolder(engine::Paths::ExecutableFolder()));
    engine::Paths::SetDataPath("");
    const std::string fallback = engine::Paths::dataPath();
    const std::string nextToExe = FileSystem::Combine(engine::Paths::ExecutableFolder(), "assets");
    // The default depends on the disk: the folder beside the executable wins if it exists,
    // otherwise the relative path is used. The expectation repeats that choice so the test passes
    // in either layout.
    EXPECT_EQ(fallback, FileSystem::IsFolder(nextToExe) ? nextToExe : "./assets");

    engine::Paths::SetDataPath("/some/assets");
    EXPECT_EQ(engine::Paths::dataPath(), "/some/assets");
    // An empty path returns to the default instead of being stored as a path, which the other
    // fixtures use to undo their own setting.
    engine::Paths::SetDataPath("");
    EXPECT_EQ(engine::Paths::dataPath(), fallback);
}

}  // namespace
