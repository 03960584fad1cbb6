/*
 * Offers file operations by path on top of FileAsynUtility's private routines, which are open to
 * it through a friend declaration. Each forwarded call carries a FileUtility operation name, so
 * the log shows which class was called. Where one whole path is to be written, SafePath::Locate
 * splits it into a root and a relative part, which SaveWhole then joins and checks again.
 * Existence checks touch the disk themselves, while IsSameFile compares spellings alone.
 */
#include "game/resources/FileUtility.h"

#include <cctype>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "game/resources/FileAsynUtility.h"
#include "game/resources/SafePath.h"
#include "game/resources/StreamingAssetsPathUtility.h"

namespace vantor {

namespace {

// One pass each, as a plain replace does: "///" becomes "//", not "/".
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    // `from` must not be empty: `start` would then never move forward and the loop would not end.
    std::string out;
    std::size_t start = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start)) {
        out.append(text, start, hit - start);
        out += to;
        start = hit + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string NormalForComparison(const std::string& path) {
    // Backslashes are turned first so that doubled ones are folded as well: two backslashes become
    // "//" and then "/".
    std::string out = ReplaceAll(ReplaceAll(path, "\\", "/"), "//", "/");
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for non-ASCII bytes, hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool FileUtility::CreateDirectory(const std::string& filePath) {
    return FileAsynUtility::CreateContainingFolder("FileUtility.CreateDirectory", filePath);
}

bool FileUtility::CreateFile(const std::string& filePath) {
    constexpr std::string_view kOperation = "FileUtility.CreateFile";
    auto where = SafePath::Locate(kOperation, filePath, GameFolders::Data, true);
    if (!where) return false;
    // This early return is what protects existing content, since the SaveWhole call below would
    // replace it with zero bytes.
    if (engine::FileSystem::IsFile(where->path)) return true;
    return FileAsynUtility::SaveWhole(kOperation, where->root, where->relative, {});
}

bool FileUtility::DeleteFile(const std::string& filePath) {
    return FileAsynUtility::DeleteFileAt("FileUtility.DeleteFile", filePath);
}

bool FileUtility::SaveFile(const std::string& folder, const std::string& name, std::int64_t offset,
                           std::span<const std::uint8_t> bytes) {
    // Offset 0 is not the same as the overload without an offset: 3 bytes written over a 10-byte
    // file leave 10 bytes here and 3 there.
    return FileAsynUtility::Patch("FileUtility.SaveFile", folder, name, offset, bytes);
}

bool FileUtility::SaveFile(const std::string& folder, const std::string& name,
                           std::span<const std::uint8_t> bytes) {
    return FileAsynUtility::SaveWhole("FileUtility.SaveFile", folder, name, bytes);
}

bool FileUtility::SaveFile(const std::string& folder, const std::string& name, const std::string& text) {
    return FileAsynUtility::SaveWhole(
        "FileUtility.SaveFile", folder, name,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileUtility::SaveFile(const std::string& filePath, std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kOperation = "FileUtility.SaveFile";
    auto where = SafePath::Locate(kOperation, filePath, GameFolders::Data, true);
    if (!where) return false;
    // No delete first: the atomic replace ends in the same new file, and a failed write then keeps
    // the old one instead of leaving nothing.
    return FileAsynUtility::SaveWhole(kOperation, where->root, where->relative, bytes);
}

bool FileUtility::Exists(const std::string& relativePath) {
    // With no data folder set, the check is skipped and the packaged assets alone decide.
    // Otherwise a path that Locate refuses ends in false without the packaged assets being asked.
    if (!engine::Paths::persistentDataPath().empty()) {
        auto where = SafePath::Locate("FileUtility.Exists", relativePath, GameFolders::Data);
        if (!where) return false;
        if (engine::FileSystem::IsFile(where->path)) return true;
    }
    return StreamingAssetsPathUtility::Get()->Exists(relativePath);
}

bool FileUtility::Exists(const std::string& folder, const std::string& relativePath) {
    auto where = SafePath::Join("FileUtility.Exists", folder, relativePath, GameFolders::DataAndPackaged);
    // Only a file counts; FileAsynUtility::Exists would also say true for a folder.
    return where && engine::FileSystem::IsFile(where->path);
}

bool FileUtility::IsSameFile(const std::string& path1, const std::string& path2) {
    if (path1 == path2) return true;
    const std::string a = NormalForComparison(path1);
    const std::string b = NormalForComparison(path2);
    // Either path may be the longer one, so both directions are tried. The added "/" makes the
    // match begin at a whole path part.
    return EndsWith(a, "/" + b) || EndsWith(b, "/" + a);
}

}  // namespace vantor
