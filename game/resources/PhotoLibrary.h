#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/catalog/ImageData.h"

namespace engine {
class Sprite;
}

// One of the player's own photos: the name the game gave it ("photo_<n>"), the title shown under
// its tile (the imported file's name without its folder or extension), and when it came in.
struct Photo {
    std::string id;
    std::string title;
    std::int64_t added = 0;  // unix seconds

    friend bool operator==(const Photo&, const Photo&) = default;
};

// The pictures the player brought in (dropped on the window or given to `--import`): each one is
// checked by the image decoder, cut to its middle square and scaled to a board, and kept as
// "<data folder>/photos/<id>.png" with a small index ("photos.json") beside the pictures. A photo
// is played like any catalog picture; its address ("photos/<id>") keeps its progress, its
// completion and its saved puzzle in the player's record.
//
// Stored names are always the library's own ids, never a name from the imported file. Every write
// is atomic and the index is written last: an import or a removal that fails part-way leaves the
// library as it was. An index that cannot be read is kept aside ("photos.json.damaged-<unix time>")
// and the library is rebuilt from the pictures in the folder, so no photo is lost with it.
class PhotoLibrary {
public:
    static constexpr const char* kFolderName = "photos";
    static constexpr const char* kIndexName = "photos.json";
    static constexpr const char* kAsidePrefix = "photos.json.damaged-";
    static constexpr const char* kUrlPrefix = "photos/";
    static constexpr const char* kIdPrefix = "photo_";
    // The type of a photo's ImageData.
    static constexpr const char* kType = "photos";
    // Files beyond this are refused before they are read.
    static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

    enum class Outcome {
        Imported,
        Unreadable,
        NotAPicture,
        Damaged,
        TooLarge,
        TooSmall,
        TooNarrow,
        WriteFailed
    };

    struct ImportResult {
        Outcome outcome = Outcome::Unreadable;
        // The new photo's id when imported.
        std::string id;
        // What happened, in English, for the log and the command line.
        std::string detail;

        bool ok() const { return outcome == Outcome::Imported; }
        // The localization key of the message a player is shown.
        const char* MessageKey() const;
    };

    // The library kept in `folder` (created on the first import), read now.
    explicit PhotoLibrary(std::string folder);

    // The library of the current data folder; opened again when that folder changes.
    static PhotoLibrary& Shared();
    // Forgets the shared library (the next Shared reads the folder again).
    static void ForgetShared();
    // Raised after every import and removal of the shared library.
    static inline engine::Event<> changed;

    const std::string& folder() const { return folder_; }
    // Oldest first.
    const std::vector<Photo>& photos() const { return photos_; }
    const Photo* Find(const std::string& id) const;
    // Why the last failing import or removal failed ("" after a success).
    const std::string& lastError() const { return lastError_; }

    // Reads, checks, fits and stores the picture file at `path`.
    ImportResult ImportFile(const std::string& path);
    // The same for bytes already read; `title` is shown under the tile.
    ImportResult Import(std::span<const std::uint8_t> bytes, const std::string& title);
    // Forgets a photo: its picture, its entry, and its progress and completion in the player's
    // record. False (nothing changes) when it is unknown or the index cannot be written.
    bool Remove(const std::string& id);

    // The photo's board-sized picture, decoded once and shared while anyone holds it; none when
    // the photo is unknown or its file cannot be read.
    std::shared_ptr<engine::Sprite> LoadSprite(const std::string& id);
    std::string PathOf(const std::string& id) const;

    // Addresses and ids: "photos/photo_<n>" and "photo_<n>" (n a positive decimal number).
    static bool IsValidId(const std::string& id);
    static bool IsPhotoUrl(const std::string& url);
    static std::string UrlOf(const std::string& id);
    static std::string IdOfUrl(const std::string& url);
    static ImageData PictureOf(const Photo& photo);
    // Whether a picture of the home lists is one of the player's photos.
    static bool IsPhoto(const ImageData& picture) { return IsPhotoUrl(picture.url); }

    // The title a file name gives: its name without folder and extension, control characters
    // dropped, cut to a tile's width.
    static std::string TitleOf(const std::string& path);

private:
    void Load();
    void RecoverFromFiles();
    bool WriteIndex(const std::vector<Photo>& photos, std::uint64_t next);
    ImportResult Refuse(Outcome outcome, std::string detail);

    std::string folder_;
    std::vector<Photo> photos_;
    std::uint64_t next_ = 1;
    std::string lastError_;
    std::map<std::string, std::weak_ptr<engine::Sprite>> cache_;
};
