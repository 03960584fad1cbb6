#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of an atomic write, in order. A fault hook can make any of them fail.
enum class WriteStage { Open, Write, Sync, Rename, SyncFolder };

const char* WriteStageName(WriteStage stage);

// The one file API of the engine. Every call takes a plain path and reports failure through its
// result (an absent optional, false, an empty list); none throws and none crashes on a missing or
// unreadable file. This is the desktop build: POSIX calls and std::filesystem underneath.
class FileSystem {
  public:
    // The whole file; nullopt when it is absent, a folder, or cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);

    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);

    // Names (not paths) of the entries of a folder, sorted; empty when the folder is absent.
    static std::vector<std::string> List(const std::string& folder);

    // Creates the folder and its missing parents; true when the folder exists afterwards.
    static bool CreateFolders(const std::string& path);

    // Removes a file or an empty folder (with `recursive`, a whole tree). True when nothing is left at
    // `path` afterwards, including when there was nothing to begin with.
    static bool Delete(const std::string& path, bool recursive = false);

    // Renames, replacing `to` if it exists (same file system only).
    static bool Rename(const std::string& from, const std::string& to);

    // Makes `to` hold what `from` holds right now, replacing `to` in one step: a hard link where the
    // file system has them, an atomic copy otherwise. `from` stays untouched.
    static bool LinkOrCopy(const std::string& from, const std::string& to);

    // Replaces `path` with `data` so that a crash at any moment leaves either the old file or the new
    // one, never a mix: a temp file next to the target is written and synced, renamed over the target,
    // and the folder is synced so the rename itself survives a power cut. On failure the temp file is
    // removed and the target is as it was (a failure of the last step, SyncFolder, leaves the new file
    // in place but not known to be durable, so it is still reported as a failure).
    static bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data);
    static bool WriteAtomic(const std::string& path, std::string_view data);

    // Temp files made by WriteAtomic and LinkOrCopy are named "<target><TempMarker()><pid>-<n>". A
    // process killed mid-write leaves one behind; the owner of a folder may sweep them.
    static const char* TempMarker();

    // Test seam: called before each stage of every WriteAtomic; returning true makes that stage fail
    // as if the system call had. An empty hook (the default) injects nothing.
    using FaultHook = std::function<bool(WriteStage)>;
    static void SetWriteFaultHook(FaultHook hook);

    // Why the last failing call of this thread failed ("rename prefs.json: No space left on device").
    static std::string LastError();

    // Joins two path parts with exactly one separator.
    static std::string Combine(std::string_view a, std::string_view b);
};

}  // namespace engine
