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

// A packed set of assets loaded from memory: each entry is a path and the bytes of one file.
//
// File layout (all lengths little-endian, unsigned):
//     "JGBNDL1\0"                      8 bytes
//     entry count                      4 bytes
//     per entry: path length (4), path (UTF-8), data length (4), data
// Nothing may follow the last entry. A reader trusts no length: each is checked against what is
// left of the buffer and against the caps below before anything is allocated.
class AssetBundle : public Object {
public:
    static constexpr size_t kMaxEntries = 65536;
    static constexpr size_t kMaxPathBytes = 1024;
    static constexpr size_t kMaxEntryBytes = 256u << 20;

    using Entry = std::pair<std::string, std::vector<uint8_t>>;

    // Null on failure, with the reason in `error` when given.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes,
                                                       std::string* error = nullptr);
    // The archive of `entries`, in that order. Throws std::invalid_argument for entries the reader
    // would refuse (empty, too long or repeated paths, too many or too large entries).
    static std::vector<uint8_t> Build(const std::vector<Entry>& entries);

    // An asset is named by its full path (letter case ignored, as bundles store lower-case paths)
    // or by its file name with or without the extension; the first entry that answers wins.
    bool Contains(const std::string& path) const { return Find(path) != nullptr; }
    // The bytes of the entry, or null when there is none. Valid while the bundle lives.
    const std::vector<uint8_t>* LoadBytes(const std::string& path) const;

    // The entry as an asset built from (name, bytes), TextAsset for one; null when absent. The
    // asset's name is the entry's file name without the extension.
    // clang-format off
    template <class T>
        requires std::constructible_from<T, std::string, std::vector<uint8_t>>
    std::shared_ptr<T> LoadAsset(const std::string& path) const {
        // clang-format on
        const Entry* entry = Find(path);
        if (!entry) return nullptr;
        return std::make_shared<T>(AssetName(entry->first), entry->second);
    }

    // Every path, in bundle order.
    std::vector<std::string> GetAllAssetNames() const;

private:
    AssetBundle() = default;
    const Entry* Find(const std::string& path) const;
    static std::string AssetName(const std::string& path);

    std::vector<Entry> entries_;
};

}  // namespace engine
