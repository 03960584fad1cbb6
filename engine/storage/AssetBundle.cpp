/*
 * Packs files into one block of bytes and reads them back as a bundle whose entries are looked up
 * by path or by bare name. Loading from memory only parses; loading from a file also reads it from
 * disk and adds the bundle to a shared, locked list that keeps it alive until Unload. The
 * asynchronous request does the reading and parsing on a detached worker, then posts the result to
 * the main-thread queue, where Finish publishes it. A counter of running workers holds back
 * process exit until they are through.
 */
#include "engine/storage/AssetBundle.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/storage/AssetBundleCreateRequest.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// The signature opens the layout that Build writes and LoadFromMemory reads: a 4-byte entry count,
// then for each entry a 4-byte path length, the path, a 4-byte data length and the data. A bundle
// with no entries is therefore 12 bytes long.
constexpr char kMagic[8] = {'J', 'G', 'B', 'N', 'D', 'L', '1', '\0'};

// Reads the buffer front to back; every read says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    bool U32(uint32_t& v) {
        if (left() < 4) return false;
        const uint8_t* p = &bytes_[pos_];
        // Lowest byte first, whatever the machine's own order: the bytes 01 02 00 00 read as 513.
        v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        pos_ += 4;
        return true;
    }
    // Does no check of its own: the caller must have compared n with left(). The span views the
    // source buffer, so it has to be copied to outlast it.
    std::span<const uint8_t> Take(size_t n) {
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Writes the low 32 bits, lowest byte first, as U32 reads them. Build compares each size with its
// limit before passing it here.
void PutU32(std::vector<uint8_t>& out, size_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Changes only A to Z, so the result does not depend on the locale and the bytes of other UTF-8
// letters stay as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Lower(a) == Lower(b);
}

std::string_view FileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot only, and a leading dot does not count: "a.tar.gz" gives "a.tar", while
// ".png" stays whole.
std::string_view Stem(std::string_view name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Why a path cannot be stored, or null.
const char* BadPath(std::string_view path) {
    if (path.empty()) return "an empty path";
    if (path.size() > AssetBundle::kMaxPathBytes) return "a path that is too long";
    if (path.find('\0') != std::string_view::npos) return "a path with a NUL character";
    return nullptr;
}

// An entry "ui/Button.PNG" answers to "button.png" and to "button", but not to "ui/button".
bool AnswersToName(std::string_view entryPath, std::string_view name) {
    const std::string_view file = FileName(entryPath);
    return EqualsIgnoreCase(file, name) || EqualsIgnoreCase(Stem(file), name);
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = "Invalid asset bundle: " + std::move(message);
    return false;
}

}  // namespace

// All or nothing: the first bad entry refuses the whole bundle. Paths and data are copied, so the
// caller may free the bytes afterwards. The bundle is not put on the loaded list here.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        Fail(error, "not an asset bundle (wrong signature)");
        return nullptr;
    }
    Reader in(bytes.subspan(sizeof kMagic));
    uint32_t count = 0;
    if (!in.U32(count)) {
        Fail(error, "the entry count is missing");
        return nullptr;
    }
    // Each entry needs at least its two lengths, so a count the data cannot hold is refused
    // before anything is reserved for it.
    if (count > kMaxEntries || count > in.left() / 8) {
        Fail(error, Format("{0} entries announced, more than the data can hold", count));
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->entries_.reserve(count);
    std::unordered_set<std::string> seen;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t pathLength = 0, dataLength = 0;
        // U32 must run first, because left() then counts what follows the length. With 10 bytes
        // left, a length of 7 is refused, as only 6 remain after its own four; Take relies on
        // this.
        if (!in.U32(pathLength) || pathLength > in.left() || pathLength > kMaxPathBytes) {
            Fail(error, Format("entry {0}: bad path length", i));
            return nullptr;
        }
        auto pathBytes = in.Take(pathLength);
        std::string path(pathBytes.begin(), pathBytes.end());
        if (const char* why = BadPath(path)) {
            Fail(error, Format("entry {0} has {1}", i, why));
            return nullptr;
        }
        // Compared in lower case because lookups fall back to ignoring case: "UI/a.png" and
        // "ui/A.png" count as the same path. Build applies the same rule.
        if (!seen.insert(Lower(path)).second) {
            Fail(error, Format("entry {0}: \"{1}\" is stored twice", i, path));
            return nullptr;
        }
        if (!in.U32(dataLength) || dataLength > in.left() || dataLength > kMaxEntryBytes) {
            Fail(error, Format("entry {0} (\"{1}\"): bad data length", i, path));
            return nullptr;
        }
        auto data = in.Take(dataLength);
        bundle->entries_.emplace_back(std::move(path), std::vector<uint8_t>(data.begin(), data.end()));
    }
    if (in.left() != 0) {
        Fail(error, Format("{0} unexpected bytes after the last entry", in.left()));
        return nullptr;
    }
    return bundle;
}

// Keeps the order of the entries, which decides ties in Find. Unlike the loader, it reports bad
// input by throwing std::invalid_argument.
std::vector<uint8_t> AssetBundle::Build(const std::vector<Entry>& entries) {
    if (entries.size() > kMaxEntries) throw std::invalid_argument("asset bundle: too many entries");
    std::unordered_set<std::string> seen;
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, entries.size());
    for (const auto& [path, data] : entries) {
        if (const char* why = BadPath(path)) throw std::invalid_argument(std::string("asset bundle: ") + why);
        if (!seen.insert(Lower(path)).second)
            throw std::invalid_argument("asset bundle: \"" + path + "\" is stored twice");
        if (data.size() > kMaxEntryBytes)
            throw std::invalid_argument("asset bundle: \"" + path + "\" is too large");
        PutU32(out, path.size());
        out.insert(out.end(), path.begin(), path.end());
        PutU32(out, data.size());
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// Each pass covers all entries before a looser one starts, so a better match wins wherever it is
// stored: with "a/Icon.png" before "Icon", asking for "Icon" gives the second. The pointer is good
// until Unload.
const AssetBundle::Entry* AssetBundle::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (const auto& e : entries_)
        if (e.first == path) return &e;
    for (const auto& e : entries_)
        if (EqualsIgnoreCase(e.first, path)) return &e;
    // By name alone, only when the asked path has no folder part.
    if (path.find('/') != std::string::npos) return nullptr;
    for (const auto& e : entries_)
        if (AnswersToName(e.first, path)) return &e;
    return nullptr;
}

// Runs the same passes as Find but collects every match, so the first path returned is the entry
// Find would pick. An exact match also passes the looser tests, hence the check for duplicates in
// add.
std::vector<std::string> AssetBundle::GetAssetPaths(const std::string& path) const {
    std::vector<std::string> found;
    if (path.empty()) return found;
    auto add = [&](const Entry& e) {
        if (std::find(found.begin(), found.end(), e.first) == found.end()) found.push_back(e.first);
    };
    for (const auto& e : entries_)
        if (e.first == path) add(e);
    for (const auto& e : entries_)
        if (EqualsIgnoreCase(e.first, path)) add(e);
    if (path.find('/') == std::string::npos)
        for (const auto& e : entries_)
            if (AnswersToName(e.first, path)) add(e);
    return found;
}

// Null means no such entry; an entry stored with no data gives a pointer to an empty vector. After
// Unload the result is null for any path.
const std::vector<uint8_t>* AssetBundle::LoadBytes(const std::string& path) const {
    const Entry* e = Find(path);
    return e ? &e->second : nullptr;
}

std::string AssetBundle::AssetName(const std::string& path) {
    return std::string(Stem(FileName(path)));
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.first);
    return names;
}

// ---- Bundles loaded from files ----------------------------------------------------------------

namespace {

struct LoadedBundles {
    std::mutex mutex;
    std::vector<std::shared_ptr<AssetBundle>> bundles;
};

LoadedBundles& Loaded() {
    static LoadedBundles loaded;
    return loaded;
}

// The worker threads still reading. The process waits for them on its way out rather than pull
// the file API and the main-thread queue from under a thread that is still using them.
class Workers {
public:
    ~Workers() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
    }
    void Begin() {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    // Notifies with the lock held, so that the destructor cannot get past its wait and destroy
    // idle_ during the call.
    void End() {
        std::lock_guard lock(mutex_);
        if (--running_ == 0) idle_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    int running_ = 0;
};

Workers& RunningWorkers() {
    static Workers workers;
    return workers;
}

// The file's bytes, refusing before reading what is not a regular file or is too large to be a
// bundle; nullopt with the reason in `error`.
std::optional<std::vector<uint8_t>> ReadBundleFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = Format("Cannot load the asset bundle \"{0}\": there is no such file", path);
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = Format("Cannot load the asset bundle \"{0}\": it is not a file", path);
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be told, the file is not refused here; the read and the check after it
    // decide.
    if (!ec && size > AssetBundle::kMaxFileBytes) {
        error = Format("Cannot load the asset bundle \"{0}\": {1} bytes, more than a bundle may have", path,
                       size);
        return std::nullopt;
    }
    auto bytes = FileSystem::ReadBytes(path);
    if (!bytes) {
        error = Format("Cannot load the asset bundle \"{0}\": {1}", path, FileSystem::LastError());
        return std::nullopt;
    }
    // The file may have grown between the check and the read.
    if (bytes->size() > AssetBundle::kMaxFileBytes) {
        error = Format("Cannot load the asset bundle \"{0}\": more bytes than a bundle may have", path);
        return std::nullopt;
    }
    return bytes;
}

// The bundle in the file, named after it; null with the reason in `error`.
std::shared_ptr<AssetBundle> ReadBundle(const std::string& path, std::string& error,
                                        std::atomic<float>* progress = nullptr) {
    auto bytes = ReadBundleFile(path, error);
    if (!bytes) return nullptr;
    // Reading counts as the first half; Finish sets the value to 1.
    if (progress) progress->store(0.5f, std::memory_order_relaxed);
    std::string why;
    auto bundle = AssetBundle::LoadFromMemory(*bytes, &why);
    if (!bundle) {
        error = Format("Cannot load the asset bundle \"{0}\": {1}", path, why);
        return nullptr;
    }
    bundle->name = path;
    return bundle;
}

}  // namespace

void AssetBundle::AddLoaded(const std::shared_ptr<AssetBundle>& bundle) {
    LoadedBundles& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    loaded.bundles.push_back(bundle);
}

// Does not look for a bundle already loaded from this path: a second call reads the file again and
// adds a second bundle.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    std::string why;
    auto bundle = ReadBundle(path, why);
    if (!bundle) {
        if (error) *error = std::move(why);
        return nullptr;
    }
    AddLoaded(bundle);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto request = std::make_shared<AssetBundleCreateRequest>(path);
    request->Start();
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    LoadedBundles& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    return loaded.bundles;
}

// Walks a copy of the list, since Unload locks the same mutex and erases from the list itself. The
// copy also keeps each bundle alive during its own Unload.
void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    unloaded_ = true;
    // Swapping with an empty vector gives the memory back, which clear() would not. Pointers from
    // Find and LoadBytes end here.
    std::vector<Entry>().swap(entries_);
    if (unloadAllLoadedObjects) {
        // The flag only adds this log message: handedOut_ holds weak references, so it cannot end
        // the life of an asset.
        const auto held = std::count_if(handedOut_.begin(), handedOut_.end(),
                                        [](const std::weak_ptr<const void>& w) { return !w.expired(); });
        if (held > 0)
            Log::Info(
                Format("Asset bundle \"{0}\" unloaded; {1} of the assets taken from it are still in use "
                       "and stay with their holders",
                       name, held));
    }
    handedOut_.clear();
    LoadedBundles& loaded = Loaded();
    std::lock_guard lock(loaded.mutex);
    // Comes last because the list may hold the final reference to this bundle; no member is
    // touched afterwards.
    std::erase_if(loaded.bundles, [this](const std::shared_ptr<AssetBundle>& b) { return b.get() == this; });
}

void AssetBundle::NoteHandedOut(const std::shared_ptr<const void>& asset) const {
    // Forget the ones that are gone before the list doubles.
    if (handedOut_.size() >= 64 && handedOut_.size() == handedOut_.capacity())
        std::erase_if(handedOut_, [](const std::weak_ptr<const void>& w) { return w.expired(); });
    handedOut_.push_back(asset);
}

// ---- The request ------------------------------------------------------------------------------

Wait AssetBundleCreateRequest::Done() {
    // The condition holds a strong reference, so the request lives while something waits for it,
    // even if the caller drops its own.
    std::shared_ptr<AssetBundleCreateRequest> self = shared_from_this();
    return WaitUntil([self] { return self->isDone(); });
}

void AssetBundleCreateRequest::Start() {
    std::string error;
    std::error_code ec;
    // Finishes on the calling thread, so for a missing file the request is already done when
    // LoadFromFileAsync returns.
    if (!std::filesystem::exists(path_, ec)) {
        error = Format("Cannot load the asset bundle \"{0}\": there is no such file", path_);
        Finish(nullptr, std::move(error));
        return;
    }
    // Counted before the thread exists, so process exit cannot miss one that is just starting. If
    // the thread cannot be created, the catch below takes the count back.
    RunningWorkers().Begin();
    try {
        std::thread(Work, shared_from_this()).detach();
    } catch (const std::system_error& e) {
        RunningWorkers().End();
        error = Format("Cannot load the asset bundle \"{0}\": no thread to read it ({1})", path_, e.what());
        Finish(nullptr, std::move(error));
    }
}

void AssetBundleCreateRequest::Work(std::shared_ptr<AssetBundleCreateRequest> request) {
    std::string error;
    std::shared_ptr<AssetBundle> bundle;
    // An exception leaving a thread's function would terminate the process, so it becomes the
    // request's error instead.
    try {
        bundle = ReadBundle(request->path_, error, &request->progress_);
    } catch (const std::exception& e) {
        bundle = nullptr;
        error = Format("Cannot load the asset bundle \"{0}\": {1}", request->path_, e.what());
    }
    // The worker itself writes only the atomic progress; the other results travel in this closure,
    // which also keeps the request alive until Finish has run.
    MainThread::Post([request, bundle = std::move(bundle), error = std::move(error)]() mutable {
        request->Finish(std::move(bundle), std::move(error));
    });
    // Comes after Post, so that the wait at exit also covers the use of the queue.
    RunningWorkers().End();
}

void AssetBundleCreateRequest::Finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
    if (bundle) AssetBundle::AddLoaded(bundle);
    bundle_ = std::move(bundle);
    error_ = std::move(error);
    progress_.store(1.f, std::memory_order_relaxed);
    // Set last, so that code which sees the request done finds its bundle or error in place.
    done_ = true;
}

}  // namespace engine
