/*
 * Resolves a caller's path to a checked location, then looks, reads, lists, writes or deletes
 * there. The public methods go through SafePath::Locate or SafePath::Join, directly or in a shared
 * routine, and stop with their empty answer when no location comes back. Writes end in one of two
 * routines: SaveWhole replaces the content, while Patch reads the old content, changes it in
 * memory and writes all of it back. The operation name travels down with the call, so a log line
 * names the entry point that was used. Nothing is remembered between calls.
 */
#include "game/resources/FileAsynUtility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

void WriteFailed(std::string_view operation, const std::string& path, std::string_view why) {
    engine::Log::Error(
        engine::Format("{0} could not write \"{1}\": {2}", operation, SafePath::Printable(path), why));
}

// Leftovers of a write that was cut short are not the caller's files.
bool IsTempLeftover(const std::string& name) {
    // The marker counts wherever it stands in the name, so a file that should show up in the
    // listings must not carry it in its own name.
    return name.find(engine::FileSystem::TempMarker()) != std::string::npos;
}

// The error_code overload keeps a file that vanishes between the check and this call from
// throwing; a failed query counts as length 0.
std::int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// symlink_status examines the link itself, where status would follow it and describe the target. A
// failed query gives a type that is not a link, so the answer is false.
bool IsLink(const std::string& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// Files of `folder` (`shown` is how the caller spells it), then each sub-folder's, depth first.
void CollectFiles(const std::string& folder, const std::string& shown, const std::string& root,
                  std::vector<std::string>& out) {
    // Sub-folders wait here until the loop is done, so a folder's own files come first whatever
    // order List gives: with "a/x.txt" and "b.txt" the result is "b.txt", then "a/x.txt".
    std::vector<std::pair<std::string, std::string>> subFolders;
    for (const std::string& name : engine::FileSystem::List(folder)) {
        if (IsTempLeftover(name)) continue;
        const std::string entry = engine::FileSystem::Combine(folder, name);
        const bool link = IsLink(entry);
        // A link that leads out of the root is dropped before anything else is asked about it. One
        // that stays inside is listed when it is a file, and skipped when it is a folder.
        if (link && !SafePath::LeadsInside(entry, root)) continue;
        if (engine::FileSystem::IsFile(entry))
            out.push_back(engine::FileSystem::Combine(shown, name));
        else if (!link && engine::FileSystem::IsFolder(entry))
            subFolders.emplace_back(entry, engine::FileSystem::Combine(shown, name));
    }
    // Two spellings advance together: `entry` is the one opened, `entryShown` the one reported.
    // The root is handed on unchanged, so links at any depth are measured against the same folder.
    for (const auto& [entry, entryShown] : subFolders) CollectFiles(entry, entryShown, root, out);
}

}  // namespace

bool FileAsynUtility::Exists(const std::string& path) {
    auto where = SafePath::Locate("FileAsynUtility.Exists", path, GameFolders::DataAndPackaged);
    return where && (engine::FileSystem::IsFile(where->path) || engine::FileSystem::IsFolder(where->path));
}

bool FileAsynUtility::Exists(const std::string& folder, const std::string& name) {
    auto where = SafePath::Join("FileAsynUtility.Exists", folder, name, GameFolders::DataAndPackaged);
    return where && (engine::FileSystem::IsFile(where->path) || engine::FileSystem::IsFolder(where->path));
}

// Accepts the data folder alone, while Exists also accepts the packaged assets, so a true from
// Exists does not promise text here. An empty file, a refused path and a failed read all give the
// same "".
std::string FileAsynUtility::ReadFile(const std::string& relativePath) {
    auto where = SafePath::Locate("FileAsynUtility.ReadFile", relativePath, GameFolders::Data, true);
    if (!where || !engine::FileSystem::IsFile(where->path)) return {};
    return engine::FileSystem::ReadText(where->path).value_or(std::string());
}

bool FileAsynUtility::DeleteFile(const std::string& relativePath) {
    return DeleteFileAt("FileAsynUtility.DeleteFile", relativePath);
}

bool FileAsynUtility::CreateDirectory(const std::string& filePath) {
    return CreateContainingFolder("FileAsynUtility.CreateDirectory", filePath);
}

bool FileAsynUtility::SaveFile(const std::string& folder, const std::string& name, const std::string& text) {
    // The span borrows the string's bytes without copying them, and its length comes from size(),
    // so a NUL byte inside the text is written like any other.
    return SaveWhole("FileAsynUtility.SaveFile", folder, name,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileAsynUtility::SaveFile(const std::string& folder, const std::string& name,
                               std::span<const std::uint8_t> bytes) {
    return SaveWhole("FileAsynUtility.SaveFile", folder, name, bytes);
}

bool FileAsynUtility::SaveFileEnd(const std::string& folder, const std::string& name,
                                  std::span<const std::uint8_t> bytes) {
    // With nullopt Patch takes the file's current length as the offset: 4 bytes added to a 10-byte
    // file start at 10 and make 14.
    return Patch("FileAsynUtility.SaveFileEnd", folder, name, std::nullopt, bytes);
}

std::int64_t FileAsynUtility::GetFileSeek(const std::string& folder, const std::string& name) {
    auto where = SafePath::Join("FileAsynUtility.GetFileSeek", folder, name, GameFolders::DataAndPackaged);
    // For a file in the data folder this is also the position where SaveFileEnd would add its next
    // byte; a folder at the path gives 0.
    if (!where || !engine::FileSystem::IsFile(where->path)) return 0;
    return FileLength(where->path);
}

std::vector<std::string> FileAsynUtility::GetFiles(const std::string& path) {
    auto where = SafePath::Locate("FileAsynUtility.GetFiles", path, GameFolders::DataAndPackaged);
    if (!where || !engine::FileSystem::IsFolder(where->path)) return {};
    // Two lists, joined at the end, put the files ahead of the folders without relying on the
    // order List returns.
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (const std::string& name : engine::FileSystem::List(where->path)) {
        if (IsTempLeftover(name)) continue;
        const std::string entry = engine::FileSystem::Combine(where->path, name);
        // Unlike GetAllFiles, this listing does not descend, so a link to a folder inside the root
        // can be reported without any risk of a loop.
        if (IsLink(entry) && !SafePath::LeadsInside(entry, where->root)) continue;
        if (engine::FileSystem::IsFile(entry))
            files.push_back(engine::FileSystem::Combine(path, name));
        else if (engine::FileSystem::IsFolder(entry))
            folders.push_back(engine::FileSystem::Combine(path, name));
    }
    files.insert(files.end(), folders.begin(), folders.end());
    return files;
}

std::vector<std::string> FileAsynUtility::GetAllFiles(const std::string& path) {
    auto where = SafePath::Locate("FileAsynUtility.GetAllFiles", path, GameFolders::DataAndPackaged);
    if (!where || !engine::FileSystem::IsFolder(where->path)) return {};
    std::vector<std::string> out;
    // The resolved path is what gets walked, but results start with the caller's own spelling, so
    // they can be passed back to these methods.
    CollectFiles(where->path, path, where->root, out);
    return out;
}

// The steps build on each other: the parent folder must exist before the write, and a folder
// sitting at the target is detected first so that the log states that reason plainly. Each failure
// returns at once, leaving the target as it was, though a newly created parent folder stays.
bool FileAsynUtility::SaveWhole(std::string_view operation, const std::string& folder,
                                const std::string& name, std::span<const std::uint8_t> bytes) {
    auto where = SafePath::Join(operation, folder, name, GameFolders::Data, true);
    if (!where) return false;
    const std::string parent = fs::path(where->path).parent_path().string();
    if (!parent.empty() && !engine::FileSystem::CreateFolders(parent)) {
        WriteFailed(operation, where->path, engine::FileSystem::LastError());
        return false;
    }
    if (engine::FileSystem::IsFolder(where->path)) {
        WriteFailed(operation, where->path, "a folder is in the way");
        return false;
    }
    // The temp-and-rename write leaves a shorter text exactly as long as itself, and the old file
    // whole when anything fails.
    if (!engine::FileSystem::WriteAtomic(where->path, bytes)) {
        WriteFailed(operation, where->path, engine::FileSystem::LastError());
        return false;
    }
    return true;
}

// Only the part before the last name is created, so "a/b" makes "a" and not "b". A parent that
// already exists counts as success, which lets callers run this before each write.
bool FileAsynUtility::CreateContainingFolder(std::string_view operation, const std::string& filePath) {
    auto where = SafePath::Locate(operation, filePath, GameFolders::Data, true);
    if (!where) return false;
    const std::string parent = fs::path(where->path).parent_path().string();
    if (parent.empty() || engine::FileSystem::IsFolder(parent)) return true;
    if (engine::FileSystem::CreateFolders(parent)) return true;
    engine::Log::Error(engine::Format("{0} could not create the folder of \"{1}\": {2}", operation,
                                      SafePath::Printable(where->path), engine::FileSystem::LastError()));
    return false;
}

// Deleting twice succeeds both times, since a path without a file returns true before any delete
// is tried. False means that the path was refused or the delete itself failed.
bool FileAsynUtility::DeleteFileAt(std::string_view operation, const std::string& filePath) {
    auto where = SafePath::Locate(operation, filePath, GameFolders::Data, true);
    if (!where) return false;
    // Only a file (or a link to one, which goes, not its target); a folder is left alone.
    if (!engine::FileSystem::IsFile(where->path)) return true;
    if (engine::FileSystem::Delete(where->path)) return true;
    engine::Log::Error(engine::Format("{0} could not delete \"{1}\": {2}", operation,
                                      SafePath::Printable(where->path), engine::FileSystem::LastError()));
    return false;
}

// Works on a copy in memory. Writing "XY" at offset 2 of "abcdef" gives "abXYef"; at offset 8 it
// gives ten bytes, with zeros at positions 6 and 7.
bool FileAsynUtility::Patch(std::string_view operation, const std::string& folder, const std::string& name,
                            std::optional<std::int64_t> offset, std::span<const std::uint8_t> bytes) {
    auto where = SafePath::Join(operation, folder, name, GameFolders::Data, true);
    if (!where) return false;
    // Has to come before the copy below, where a negative start would point ahead of the buffer.
    if (offset && *offset < 0) {
        engine::Log::Warning(engine::Format("{0} refused \"{1}\": the offset {2} is negative", operation,
                                            SafePath::Printable(where->path), *offset));
        return false;
    }
    if (engine::FileSystem::IsFolder(where->path)) {
        WriteFailed(operation, where->path, "a folder is in the way");
        return false;
    }
    const bool exists = engine::FileSystem::IsFile(where->path);
    const std::int64_t length = exists ? FileLength(where->path) : 0;
    const std::int64_t start = offset.value_or(length);
    const auto count = static_cast<std::int64_t>(bytes.size());
    // The count is subtracted from the cap instead of being added to the start, because start +
    // count could overflow for a huge offset. With 4 bytes to write, the last start accepted is
    // the cap minus 4. The length is tested separately, so a file already over the cap is refused
    // even when the patch falls near its beginning, and is never read into memory.
    if (start > kMaxPatchedFileBytes - count || length > kMaxPatchedFileBytes) {
        engine::Log::Warning(engine::Format("{0} refused \"{1}\": the file would grow past {2} bytes",
                                            operation, SafePath::Printable(where->path),
                                            kMaxPatchedFileBytes));
        return false;
    }
    std::vector<std::uint8_t> content;
    if (exists) {
        // A failed read must end the call here: going on with an empty buffer would replace the
        // file and lose its old content.
        auto read = engine::FileSystem::ReadBytes(where->path);
        if (!read) {
            WriteFailed(operation, where->path, engine::FileSystem::LastError());
            return false;
        }
        content = std::move(*read);
    }
    // A write past the end leaves zeros in the gap, as a seek past the end does.
    const auto end = static_cast<std::size_t>(start + count);
    // The buffer only ever grows. When the patch ends inside the old content the size stays, and
    // the bytes after it survive.
    if (content.size() < end) content.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), content.begin() + static_cast<std::ptrdiff_t>(start));

    // The folder is created only after the checks and the read have passed, so a refused patch
    // leaves no empty folder behind.
    const std::string parent = fs::path(where->path).parent_path().string();
    if (!parent.empty() && !engine::FileSystem::CreateFolders(parent)) {
        WriteFailed(operation, where->path, engine::FileSystem::LastError());
        return false;
    }
    if (!engine::FileSystem::WriteAtomic(where->path, content)) {
        WriteFailed(operation, where->path, engine::FileSystem::LastError());
        return false;
    }
    return true;
}

}  // namespace vantor
