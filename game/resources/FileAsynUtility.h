#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/utility/SingletonBehaviour.h"

namespace vantor {

// File and folder operations in the player's data folder (engine::Paths::persistentDataPath()).
// All of them are static and synchronous, on the main thread; the class is also a component
// singleton so it can host routines for whoever wants one.
//
// A relative path is taken under the data folder; an absolute one must lie inside the data folder
// (or, for the operations that only look, inside the packaged assets). Anything else, a name that
// climbs with "..", or a link that leads out is refused with a warning naming the operation and
// the path, and the operation answers as it does for a missing file (false, "", 0, an empty list).
//
// Every write replaces the whole file atomically (engine::FileSystem::WriteAtomic): a crash or a
// full disk leaves the old file or the new one, never half of each. Appending therefore rewrites
// the file, which is why files written piecewise are capped at kMaxPatchedFileBytes.
class FileAsynUtility : public SingletonBehaviour<FileAsynUtility> {
public:
    // The largest file SaveFileEnd (and FileUtility's write at an offset) will build up.
    static constexpr std::int64_t kMaxPatchedFileBytes = std::int64_t{256} << 20;

    // True when a folder or a file is at the path.
    static bool Exists(const std::string& path);
    static bool Exists(const std::string& folder, const std::string& name);

    // The whole file as text; "" when it does not exist (or cannot be read).
    static std::string ReadFile(const std::string& relativePath);

    // Deletes the file when there is one. True when no file is left there.
    static bool DeleteFile(const std::string& relativePath);

    // Creates the folder that would hold `filePath` ("a/b/c.txt" → "a/b") when it is missing.
    static bool CreateDirectory(const std::string& filePath);

    // Makes the file hold exactly these bytes (the UTF-8 bytes of the text), creating its folder
    // when needed. False, with the reason in the log, when it cannot be written.
    static bool SaveFile(const std::string& folder, const std::string& name, const std::string& text);
    static bool SaveFile(const std::string& folder, const std::string& name,
                         std::span<const std::uint8_t> bytes);

    // Appends the bytes at the end of the file, creating the folder and the file when needed.
    static bool SaveFileEnd(const std::string& folder, const std::string& name,
                            std::span<const std::uint8_t> bytes);

    // The file's length in bytes; 0 when it does not exist.
    static std::int64_t GetFileSeek(const std::string& folder, const std::string& name);

    // The files of the folder, then its sub-folders (one level), each as the given path joined
    // with the entry's name; empty when nothing is there.
    static std::vector<std::string> GetFiles(const std::string& path);
    // The files of the folder, then depth first those of every sub-folder (folders are not listed).
    // Links to folders are not walked into, so the walk can neither leave the folder nor loop.
    static std::vector<std::string> GetAllFiles(const std::string& path);

private:
    friend class FileUtility;

    // The shared steps, logged under the caller's operation name.
    static bool SaveWhole(std::string_view operation, const std::string& folder, const std::string& name,
                          std::span<const std::uint8_t> bytes);
    static bool CreateContainingFolder(std::string_view operation, const std::string& filePath);
    static bool DeleteFileAt(std::string_view operation, const std::string& filePath);
    // Overwrites the file from `offset` on (nullopt: from its end), keeping what lies beyond.
    static bool Patch(std::string_view operation, const std::string& folder, const std::string& name,
                      std::optional<std::int64_t> offset, std::span<const std::uint8_t> bytes);
};

}  // namespace vantor
