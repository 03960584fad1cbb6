#include "engine/storage/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'J', 'G', 'B', 'N', 'D', 'L', '1', '\0'};

// Reads the buffer front to back; every read says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    bool U32(uint32_t& v) {
        if (left() < 4) return false;
        const uint8_t* p = &bytes_[pos_];
        v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        pos_ += 4;
        return true;
    }
    std::span<const uint8_t> Take(size_t n) {
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

void PutU32(std::vector<uint8_t>& out, size_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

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

bool Fail(std::string* error, std::string message) {
    if (error) *error = "Invalid asset bundle: " + std::move(message);
    return false;
}

}  // namespace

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

const AssetBundle::Entry* AssetBundle::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (const auto& e : entries_)
        if (e.first == path) return &e;
    for (const auto& e : entries_)
        if (EqualsIgnoreCase(e.first, path)) return &e;
    // By name alone, only when the asked path has no folder part.
    if (path.find('/') != std::string::npos) return nullptr;
    for (const auto& e : entries_) {
        const std::string_view name = FileName(e.first);
        if (EqualsIgnoreCase(name, path) || EqualsIgnoreCase(Stem(name), path)) return &e;
    }
    return nullptr;
}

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

}  // namespace engine
