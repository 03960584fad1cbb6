/*
 * Turns a caller's path into a location under an allowed game folder, or refuses it with a warning
 * and returns nothing. Locate first works on the text alone, finding the root and the part below
 * it and refusing "..". It then asks LeadsInside to follow the links on disk. Join checks the name
 * on its own before joining it to the folder and passing the result to Locate. Nothing is
 * remembered between calls, so each answer holds for the disk as it was at that moment.
 */
#include "game/resources/SafePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPrintableLimit = 200;

void Refuse(std::string_view operation, std::string_view path, std::string_view reason) {
    engine::Log::Warning(
        engine::Format("{0} refused \"{1}\": {2}", operation, SafePath::Printable(path), reason));
}

// A ".." anywhere is refused outright rather than worked out: whether it stays inside depends on
// the links on the way, and no path the game builds needs one.
bool ClimbsWithParentStep(std::string_view path) {
    std::size_t start = 0;
    // `<=` lets an empty last part be looked at too; after the last part, start becomes size + 1
    // and ends the loop. Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

const char* NameProblem(std::string_view name) {
    // System calls stop reading a path at a NUL, so the name opened would be shorter than the name
    // checked.
    if (name.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (!name.empty() && name.front() == '/') return "it is an absolute path";
    if (ClimbsWithParentStep(name)) return "it climbs out of its folder with \"..\"";
    return nullptr;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string WithoutLeadingSlashes(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(path);
}

// The part of `path` below `root` when `path` starts with `root` as written; nullopt otherwise.
std::optional<std::string> BelowAsWritten(const std::string& path, const std::string& root) {
    const std::string folder = WithoutTrailingSlashes(root);
    if (path == folder) return std::string();
    if (folder == "/") return std::nullopt;  // every absolute path would match; leave it to the lexical check
    // The slash after the root is required: with root "/data/game", "/data/game/a" gives "a", but
    // "/data/game2/a" does not match.
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == '/')
        return WithoutLeadingSlashes(std::string_view(path).substr(folder.size()));
    return std::nullopt;
}

// The part of an absolute `path` (with no "..") below `root`, comparing absolute spellings.
std::optional<std::string> BelowAbsolute(const std::string& path, const std::string& root) {
    std::error_code ec;
    // Plain text normalising is right only because the caller has refused ".." already: behind a
    // link, ".." leads somewhere other than the text suggests.
    const fs::path target = fs::path(path).lexically_normal();
    std::vector<fs::path> spellings;
    spellings.push_back(fs::absolute(root, ec).lexically_normal());
    // The root with its links resolved is a second spelling, so an absolute path given in its real
    // form is recognised too. If resolving fails, the first spelling is used alone.
    fs::path real = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (!ec) spellings.push_back(real);
    for (const fs::path& folder : spellings) {
        // For root "/data/game", "/data/game/a/b.txt" gives "a/b.txt", the root itself gives ".",
        // and "/data/other" gives "../other", which is outside.
        const fs::path below = target.lexically_relative(folder);
        if (below.empty()) continue;
        const std::string text = below.generic_string();
        if (text == ".") return std::string();
        if (text == ".." || text.rfind("../", 0) == 0) continue;
        return text;
    }
    return std::nullopt;
}

// "", "/", "." or "./": the folder, not something in it.
bool NamesTheFolderItself(const std::string& relative) {
    const std::string normal = fs::path(relative).lexically_normal().generic_string();
    return normal.empty() || normal == "." || normal == "./" || normal == "/";
}

// Compares part by part, not as text, so "/data/game2" is not inside "/data/game". Both paths must
// already be absolute with links resolved.
bool StartsWithFolder(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (const fs::path& part : folder) {
        if (part.empty()) continue;  // a trailing separator
        while (p != path.end() && p->empty()) ++p;
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

}  // namespace

std::string SafePath::Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The limit counts input bytes, not output: 200 unprintable bytes become 800 characters before
    // the dots.
    const std::size_t shown = std::min(text.size(), kPrintableLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so a byte above 0x7F does not turn negative and index outside kHex. Byte 0xC3
        // gives digits 12 and 3, written as \xC3.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}

bool SafePath::CheckName(std::string_view operation, const std::string& name) {
    if (const char* problem = NameProblem(name)) {
        Refuse(operation, name, problem);
        return false;
    }
    return true;
}

bool SafePath::LeadsInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    // The weak form accepts a folder that does not exist yet. An error here or below counts as not
    // inside.
    const fs::path folderReal = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return false;
    const fs::path target = fs::absolute(path, ec);
    if (ec) return false;

    // Walk down to the deepest part that exists; the rest is not there yet, so it holds no links.
    fs::path existing;
    // Once one part is missing, the rest are added here without asking the disk. For
    // "/data/game/new/a.txt" without "new", existing is "/data/game" and missing is "new/a.txt".
    fs::path missing;
    for (const fs::path& part : target) {
        if (!missing.empty()) {
            missing /= part;
            continue;
        }
        const fs::path next = existing / part;
        // Looks at the link itself, not its target, so a dangling link counts as existing and
        // reaches canonical, which then fails. Following it here would make it look like a part
        // not yet created.
        const fs::file_status status = fs::symlink_status(next, ec);
        if (!fs::exists(status)) {
            missing = part;
            continue;
        }
        existing = next;
    }
    // Fails for a link that leads nowhere (or round in a loop): what a write through it would
    // create, and where, is up to the link, so that counts as leading out.
    fs::path real = fs::canonical(existing.empty() ? fs::path("/") : existing, ec);
    if (ec) return false;
    if (!missing.empty()) real /= missing;
    // Normalised before comparing, so a ".." in the missing part is worked out:
    // "/data/game/new/../../x" becomes "/data/x" and is outside.
    return StartsWithFolder(real.lexically_normal(), folderReal);
}

std::optional<SafePath::Location> SafePath::Locate(std::string_view operation, const std::string& path,
                                                   GameFolders folders, bool needsName) {
    if (path.find('\0') != std::string::npos) {
        Refuse(operation, path, "it contains a NUL byte");
        return std::nullopt;
    }
    const std::string data = engine::Paths::persistentDataPath();
    std::vector<std::string> roots;
    // The data folder comes first, so it wins when a path matches both roots.
    if (!data.empty()) roots.push_back(data);
    if (folders == GameFolders::DataAndPackaged) roots.push_back(engine::Paths::dataPath());

    std::optional<Location> found;
    // Matching as written comes first because a root may itself be spelled relative or with "..";
    // only the part below it is judged later.
    for (const std::string& root : roots)
        if (auto below = BelowAsWritten(path, root)) {
            found = Location{{}, root, *below};
            break;
        }
    if (!found) {
        // Must come before BelowAbsolute, whose normalising would make the ".." disappear.
        if (ClimbsWithParentStep(path)) {
            Refuse(operation, path, "it climbs out of its folder with \"..\"");
            return std::nullopt;
        }
        if (!path.empty() && path.front() == '/') {
            for (const std::string& root : roots)
                if (auto below = BelowAbsolute(path, root)) {
                    found = Location{{}, root, *below};
                    break;
                }
            if (!found) {
                const bool dataOnly = folders == GameFolders::Data;
                Refuse(operation, path,
                       dataOnly && data.empty() ? "the data folder is not set"
                       : dataOnly               ? "it is outside the data folder"
                                                : "it is outside the game's folders");
                return std::nullopt;
            }
        } else if (data.empty()) {
            Refuse(operation, path, "the data folder is not set");
            return std::nullopt;
        } else {
            // A relative path goes under the data folder even when packaged assets are allowed.
            found = Location{{}, data, path};
        }
    }
    // A path matched as written has not been checked for ".." yet.
    if (ClimbsWithParentStep(found->relative)) {
        Refuse(operation, path, "it climbs out of its folder with \"..\"");
        return std::nullopt;
    }
    if (needsName && NamesTheFolderItself(found->relative)) {
        Refuse(operation, path, "it names a folder of the game, not a file in it");
        return std::nullopt;
    }
    found->path =
        found->relative.empty() ? found->root : engine::FileSystem::Combine(found->root, found->relative);
    // Comes last because it needs the finished path: the text checks cannot see links.
    if (!LeadsInside(found->path, found->root)) {
        Refuse(operation, path, "a symbolic link on the way leads out of its folder (or nowhere)");
        return std::nullopt;
    }
    return found;
}

// An empty name means `folder` itself. `needsName` then refuses it only when it is a root; a
// subfolder of a root passes.
std::optional<SafePath::Location> SafePath::Join(std::string_view operation, const std::string& folder,
                                                 const std::string& name, GameFolders folders,
                                                 bool needsName) {
    if (!CheckName(operation, name)) return std::nullopt;
    return Locate(operation, name.empty() ? folder : engine::FileSystem::Combine(folder, name), folders,
                  needsName);
}

}  // namespace vantor
