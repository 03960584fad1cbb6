/*
 * Tests the game's file helpers against real folders on disk. Each fixture test gets its own data
 * folder and packaged folder inside a temp folder, and the global engine paths point there while
 * it runs. The first half covers saving, appending, patching at an offset, creating, deleting and
 * listing. The second half feeds in names and folders that lead out of the data folder, by dots,
 * absolute paths or symbolic links, and checks results, log lines and the files outside. Two plain
 * tests at the end cover path comparison and the escaping of names for the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "game/resources/FileAsynUtility.h"
#include "game/resources/FileUtility.h"
#include "game/resources/SafePath.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::FileSystem;
using engine::LogLevel;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempFolder;
using vantor::FileAsynUtility;
using vantor::FileUtility;
using vantor::SafePath;

// Writes a file for a test's set-up, making its folders.
void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(FileSystem::CreateFolders(std::filesystem::path(path).parent_path().string()));
    storage_test::WriteFile(path, text);
}

// Copies the characters one for one, with no terminating zero added.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A data folder ("user") and a packaged folder side by side in a temp folder, with things next to
// them that no operation may reach: a file "x" and a folder "outside".
class FilesTest : public testing_support::WorldTest {
protected:
    // Must stay declared before the two paths below: members are initialised in declaration order,
    // and both paths are built from it.
    TempFolder temp;
    std::string data = temp / "user";
    std::string packaged = temp / "packaged";

    // The paths and the resource cache are global, so they are set afresh for each test; a cached
    // entry could otherwise answer for a file of an earlier test.
    void SetUp() override {
        ASSERT_TRUE(FileSystem::CreateFolders(packaged));
        ASSERT_TRUE(engine::Paths::SetPersistentDataPath(data));
        engine::Paths::SetDataPath(packaged);
        engine::Resources::ClearCache();
    }
    // Empties both paths so that later tests do not write into this test's folders.
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        engine::Paths::SetDataPath("");
        engine::Resources::ClearCache();
    }
    // Gives the absolute path, for looking at the disk without going through the helpers under
    // test.
    std::string InData(const std::string& name) const { return FileSystem::Combine(data, name); }
};

// A warning that names both the operation and the path (a folder form shows the joined path).
bool Warned(const LogCapture& log, const std::string& operation, const std::string& shownPath) {
    // Level, operation and path must all match on one line; two warnings that each name half of it
    // do not count.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning && line.text.find(operation) != std::string::npos &&
            line.text.find(shownPath) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Every whole-file form: folders made on the way, the bytes read back, and a shorter save over a
// longer file leaves only the shorter one.
TEST_F(FilesTest, WholeFileSavesWriteExactlyTheGivenBytes) {
    // Puts the differing signatures behind one call, so the same checks run on each form. Some
    // take a folder and a name, others a single path, either relative to the data folder or
    // absolute inside it.
    struct Saver {
        const char* form;
        std::function<bool(const std::string& name, const std::string& text)> save;
    };
    const Saver savers[] = {
        {"FileAsynUtility text",
         [&](const std::string& n, const std::string& t) { return FileAsynUtility::SaveFile(data, n, t); }},
        {"FileAsynUtility bytes",
         [&](const std::string& n, const std::string& t) {
             return FileAsynUtility::SaveFile(data, n, Bytes(t));
         }},
        {"FileUtility text",
         [&](const std::string& n, const std::string& t) { return FileUtility::SaveFile(data, n, t); }},
        {"FileUtility bytes", [&](const std::string& n,
                                  const std::string& t) { return FileUtility::SaveFile(data, n, Bytes(t)); }},
        {"FileUtility path",
         [&](const std::string& n, const std::string& t) { return FileUtility::SaveFile(n, Bytes(t)); }},
        {"FileUtility absolute path",
         [&](const std::string& n, const std::string& t) {
             return FileUtility::SaveFile(InData(n), Bytes(t));
         }},
    };
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.form);
        // The form's name becomes a folder, so no form finds a file or folder left by the one
        // before it, and each has to create several levels itself.
        const std::string name = std::string("saves/") + saver.form + "/deep/record.txt";
        ASSERT_TRUE(saver.save(name, "a much longer first text \xC3\xA9"));
        EXPECT_EQ(FileAsynUtility::ReadFile(name), "a much longer first text \xC3\xA9");
        ASSERT_TRUE(saver.save(name, "short"));
        EXPECT_EQ(ReadFile(InData(name)), "short");
        // GetFileSeek gives the file's length in bytes, here the 5 of the shorter text. A save
        // that did not cut the file would still show the longer length.
        EXPECT_EQ(FileAsynUtility::GetFileSeek(data, name), 5);
    }
    // The catalog download's own call: the data folder as the game spells it, and a top-level name.
    ASSERT_TRUE(FileAsynUtility::SaveFile(engine::Paths::persistentDataPath(), "config.txt", "{}"));
    EXPECT_EQ(FileAsynUtility::ReadFile("config.txt"), "{}");
    // Finished saves must leave no temporary file behind in the data folder.
    EXPECT_TRUE(storage_test::NamesWith(data, FileSystem::TempMarker()).empty());
}

TEST_F(FilesTest, MissingFilesAnswerWithEmptyValuesAndNoWarning) {
    LogCapture log;
    EXPECT_EQ(FileAsynUtility::ReadFile("none.txt"), "");
    EXPECT_EQ(FileAsynUtility::GetFileSeek(data, "none.txt"), 0);
    EXPECT_TRUE(FileAsynUtility::GetFiles("nowhere").empty());
    EXPECT_TRUE(FileAsynUtility::GetAllFiles("nowhere").empty());
    EXPECT_FALSE(FileAsynUtility::Exists("none.txt"));
    EXPECT_FALSE(FileAsynUtility::Exists(data, "none.txt"));
    EXPECT_FALSE(FileUtility::Exists(data, "none.txt"));
    // Deleting a file that is not there counts as success, since the wanted state already holds.
    EXPECT_TRUE(FileAsynUtility::DeleteFile("none.txt"));
    EXPECT_TRUE(FileUtility::DeleteFile("none.txt"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.All();
}

// An append to a missing file creates it, folders included, so the first call needs no set-up.
TEST_F(FilesTest, AppendsAndOffsetWritesKeepTheRestOfTheFile) {
    ASSERT_TRUE(FileAsynUtility::SaveFileEnd(data, "parts/log.bin", Bytes("abc")));
    ASSERT_TRUE(FileAsynUtility::SaveFileEnd(data, "parts/log.bin", Bytes("def")));
    EXPECT_EQ(FileAsynUtility::ReadFile("parts/log.bin"), "abcdef");

    // Offset 2 covers c and d only, so a and b before it and e and f after it survive.
    ASSERT_TRUE(FileUtility::SaveFile(data, "parts/log.bin", 2, Bytes("XY")));
    EXPECT_EQ(FileAsynUtility::ReadFile("parts/log.bin"), "abXYef");
    // Replaces the last byte, f, and grows the file by two: 5 + 3 gives 8 bytes.
    ASSERT_TRUE(FileUtility::SaveFile(data, "parts/log.bin", 5, Bytes("ZZZ")));
    EXPECT_EQ(FileAsynUtility::ReadFile("parts/log.bin"), "abXYeZZZ");
    // Past the end: the gap reads as zeros.
    ASSERT_TRUE(FileUtility::SaveFile(data, "parts/gap.bin", 3, Bytes("q")));
    // The length is passed explicitly because the text begins with zero bytes; without it the
    // expected string would come out empty.
    EXPECT_EQ(FileAsynUtility::ReadFile("parts/gap.bin"), std::string("\0\0\0q", 4));
    EXPECT_EQ(FileAsynUtility::GetFileSeek(data, "parts/gap.bin"), 4);

    LogCapture log;
    EXPECT_FALSE(FileUtility::SaveFile(data, "parts/log.bin", -1, Bytes("!")));
    // Even one byte at this offset would make the file longer than the limit, so the call is
    // refused, as is the negative offset above it.
    EXPECT_FALSE(
        FileUtility::SaveFile(data, "parts/log.bin", FileAsynUtility::kMaxPatchedFileBytes, Bytes("!")));
    // One warning for each refused call; the capture starts after the successful writes.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.All();
    EXPECT_EQ(FileAsynUtility::ReadFile("parts/log.bin"), "abXYeZZZ");
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(FileAsynUtility::SaveFile(data, "keep.txt", "old"));
    storage_test::FaultHookGuard guard;
    // Makes the write stage fail from here on. The old file had to be saved before this, or there
    // would be nothing to keep.
    FileSystem::SetWriteFaultHook(
        [](engine::WriteStage stage) { return stage == engine::WriteStage::Write; });
    LogCapture log;
    EXPECT_FALSE(FileAsynUtility::SaveFile(data, "keep.txt", "new and longer"));
    EXPECT_FALSE(FileAsynUtility::SaveFileEnd(data, "keep.txt", Bytes("+more")));
    EXPECT_FALSE(FileUtility::SaveFile(data, "keep.txt", 1, Bytes("X")));
    // Holds for the append and the patch as well as for the full save, so none of them may touch
    // the existing bytes before the new content is written.
    EXPECT_EQ(ReadFile(InData("keep.txt")), "old");
    EXPECT_TRUE(log.Has(LogLevel::Error, "FileAsynUtility.SaveFile could not write")) << log.All();
    EXPECT_TRUE(log.Has(LogLevel::Error, "FileAsynUtility.SaveFileEnd could not write")) << log.All();
}

TEST_F(FilesTest, FoldersAndEmptyFilesAreMadeOnlyWhereAsked) {
    // The last segment is taken as a file name and is not created, only its parents are. With the
    // closing slash in the next call, e is a folder and is made too.
    ASSERT_TRUE(FileAsynUtility::CreateDirectory("a/b/c.txt"));
    EXPECT_TRUE(FileSystem::IsFolder(InData("a/b")));
    EXPECT_FALSE(FileSystem::Exists(InData("a/b/c.txt")));
    ASSERT_TRUE(FileUtility::CreateDirectory("d/e/"));
    EXPECT_TRUE(FileSystem::IsFolder(InData("d/e")));

    ASSERT_TRUE(FileUtility::CreateFile("f/new.txt"));
    EXPECT_EQ(ReadFile(InData("f/new.txt")), "");
    WriteFile(InData("f/new.txt"), "kept");
    // On an existing file CreateFile reports success and must not empty it.
    ASSERT_TRUE(FileUtility::CreateFile("f/new.txt"));
    EXPECT_EQ(ReadFile(InData("f/new.txt")), "kept");

    // Deleting a file name that is a folder leaves the folder.
    EXPECT_TRUE(FileUtility::DeleteFile("a/b"));
    // The call still answers true, so its result does not tell a caller that something was
    // removed.
    EXPECT_TRUE(FileSystem::IsFolder(InData("a/b")));
    EXPECT_TRUE(FileAsynUtility::DeleteFile("f/new.txt"));
    EXPECT_FALSE(FileSystem::Exists(InData("f/new.txt")));
    EXPECT_TRUE(FileAsynUtility::Exists("f"));
    EXPECT_TRUE(FileAsynUtility::Exists(data, "a/b"));
    // The two Exists differ: the one in FileAsynUtility accepts folders as well, this one only
    // files.
    EXPECT_FALSE(FileUtility::Exists(data, "a/b")) << "a folder is not a file";
}

TEST_F(FilesTest, ListingsGiveFilesBeforeFoldersAndWalkDepthFirst) {
    for (const char* name :
         {"top/b.txt", "top/a.txt", "top/sub/z.txt", "top/sub/deeper/y.txt", "top/sub2/x.txt"})
        WriteFile(InData(name), name);
    // GetFiles lists this folder, while GetAllFiles returns files only and so shows no trace of
    // it.
    FileSystem::CreateFolders(InData("top/empty"));
    // What a write killed halfway leaves behind is nobody's file.
    WriteFile(InData(std::string("top/c.txt") + FileSystem::TempMarker() + "123-0"), "partial");

    EXPECT_EQ(FileAsynUtility::GetFiles("top"),
              (std::vector<std::string>{"top/a.txt", "top/b.txt", "top/empty", "top/sub", "top/sub2"}));
    // A folder's own files come before those of its subfolders: z.txt in sub precedes y.txt in
    // sub/deeper, and sub is finished before sub2 begins.
    EXPECT_EQ(FileAsynUtility::GetAllFiles("top"),
              (std::vector<std::string>{"top/a.txt", "top/b.txt", "top/sub/z.txt", "top/sub/deeper/y.txt",
                                        "top/sub2/x.txt"}));
    // Spelled from the data folder, the entries keep that spelling.
    EXPECT_EQ(FileAsynUtility::GetFiles(InData("top/sub2")),
              (std::vector<std::string>{InData("top/sub2/x.txt")}));
    // The packaged assets can be looked at, not written.
    WriteFile(FileSystem::Combine(packaged, "Data/config.json"), "{}");
    EXPECT_EQ(FileAsynUtility::GetAllFiles(packaged),
              (std::vector<std::string>{FileSystem::Combine(packaged, "Data/config.json")}));
    EXPECT_TRUE(FileAsynUtility::Exists(packaged, "Data/config.json"));
    LogCapture log;
    // Reading and listing the packaged folder work, but a save there is refused with a warning and
    // the file keeps its content.
    EXPECT_FALSE(FileAsynUtility::SaveFile(packaged, "Data/config.json", "changed"));
    EXPECT_EQ(ReadFile(FileSystem::Combine(packaged, "Data/config.json")), "{}");
    EXPECT_TRUE(Warned(log, "FileAsynUtility.SaveFile", FileSystem::Combine(packaged, "Data/config.json")))
        << log.All();
}

// Names from outside input may try to reach past the data folder. Each one goes through every
// operation; the refused ones must fail like a missing file, say why, and leave everything outside
// exactly as it was.
TEST_F(FilesTest, PathsThatLeaveTheDataFolderAreRefusedByEveryOperation) {
    WriteFile(temp / "x", "secret");
    WriteFile(temp / "outside/secret.txt", "secret");
    ASSERT_TRUE(FileSystem::CreateFolders(InData("a")));
    // The name looks harmless and lies in the data folder; only following the link shows that it
    // leads outside.
    ASSERT_EQ(::symlink((temp / "outside").c_str(), InData("link").c_str()), 0);
    // The target does not exist yet, so a write that followed this link would create a new file
    // outside. A check that only resolves existing targets would miss it.
    ASSERT_EQ(::symlink((temp / "outside/new.txt").c_str(), InData("dangling").c_str()), 0);
    ASSERT_TRUE(FileSystem::CreateFolders(InData("ok")));
    // The counterpart: this link ends inside the data folder, so names through it must work.
    ASSERT_EQ(::symlink(InData("ok").c_str(), InData("alias").c_str()), 0);

    struct Case {
        std::string name;
        std::string shown;  // how the log must print it
        bool allowed;
    };
    // The name with control characters is expected in escaped form, so that it can neither steer a
    // terminal nor start a new log line.
    const Case cases[] = {
        {"../x", "../x", false},
        {"a/../../x", "a/../../x", false},
        {"ok/../ok/f.txt", "ok/../ok/f.txt", false},  // even when it would come back inside
        {"/etc/passwd", "/etc/passwd", false},
        {temp / "x", temp / "x", false},
        {"link/secret.txt", "link/secret.txt", false},
        {"dangling", "dangling", false},
        {"../\x1b[2J\nx", "../\\x1B[2J\\x0Ax", false},
        {"ok/sub/file.txt", "", true},
        {"alias/sub/file.txt", "", true},  // a link that stays inside is fine
    };
    struct Operation {
        const char* name;
        std::function<bool(const std::string&)> run;  // true when it did or found something
    };
    // The order matters for the allowed names, as each step builds on the one before: hi, then hi
    // there, then Hi there after the patch at offset 0. That is the 8 bytes the read and length
    // checks expect. CreateFile must leave it alone, DeleteFile removes it, and the last two steps
    // write and delete it once more, so the next case starts clean.
    const Operation operations[] = {
        {"FileAsynUtility.SaveFile",
         [&](const std::string& n) { return FileAsynUtility::SaveFile(data, n, "hi"); }},
        {"FileAsynUtility.SaveFileEnd",
         [&](const std::string& n) { return FileAsynUtility::SaveFileEnd(data, n, Bytes(" there")); }},
        {"FileUtility.SaveFile",
         [&](const std::string& n) { return FileUtility::SaveFile(data, n, 0, Bytes("H")); }},
        {"FileAsynUtility.ReadFile",
         [](const std::string& n) { return FileAsynUtility::ReadFile(n) == "Hi there"; }},
        {"FileAsynUtility.Exists", [](const std::string& n) { return FileAsynUtility::Exists(n); }},
        {"FileAsynUtility.Exists", [&](const std::string& n) { return FileAsynUtility::Exists(data, n); }},
        {"FileUtility.Exists", [](const std::string& n) { return FileUtility::Exists(n); }},
        {"FileUtility.Exists", [&](const std::string& n) { return FileUtility::Exists(data, n); }},
        {"FileAsynUtility.GetFileSeek",
         [&](const std::string& n) { return FileAsynUtility::GetFileSeek(data, n) == 8; }},
        {"FileUtility.CreateFile", [](const std::string& n) { return FileUtility::CreateFile(n); }},
        {"FileUtility.CreateDirectory", [](const std::string& n) { return FileUtility::CreateDirectory(n); }},
        {"FileAsynUtility.CreateDirectory",
         [](const std::string& n) { return FileAsynUtility::CreateDirectory(n); }},
        {"FileAsynUtility.DeleteFile", [](const std::string& n) { return FileAsynUtility::DeleteFile(n); }},
        {"FileUtility.SaveFile",
         [](const std::string& n) { return FileUtility::SaveFile(n, Bytes("again")); }},
        {"FileUtility.DeleteFile", [](const std::string& n) { return FileUtility::DeleteFile(n); }},
    };
    // Taken after the links and files are set up, so any later difference comes from the
    // operations.
    const auto outsideBefore = FileSystem::List(temp / "outside");
    const auto tempBefore = FileSystem::List(temp.path());
    for (const Case& c : cases) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + " of " + c.name);
            // A new capture for each operation, so a warning from an earlier one cannot satisfy
            // the check.
            LogCapture log;
            // A refused name makes even DeleteFile answer false, although it answers true for a
            // file that is merely missing.
            EXPECT_EQ(op.run(c.name), c.allowed) << log.All();
            if (c.allowed)
                EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.All();
            else
                EXPECT_TRUE(Warned(log, op.name, c.shown)) << log.All();
        }
    }
    EXPECT_EQ(ReadFile(temp / "x"), "secret");
    EXPECT_EQ(ReadFile(temp / "outside/secret.txt"), "secret");
    // Compares the names too, which would reveal a file created through the dangling link even
    // though the existing contents are unchanged.
    EXPECT_EQ(FileSystem::List(temp / "outside"), outsideBefore);
    EXPECT_EQ(FileSystem::List(temp.path()), tempBefore);
    EXPECT_TRUE(FileSystem::IsFolder(InData("ok/sub"))) << "the allowed name really was written";
}

TEST_F(FilesTest, FoldersOutsideTheGameAreNeitherListedNorWrittenTo) {
    WriteFile(temp / "outside/secret.txt", "secret");
    ASSERT_EQ(::symlink((temp / "outside").c_str(), InData("link").c_str()), 0);
    WriteFile(InData("mine/own.txt"), "own");
    // Sits one level down, so that listing the folder mine has a link to leave out.
    ASSERT_EQ(::symlink((temp / "outside").c_str(), InData("mine/link").c_str()), 0);

    for (const std::string& folder :
         {std::string(".."), std::string("link"), temp / "outside", std::string("/etc")}) {
        SCOPED_TRACE(folder);
        LogCapture log;
        EXPECT_TRUE(FileAsynUtility::GetFiles(folder).empty());
        EXPECT_TRUE(FileAsynUtility::GetAllFiles(folder).empty());
        // The file name is harmless here and the folder argument leads out, so the folder has to
        // be checked as well as the name.
        EXPECT_FALSE(FileAsynUtility::SaveFile(folder, "secret.txt", "overwritten"));
        EXPECT_FALSE(FileUtility::SaveFile(folder, "secret.txt", 0, Bytes("o")));
        EXPECT_TRUE(Warned(log, "FileAsynUtility.GetAllFiles", folder)) << log.All();
    }
    EXPECT_EQ(ReadFile(temp / "outside/secret.txt"), "secret");
    // A link inside a listed folder that leads out is left out of the listing.
    EXPECT_EQ(FileAsynUtility::GetFiles("mine"), (std::vector<std::string>{"mine/own.txt"}));
    // An empty folder name means the data folder itself. The link at its top level is skipped just
    // like the one inside mine.
    EXPECT_EQ(FileAsynUtility::GetAllFiles(""), (std::vector<std::string>{"mine/own.txt"}));
}

TEST_F(FilesTest, WithoutADataFolderNothingIsWritten) {
    engine::Paths::SetPersistentDataPath("");
    LogCapture log;
    // With no data folder set, the empty folder must not fall back to the working directory.
    EXPECT_FALSE(FileAsynUtility::SaveFile("", "config.txt", "{}"));
    EXPECT_EQ(FileAsynUtility::ReadFile("config.txt"), "");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "the data folder is not set")) << log.All();
    // This relative path is looked up from the working directory, where a save with an empty base
    // would have ended up.
    EXPECT_FALSE(FileSystem::Exists("config.txt"));
}

// Backslashes become slashes, doubled slashes merge and letters are lower-cased before the
// comparison. So A\b//C.png becomes a/b/c.png, which ends with /c.png and matches c.png in either
// argument order. The slash before the tail is required, which is why ab.png does not match b.png.
TEST(FileUtility, IsSameFileComparesNormalisedTails) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"A\\b//C.png", "c.png", true},
        {"c.png", "A\\b//C.png", true},
        {"ab.png", "b.png", false},
        {"x/ab.png", "x/ab.png", true},
        {"Bundles/Pets.data", "/data/app/bundles/pets.data", true},
        {"bundles/pets.data", "bundles/pets.data2", false},
        {"C.png", "c.png", false},  // equal once lower-cased, but neither ends with "/" + the other
    };
    for (const Case& c : cases) EXPECT_EQ(FileUtility::IsSameFile(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST(SafePath, PrintableEscapesWhatATerminalWouldObey) {
    EXPECT_EQ(SafePath::Printable("ok/sub/file.txt"), "ok/sub/file.txt");
    // Quotes and backslashes get a backslash in front. Control bytes and bytes above ASCII become
    // \x and two capital hex digits, so the two-byte letter at the end gives two escapes.
    EXPECT_EQ(SafePath::Printable("a\"b\\c\x01\x7f\xc3\xa9"), "a\\\"b\\\\c\\x01\\x7F\\xC3\\xA9");
    // Long names are cut after 200 characters, and the dots show that something is missing.
    EXPECT_EQ(SafePath::Printable(std::string(300, 'n')), std::string(200, 'n') + "...");
}
