#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The folders a caller's path may reach.
enum class GameFolders {
    Data,             // the player's data folder only (everything that writes, and its own reads)
    DataAndPackaged,  // also the read-only packaged assets (lookups and listings)
};

// Keeps every path the file utilities are handed inside the game's own folders. A path may come
// from a catalog, a download or a stored record, so it is treated as outside input: a name that
// climbs out with "..", an absolute path elsewhere, or a symbolic link inside a folder that leads
// out of it is refused before anything is touched, with a warning that names the operation and the
// offending path. Links are followed the way the system would follow them, so a link from one
// place inside the folder to another is fine.
//
// The check and the use are two steps; a link swapped in between them could still redirect one
// operation. The folders are the game's own, so only a process of the same user could race it.
class SafePath {
public:
    // Where a located path lies: `path` is what to hand to the file system, `root` the game folder
    // it is inside and `relative` the part below that folder ("" for the folder itself).
    struct Location {
        std::string path;
        std::string root;
        std::string relative;
    };

    // Finds `path`: a relative path is taken under the data folder; a path that starts with one of
    // the allowed folders (as the game spells it, or as an absolute path) is taken under that one.
    // With `needsName`, the folder itself is refused too (the operation needs a file inside it).
    static std::optional<Location> Locate(std::string_view operation, const std::string& path,
                                          GameFolders folders, bool needsName = false);
    // `name` inside `folder`: the name must be relative and must not climb; then the joined path is
    // located as above.
    static std::optional<Location> Join(std::string_view operation, const std::string& folder,
                                        const std::string& name, GameFolders folders, bool needsName = false);

    // Checks a relative name on its own (not absolute, no "..", no NUL byte); logs when refused.
    static bool CheckName(std::string_view operation, const std::string& name);

    // Whether `path`, with its links followed as the system would, lies inside `folder`. A link that
    // leads nowhere (or round in a loop) counts as leading out: what it would create is unknown.
    static bool LeadsInside(const std::string& path, const std::string& folder);

    // The text as a log line can show it: printable ASCII as it is, other bytes as \xNN, quotes and
    // backslashes escaped, cut after 200 characters.
    static std::string Printable(std::string_view text);
};

}  // namespace vantor
