#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AssetBundleCreateRequest;

// A packed set of assets: each entry is a path and the bytes of one file.
//
// File layout (all lengths little-endian, unsigned):
//     "JGBNDL1\0"                      8 bytes
//     entry count                      4 bytes
//     per entry: path length (4), path (UTF-8), data length (4), data
// Nothing may follow the last entry. A reader trusts no length: each is checked against what is
// left of the buffer and against the caps below before anything is allocated.
//
// A bundle read from memory belongs to whoever holds it. A bundle read from a file is loaded by
// the engine: it is named after the file's path and stays listed in GetAllLoadedAssetBundles,
// alive, until it is unloaded. Main thread only, except where a call says otherwise.
class AssetBundle : public Object {
public:
    static constexpr size_t kMaxEntries = 65536;
    static constexpr size_t kMaxPathBytes = 1024;
    static constexpr size_t kMaxEntryBytes = 256u << 20;
    // A bundle file larger than this is refused before it is read.
    static constexpr uint64_t kMaxFileBytes = 512ull << 20;

    using Entry = std::pair<std::string, std::vector<uint8_t>>;

    // Null on failure, with the reason in `error` when given. Any thread.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes,
                                                       std::string* error = nullptr);
    // The archive of `entries`, in that order. Throws std::invalid_argument for entries the reader
    // would refuse (empty, too long or repeated paths, too many or too large entries).
    static std::vector<uint8_t> Build(const std::vector<Entry>& entries);

    // Reads the bundle file at `path` now. Null on failure: no such file, too large, or not a
    // bundle (the reason in `error` when given; the caller decides what to log).
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // Reads and checks the file on a worker thread; the request completes on the main thread, at
    // the start of a frame (MainThread::Drain), so game code never sees it half done. A missing
    // file fails at once, without a thread. A failure's reason is the request's error().
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

    // The bundles read from files and not unloaded yet, in order of loading.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // Unloads every bundle of that list.
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    // Lets go of the bundle's contents and takes it off the list of loaded bundles; afterwards it
    // answers as an empty bundle. Assets already taken from it are objects of their own, shared by
    // whoever holds them, so they stay valid either way; with `unloadAllLoadedObjects` the log says
    // how many of them are still held (Resources::UnloadUnusedAssets drops the cached ones nothing
    // holds). A second call does nothing.
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return unloaded_; }

    // An asset is named by its full path (letter case ignored, as bundles store lower-case paths)
    // or by its file name with or without the extension; the first entry that answers wins.
    bool Contains(const std::string& path) const { return Find(path) != nullptr; }
    // The bytes of the entry, or null when there is none. Valid while the bundle lives and is loaded.
    const std::vector<uint8_t>* LoadBytes(const std::string& path) const;
    // Every entry that answers to `path`, best first: the exact path, then the path in another
    // letter case, then entries of that file name (with or without the extension) in bundle order.
    std::vector<std::string> GetAssetPaths(const std::string& path) const;

    // The entry as an asset built from (name, bytes), TextAsset for one; null when absent. The
    // asset's name is the entry's file name without the extension.
    // clang-format off
    template <class T>
        requires std::constructible_from<T, std::string, std::vector<uint8_t>>
    std::shared_ptr<T> LoadAsset(const std::string& path) const {
        // clang-format on
        const Entry* entry = Find(path);
        if (!entry) return nullptr;
        auto asset = std::make_shared<T>(AssetName(entry->first), entry->second);
        NoteHandedOut(asset);
        return asset;
    }

    // Every path, in bundle order.
    std::vector<std::string> GetAllAssetNames() const;

private:
    AssetBundle() = default;
    const Entry* Find(const std::string& path) const;
    static std::string AssetName(const std::string& path);
    void NoteHandedOut(const std::shared_ptr<const void>& asset) const;
    friend class AssetBundleCreateRequest;
    static void AddLoaded(const std::shared_ptr<AssetBundle>& bundle);

    std::vector<Entry> entries_;
    bool unloaded_ = false;
    // What LoadAsset handed out, to tell at Unload how much of it is still in use.
    mutable std::vector<std::weak_ptr<const void>> handedOut_;
};

}  // namespace engine
