/*
 * Stores imported pictures as numbered PNG files beside a JSON index, and hands them back as
 * sprites. Import and Remove share one pattern: build the new list as a copy, write it with
 * WriteIndex, and replace photos_ once that has succeeded, so memory does not run ahead of the
 * disk. Load sets next_ from the file names as well as the index, and falls back to
 * RecoverFromFiles when the index is missing or unusable. Failed imports and removals leave their
 * reason in lastError_, while LoadSprite just logs and returns null. Both raise `changed` after
 * the new state is in place.
 */
#include "game/resources/PhotoLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/BoardPicture.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::FileSystem;

constexpr std::size_t kMaxTitleBytes = 40;
constexpr const char* kPictureExtension = ".png";

// A function-local static, so the slot exists from its first use; Shared fills it and ForgetShared
// empties the same one.
std::unique_ptr<PhotoLibrary>& SharedSlot() {
    static std::unique_ptr<PhotoLibrary> library;
    return library;
}

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The n of "photo_<n>"; 0 when `id` is not one.
std::uint64_t NumberOf(const std::string& id) {
    // Accepts one to nine digits after the prefix, which keeps n at 999999999 or below and far
    // from overflow. For "photo_12" the loop makes n 1, then 12.
    const std::size_t prefix = std::strlen(PhotoLibrary::kIdPrefix);
    if (id.size() <= prefix || id.size() > prefix + 9 || id.compare(0, prefix, PhotoLibrary::kIdPrefix) != 0)
        return 0;
    // Refusing a leading zero gives each number a single spelling ("photo_07" is no id) and leaves
    // 0 free to mean "not an id".
    if (id[prefix] == '0') return 0;
    std::uint64_t n = 0;
    for (std::size_t i = prefix; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(id[i] - '0');
    }
    return n;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    // The size test must come first: std::equal reads as many bytes as the prefix has, whatever
    // the length of the input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Compares just the opening signature, PNG's or JPEG's. Whether the rest can be read is left to
// the decoder in Import.
bool LooksLikePicture(std::span<const std::uint8_t> bytes) {
    return StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) ||
           StartsWith(bytes, {0xFF, 0xD8, 0xFF});
}

}  // namespace

const char* PhotoLibrary::ImportResult::MessageKey() const {
    switch (outcome) {
        case Outcome::Imported:
            return "Photo_Imported";
        case Outcome::Unreadable:
            return "Photo_Unreadable";
        case Outcome::NotAPicture:
            return "Photo_NotAPicture";
        case Outcome::Damaged:
            return "Photo_Damaged";
        case Outcome::TooLarge:
            return "Photo_TooLarge";
        case Outcome::TooSmall:
            return "Photo_TooSmall";
        case Outcome::TooNarrow:
            return "Photo_TooNarrow";
        case Outcome::WriteFailed:
            return "Photo_WriteFailed";
    }
    // Reached by a value outside the enumerators alone, since each case above returns.
    return "Photo_Unreadable";
}

PhotoLibrary::PhotoLibrary(std::string folder) : folder_(std::move(folder)) {
    Load();
}

// The folder is worked out again on each call, so a changed data path replaces the library.
// References returned earlier end with the old one, as they do after ForgetShared; fetch it anew
// rather than keeping it.
PhotoLibrary& PhotoLibrary::Shared() {
    std::unique_ptr<PhotoLibrary>& slot = SharedSlot();
    const std::string folder = FileSystem::Combine(engine::Paths::persistentDataPath(), kFolderName);
    if (!slot || slot->folder() != folder) slot = std::make_unique<PhotoLibrary>(folder);
    return *slot;
}

void PhotoLibrary::ForgetShared() {
    SharedSlot().reset();
}

// The pointer leads into photos_, which an import or a removal replaces as a whole, so it must not
// be kept across either.
const Photo* PhotoLibrary::Find(const std::string& id) const {
    for (const Photo& p : photos_)
        if (p.id == id) return &p;
    return nullptr;
}

// Joins the id as given, without checking it. Load tests ids with IsValidId first, and Remove and
// LoadSprite look them up with Find.
std::string PhotoLibrary::PathOf(const std::string& id) const {
    return FileSystem::Combine(folder_, id + kPictureExtension);
}

bool PhotoLibrary::IsValidId(const std::string& id) {
    return NumberOf(id) > 0;
}

// Takes the prefix off and checks the rest as an id: "photos/photo_3" leaves "photo_3", which
// passes, while "photos/cat" does not.
bool PhotoLibrary::IsPhotoUrl(const std::string& url) {
    return IsValidId(IdOfUrl(url));
}

std::string PhotoLibrary::UrlOf(const std::string& id) {
    return kUrlPrefix + id;
}

std::string PhotoLibrary::IdOfUrl(const std::string& url) {
    const std::size_t prefix = std::strlen(kUrlPrefix);
    if (url.size() <= prefix || url.compare(0, prefix, kUrlPrefix) != 0) return "";
    return url.substr(prefix);
}

ImageData PhotoLibrary::PictureOf(const Photo& photo) {
    return ImageData(kType, UrlOf(photo.id), false, photo.id);
}

std::string PhotoLibrary::TitleOf(const std::string& path) {
    const std::string stem = std::filesystem::path(path).stem().string();
    std::string title;
    for (char c : stem) {
        // Through unsigned char, because plain char may be signed: the bytes of a non-ASCII UTF-8
        // character would then be negative, count as below 0x20 and be dropped.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        title += c;
    }
    if (title.size() > kMaxTitleBytes) {
        // The limit counts bytes, not characters. If a two-byte character fills bytes 39 and 40,
        // the cut moves from 40 to 39 and the title keeps 39 bytes. The ellipsis is added after
        // the cut, so the result may pass kMaxTitleBytes by its three bytes.
        std::size_t cut = kMaxTitleBytes;
        // Never half a character: back up to the first byte of the one that does not fit.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
        title = title.substr(0, cut) + "…";
    }
    return title;
}

// ---- Reading the folder ----------------------------------------------------------------------

void PhotoLibrary::Load() {
    photos_.clear();
    next_ = 1;
    // Ids are never given twice, even to a picture whose entry was lost: a later import must not
    // replace a file some other copy of the index may still name.
    for (const std::string& name : FileSystem::List(folder_)) {
        const std::filesystem::path p(name);
        // "photo_7.png" raises next_ to 8. A PNG with some other name counts as 0 and gives 1,
        // which changes nothing.
        if (p.extension() == kPictureExtension) next_ = std::max(next_, NumberOf(p.stem().string()) + 1);
    }
    const std::string indexPath = FileSystem::Combine(folder_, kIndexName);
    const std::optional<std::string> text = FileSystem::ReadText(indexPath);
    // A missing index is normal for a new folder, so an error is logged just when the file exists
    // but cannot be read. The pictures are listed in both cases.
    if (!text) {
        if (FileSystem::Exists(indexPath)) engine::Log::Error("cannot read the photo index " + indexPath);
        RecoverFromFiles();
        return;
    }
    std::string why;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const Json doc = Json::parse(*text, nullptr, false);
    std::vector<Photo> read;
    if (doc.is_discarded() || !doc.is_object()) {
        why = "it is not a JSON object";
    } else if (!doc.contains("photos") || !doc["photos"].is_array()) {
        why = "it has no list of photos";
    } else {
        for (const Json& entry : doc["photos"]) {
            Photo photo;
            // One bad id condemns the whole index: the entries read so far are dropped and the
            // files are listed instead. A missing or mistyped title or date is milder and leaves
            // the field at its default.
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() ||
                !IsValidId(entry["id"].get<std::string>())) {
                why = "an entry has no valid id";
                break;
            }
            photo.id = entry["id"].get<std::string>();
            if (entry.contains("title") && entry["title"].is_string())
                photo.title = entry["title"].get<std::string>();
            if (entry.contains("added") && entry["added"].is_number_integer())
                photo.added = entry["added"].get<std::int64_t>();
            // With a repeated id the first entry wins.
            if (std::any_of(read.begin(), read.end(), [&](const Photo& p) { return p.id == photo.id; }))
                continue;
            read.push_back(std::move(photo));
        }
        // Taken as a maximum, so a stored counter that lags behind the files cannot lower next_
        // and bring a used number back.
        if (why.empty() && doc.contains("next") && doc["next"].is_number_unsigned())
            next_ = std::max(next_, doc["next"].get<std::uint64_t>());
    }
    if (!why.empty()) {
        // Kept for a person to look at; the pictures themselves are still there to list.
        const std::string aside = FileSystem::Combine(folder_, kAsidePrefix + std::to_string(UnixNow()));
        // Moving the file away also frees its name; otherwise the next WriteIndex would overwrite
        // the damaged text.
        const bool kept = FileSystem::Rename(indexPath, aside);
        engine::Log::Error("the photo index " + indexPath + " is damaged (" + why + "); " +
                           (kept ? "kept aside as " + aside : "could not keep it aside") +
                           ", the photos are listed from their files");
        RecoverFromFiles();
        return;
    }
    for (Photo& photo : read) {
        // The entry is dropped from memory alone. The index on disk keeps it until the next import
        // or removal writes the list again.
        if (!FileSystem::IsFile(PathOf(photo.id))) {
            engine::Log::Warning("the photo " + photo.id + " has no picture in " + folder_ +
                                 "; it is left out");
            continue;
        }
        next_ = std::max(next_, NumberOf(photo.id) + 1);
        photos_.push_back(std::move(photo));
    }
}

// Expects photos_ to be empty, as Load leaves it, and does not write an index; the next successful
// import or removal does that.
void PhotoLibrary::RecoverFromFiles() {
    std::vector<std::pair<std::uint64_t, std::string>> found;
    for (const std::string& name : FileSystem::List(folder_)) {
        const std::filesystem::path p(name);
        const std::string id = p.stem().string();
        if (p.extension() == kPictureExtension && IsValidId(id)) found.emplace_back(NumberOf(id), id);
    }
    // Sorting by number stands in for the lost import order, since new ids count upwards. By text,
    // "photo_10" would come before "photo_9".
    std::sort(found.begin(), found.end());
    // The files carry neither title nor import time, so the title stays blank and the time 0.
    for (auto& [n, id] : found) photos_.push_back(Photo{id, "", 0});
    if (!found.empty())
        engine::Log::Warning(engine::Format("{0} photos found without an index", found.size()));
}

// Takes the list and counter as arguments instead of reading the members, so a caller can store
// the state it intends and adopt it after success. On failure the members other than lastError_
// are untouched.
bool PhotoLibrary::WriteIndex(const std::vector<Photo>& photos, std::uint64_t next) {
    Json doc = Json::object();
    doc["version"] = 1;
    doc["next"] = next;
    Json list = Json::array();
    for (const Photo& p : photos) {
        Json entry = Json::object();
        entry["id"] = p.id;
        entry["title"] = p.title;
        entry["added"] = p.added;
        list.push_back(std::move(entry));
    }
    doc["photos"] = std::move(list);
    // A title may hold bytes that are not valid UTF-8, on which dump throws by default. The
    // replace handler writes a substitution character instead, so the index can still be saved.
    const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace);
    if (FileSystem::WriteAtomic(FileSystem::Combine(folder_, kIndexName), std::string_view(text)))
        return true;
    lastError_ = FileSystem::LastError();
    return false;
}

// ---- Importing -------------------------------------------------------------------------------

PhotoLibrary::ImportResult PhotoLibrary::Refuse(Outcome outcome, std::string detail) {
    // The text is copied here and logged before the return moves it into the result.
    lastError_ = detail;
    engine::Log::Warning("photo refused: " + detail);
    return ImportResult{outcome, "", std::move(detail)};
}

PhotoLibrary::ImportResult PhotoLibrary::ImportFile(const std::string& path) {
    std::error_code ec;
    // The error_code overloads report failure without throwing; a path that cannot be examined
    // counts as not a regular file and is refused.
    if (!std::filesystem::is_regular_file(path, ec))
        return Refuse(Outcome::Unreadable, "no such file: " + path);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Refuse(Outcome::Unreadable, "cannot read " + path + ": " + ec.message());
    // Checked before ReadBytes so that an oversized file is not loaded into memory. The shift by
    // 20 gives whole megabytes, rounded down: 70000000 bytes are shown as 66.
    if (size > kMaxFileBytes)
        return Refuse(Outcome::TooLarge, engine::Format("{0} is {1} MB; a photo may have at most {2} MB",
                                                        path, size >> 20, kMaxFileBytes >> 20));
    const std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(path);
    if (!bytes) return Refuse(Outcome::Unreadable, "cannot read " + path);
    return Import(*bytes, TitleOf(path));
}

PhotoLibrary::ImportResult PhotoLibrary::Import(std::span<const std::uint8_t> bytes,
                                                const std::string& title) {
    // Repeated here because Import can also be called directly, with bytes that did not pass
    // through ImportFile.
    if (bytes.size() > kMaxFileBytes) return Refuse(Outcome::TooLarge, "the file is too large");
    if (!LooksLikePicture(bytes))
        return Refuse(Outcome::NotAPicture, "the file is not a PNG or JPEG picture");
    engine::DecodedImage decoded;
    std::string error;
    if (!engine::ImageCodec::Decode(bytes, decoded, error)) {
        // The outcome is told from the decoder's wording. If "too large" disappears from its
        // message, such pictures are reported as Damaged.
        const bool tooLarge = error.find("too large") != std::string::npos;
        return Refuse(tooLarge ? Outcome::TooLarge : Outcome::Damaged, error);
    }
    const int w = decoded.width, h = decoded.height;
    const int side = std::min(w, h);
    if (side < BoardPicture::kMinSide)
        return Refuse(Outcome::TooSmall,
                      engine::Format("the picture is {0} x {1} pixels; at least {2} a side", w, h,
                                     BoardPicture::kMinSide));
    // Compares the long side with a multiple of the short one, and the limit itself passes. Were
    // kMaxAspect 3, 900 x 300 would be accepted and 901 x 300 refused.
    if (static_cast<float>(std::max(w, h)) > BoardPicture::kMaxAspect * static_cast<float>(side))
        return Refuse(Outcome::TooNarrow,
                      engine::Format("the picture is {0} x {1} pixels, too narrow", w, h));

    auto texture = std::make_shared<engine::Texture2D>(w, h, std::move(decoded.rgba));
    auto sprite = engine::Sprite::Create(texture, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 1.f);
    std::string why;
    // What gets stored is this fitted picture, encoded again as PNG, not the imported bytes. A
    // JPEG therefore also ends up as a .png file.
    const std::shared_ptr<engine::Sprite> board = BoardPicture::Fit(sprite, &why);
    if (!board) return Refuse(Outcome::Damaged, why);
    const std::vector<std::uint8_t> png = board->texture()->EncodeToPNG();
    if (png.empty()) return Refuse(Outcome::WriteFailed, "the picture could not be encoded");

    // Done after the picture checks, so a refused picture does not create the folder.
    if (!FileSystem::CreateFolders(folder_))
        return Refuse(Outcome::WriteFailed,
                      "cannot make the folder " + folder_ + ": " + FileSystem::LastError());
    // next_ is used here but advanced after both writes succeed. With next_ at 5 the photo becomes
    // "photo_5" and the index stores 6; if a write fails, next_ stays 5 for the next attempt.
    Photo photo{kIdPrefix + std::to_string(next_), title, UnixNow()};
    const std::string file = PathOf(photo.id);
    // The picture goes first, so that the index does not name a file that has yet to be written.
    if (!FileSystem::WriteAtomic(file, std::span<const std::uint8_t>(png)))
        return Refuse(Outcome::WriteFailed, "cannot write " + file + ": " + FileSystem::LastError());
    std::vector<Photo> updated = photos_;
    updated.push_back(photo);
    if (!WriteIndex(updated, next_ + 1)) {
        const std::string reason = lastError_;
        // Without its entry the picture would only come back after a damaged index.
        FileSystem::Delete(file);
        return Refuse(Outcome::WriteFailed, "cannot write the photo index: " + reason);
    }
    photos_ = std::move(updated);
    ++next_;
    lastError_.clear();
    engine::Log::Info(
        engine::Format("photo {0} imported ({1} x {2} pixels, \"{3}\")", photo.id, w, h, title));
    // Raised last, so listeners that read the library find the new photo in it.
    changed.Invoke();
    return ImportResult{Outcome::Imported, photo.id, "imported " + photo.id};
}

// ---- Removing and loading ----------------------------------------------------------------------

bool PhotoLibrary::Remove(const std::string& id) {
    if (!Find(id)) {
        lastError_ = "no photo " + id;
        return false;
    }
    std::vector<Photo> updated;
    for (const Photo& p : photos_)
        if (p.id != id) updated.push_back(p);
    // next_ is written unchanged, so the removed number is not handed out again. The index goes
    // before the picture: if this write fails, the photo is still whole.
    if (!WriteIndex(updated, next_)) {
        engine::Log::Error("cannot remove the photo " + id + ": " + lastError_);
        return false;
    }
    photos_ = std::move(updated);
    // Drops the weak entry alone; a sprite someone still holds stays alive with its holder.
    cache_.erase(id);
    // A failed delete is just a warning, because the photo has already left the index. The
    // leftover file is not listed from that index, though Load still counts its number.
    if (!FileSystem::Delete(PathOf(id)))
        engine::Log::Warning("the picture of the removed photo " + id + " stays in " + folder_ + ": " +
                             FileSystem::LastError());

    // Its progress at every piece count, its completion and its saved puzzle go with it.
    const std::string url = UrlOf(id);
    PlayerData& record = PlayerDataStore::Get();
    // Comparing the combined sizes before and after shows whether anything was erased, so the
    // player's record is marked dirty just when it changed.
    const std::size_t before = record.levelData.size() + record.levelCompleted.size();
    std::erase_if(record.levelData, [&](const LevelData& l) { return l.url == url; });
    std::erase(record.levelCompleted, url);
    if (record.levelData.size() + record.levelCompleted.size() != before) PlayerDataStore::MarkDirty();
    // The tiles' marks of the day are keyed by date and address.
    for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix(""))
        if (key.size() > url.size() && key.compare(key.size() - url.size(), url.size(), url) == 0)
            engine::PlayerPrefs::DeleteKey(key);
    lastError_.clear();
    engine::Log::Info("photo " + id + " removed");
    changed.Invoke();
    return true;
}

std::shared_ptr<engine::Sprite> PhotoLibrary::LoadSprite(const std::string& id) {
    if (!Find(id)) return nullptr;
    // An expired entry fails to lock and falls through to a fresh load, which then overwrites it.
    if (auto it = cache_.find(id); it != cache_.end())
        if (auto held = it->second.lock()) return held;
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(PathOf(id));
    if (!bytes) {
        engine::Log::Error("cannot read the picture of the photo " + id);
        return nullptr;
    }
    // The bytes are moved into the call, so they cannot be used afterwards. The sprite below takes
    // its size from the texture straight away, which relies on width and height being known when
    // this returns.
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::DecodeInBackground(std::move(*bytes), id);
    if (!texture) {
        engine::Log::Error("the picture of the photo " + id + " is damaged");
        return nullptr;
    }
    auto sprite = engine::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())},
                                         {0.5f, 0.5f}, 1.f);
    // The cache holds a weak pointer, so the caller must keep the returned sprite; the map does
    // not keep the picture in memory.
    cache_[id] = sprite;
    return sprite;
}
