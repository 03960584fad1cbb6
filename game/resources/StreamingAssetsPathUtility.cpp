/*
 * Tells whether a packaged asset exists, and makes and reads the index that answer may need. With
 * a plain data folder, Exists asks the file system. With a URL it searches `paths` instead, so
 * Awake must have read the index by then. ListPackagedAssets and IndexText produce the text, one
 * name per line, that ReadIndex turns back into a list.
 */
#include "game/resources/StreamingAssetsPathUtility.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "game/resources/FileAsynUtility.h"
#include "game/resources/LoaderUtility.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace {

// "Sprites/a.jpg" has one, "Sprites" and "Sprites/a." do not.
bool HasExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Only the last part counts, so the dot in "v1.2/icons" is no extension.
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    return dot != std::string_view::npos && dot + 1 < last.size();
}

// Walks the tree depth first, with `prefix` carrying the path below the top folder: "Sprites" and
// then "a.jpg" give "Sprites/a.jpg". Names starting with a dot or holding the temp marker are left
// out, and so is the index file at the top, which would otherwise list itself.
void Collect(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
    for (const std::string& name : engine::FileSystem::List(folder)) {
        if (name.empty() || name.front() == '.') continue;
        if (name.find(engine::FileSystem::TempMarker()) != std::string::npos) continue;
        const std::string entry = engine::FileSystem::Combine(folder, name);
        std::error_code ec;
        // A link may point anywhere; only what is really in the folder gets packaged.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(entry, ec))) continue;
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        if (engine::FileSystem::IsFolder(entry))
            Collect(entry, relative, out);
        else if (engine::FileSystem::IsFile(entry) && relative != StreamingAssetsPathUtility::kIndexFile)
            out.push_back(relative);
    }
}

}  // namespace

void StreamingAssetsPathUtility::Awake() {
    paths = ReadIndex(LoaderUtility::Get()->GetText(kIndexFile));
}

bool StreamingAssetsPathUtility::Exists(const std::string& path) const {
    if (!SafePath::CheckName("StreamingAssetsPathUtility.Exists", path)) return false;
    const std::string folder = engine::Paths::dataPath();
    if (folder.find("://") == std::string::npos) return FileAsynUtility::Exists(folder, path);
    // A path with an extension must equal an entry. One without is taken as a folder, which the
    // index does not list, so "Sprites" is found through an entry such as "Sprites/a.jpg".
    if (HasExtension(path)) return std::find(paths.begin(), paths.end(), path) != paths.end();
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& entry) { return entry.rfind(path, 0) == 0; });
}

std::vector<std::string> StreamingAssetsPathUtility::ReadIndex(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no line end, and blank lines are dropped: "a\r\n\nb" gives "a" and
        // "b".
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // An index saved with Windows line ends still reads the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) out.emplace_back(line);
        start = end + 1;
    }
    return out;
}

std::vector<std::string> StreamingAssetsPathUtility::ListPackagedAssets(const std::string& folder) {
    std::vector<std::string> out;
    Collect(folder, "", out);
    // Sorted so that the same files give the same index whatever order the folders were listed in.
    std::sort(out.begin(), out.end());
    return out;
}

std::string StreamingAssetsPathUtility::IndexText(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += '\n';
    }
    return text;
}

}  // namespace vantor
