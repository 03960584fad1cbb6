#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantor {

// File operations by path, static and synchronous, with the same rules as FileAsynUtility: paths
// stay inside the player's data folder (reads may also look in the packaged assets), a refused
// path is logged as a warning and the operation answers as for a missing file, and every write
// replaces the file atomically.
class FileUtility {
public:
    // Creates the folder that would hold `filePath` when it is missing.
    static bool CreateDirectory(const std::string& filePath);
    // Creates the folder if needed, then an empty file when none is there (an existing one is kept).
    static bool CreateFile(const std::string& filePath);
    // Deletes the file when there is one. True when no file is left there.
    static bool DeleteFile(const std::string& filePath);

    // Writes the bytes into the file starting at `offset`, creating the folder and the file when
    // needed; what lies beyond the written bytes stays, a gap past the old end reads as zeros.
    static bool SaveFile(const std::string& folder, const std::string& name, std::int64_t offset,
                         std::span<const std::uint8_t> bytes);
    // Makes the file hold exactly these bytes (the text's UTF-8 bytes).
    static bool SaveFile(const std::string& folder, const std::string& name,
                         std::span<const std::uint8_t> bytes);
    static bool SaveFile(const std::string& folder, const std::string& name, const std::string& text);
    // Replaces the file at `filePath` with a new one holding the bytes.
    static bool SaveFile(const std::string& filePath, std::span<const std::uint8_t> bytes);

    // True when the file is in the data folder; otherwise whether the packaged assets have it
    // (StreamingAssetsPathUtility::Exists).
    static bool Exists(const std::string& relativePath);
    // True when the file is at the joined path.
    static bool Exists(const std::string& folder, const std::string& relativePath);

    // Whether two spellings name the same file: equal, or one ends with "/" + the other once both
    // use "/" and are lower-cased ("A\b//C.png" and "c.png" do; "ab.png" and "b.png" do not).
    static bool IsSameFile(const std::string& path1, const std::string& path2);
};

}  // namespace vantor
