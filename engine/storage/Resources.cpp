/*
 * Finds, builds and shares assets by type and path. Load answers from the cache if it can;
 * otherwise it runs the registered factory or, without one, the type's loader on the file that
 * Resolve picks, and caches the result. Extensions are dropped from the keys, so "ui/menu" and
 * "ui/menu.png" share an entry per type. One mutex guards the loaders, factories and cache, and it
 * is released while an asset is being built.
 */
#include "engine/storage/Resources.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace {

using Key = std::pair<std::type_index, std::string>;

std::shared_ptr<void> LoadTextAsset(const std::string& file, const std::string&) {
    auto bytes = FileSystem::ReadBytes(file);
    if (!bytes) return nullptr;
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept. "texts/intro.txt" gives
    // "intro".
    std::string name = Resources::DropExtension(file.substr(file.find_last_of('/') + 1));
    return std::make_shared<TextAsset>(std::move(name), std::move(*bytes));
}

struct Registry {
    std::mutex mutex;
    std::map<std::type_index, Resources::Loader> loaders;
    std::map<Key, Resources::Factory> virtuals;
    std::map<Key, std::shared_ptr<void>> cache;

    Registry() { AddBuiltIns(); }
    // Separate from the constructor so that ResetRegistrations() can put the built-in loader back
    // after clearing.
    void AddBuiltIns() { loaders[std::type_index(typeid(TextAsset))] = LoadTextAsset; }
};

Registry& Reg() {
    // Never destroyed: assets may still be released by other statics at exit.
    static auto* registry = new Registry();
    return *registry;
}

// Asset paths are relative and stay inside the assets folder.
bool IsSafe(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // Checks one segment per pass: "a/../b" is refused, "a..b/c" is not. The last pass sets start
    // to size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Looks for the dot in the last segment: "ui/menu.png" gives "ui/menu", "a.b/c" stays whole, and
// "x.tar.gz" loses just ".gz".
std::string Resources::DropExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

std::optional<std::string> Resources::Resolve(const std::string& path) {
    if (!IsSafe(path)) return std::nullopt;
    const std::string stem = DropExtension(path);
    const size_t askedCut = path.find_last_of('/');
    const std::string askedName = askedCut == std::string::npos ? path : path.substr(askedCut + 1);
    size_t slash = stem.find_last_of('/');
    const std::string folder = slash == std::string::npos
                                   ? Paths::dataPath()
                                   : FileSystem::Combine(Paths::dataPath(), stem.substr(0, slash));
    const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);

    std::optional<std::string> found;
    for (const auto& entry : FileSystem::List(folder)) {
        // The direct comparison is needed for names that contain a dot: asked for "v1.2.txt", the
        // stem is "v1.2", and a file named exactly that would be cut to "v1" by DropExtension().
        if (entry != name && DropExtension(entry) != name) continue;
        std::string full = FileSystem::Combine(folder, entry);
        if (!FileSystem::IsFile(full)) continue;
        // An exact name wins at once, so "menu.png" is chosen even if "menu.jpg" was listed first.
        // Without one, the first match in listing order is used.
        if (entry == askedName) return full;
        if (!found) found = full;
    }
    return found;
}

std::shared_ptr<void> Resources::Load(std::type_index type, const std::string& path) {
    if (!IsSafe(path)) {
        Log::Warning(Format("Resources.Load: \"{0}\" is not a path inside the assets", path));
        return nullptr;
    }
    Registry& reg = Reg();
    const Key key{type, DropExtension(path)};
    Factory factory;
    Loader loader;
    {
        std::lock_guard lock(reg.mutex);
        if (auto it = reg.cache.find(key); it != reg.cache.end()) return it->second;
        // A factory takes precedence over a loader, so a virtual asset hides a file at the same
        // path.
        if (auto it = reg.virtuals.find(key); it != reg.virtuals.end())
            factory = it->second;
        else if (auto it = reg.loaders.find(type); it != reg.loaders.end())
            loader = it->second;
    }

    // Loaders and factories run unlocked: building an asset may load others.
    std::shared_ptr<void> asset;
    if (factory) {
        asset = factory();
        if (!asset) {
            Log::Warning(Format("Resources.Load: the builder of \"{0}\" made nothing", path));
            return nullptr;
        }
    } else {
        if (!loader) {
            Log::Warning(
                Format("Resources.Load: no loader for the type of \"{0}\" ({1})", path, type.name()));
            return nullptr;
        }
        auto file = Resolve(path);
        if (!file) {
            Log::Warning(Format("Resources.Load: no asset at \"{0}\" in {1}", path, Paths::dataPath()));
            return nullptr;
        }
        asset = loader(*file, path);
        // Failures are not cached, so the next Load() of this path tries again.
        if (!asset) {
            Log::Warning(Format("Resources.Load: {0} could not be loaded for \"{1}\"", *file, path));
            return nullptr;
        }
    }
    std::lock_guard lock(reg.mutex);
    // Another thread may have loaded it meanwhile; everyone shares the first.
    return reg.cache.emplace(key, std::move(asset)).first->second;
}

void Resources::RegisterLoader(std::type_index type, Loader loader) {
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    reg.loaders[type] = std::move(loader);
}

void Resources::RegisterVirtual(std::type_index type, const std::string& path, Factory factory) {
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    Key key{type, DropExtension(path)};
    reg.virtuals[key] = std::move(factory);
    // Makes the next Load() use the new factory; holders of the old asset keep theirs.
    reg.cache.erase(key);
}

bool Resources::HasVirtual(std::type_index type, const std::string& path) {
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    return reg.virtuals.count(Key{type, DropExtension(path)}) != 0;
}

int Resources::UnloadUnusedAssets() {
    Registry& reg = Reg();
    std::vector<std::shared_ptr<void>> dropped;
    {
        std::lock_guard lock(reg.mutex);
        for (auto it = reg.cache.begin(); it != reg.cache.end();) {
            // A count of 1 means the cache is the sole owner. An asset held by another unused
            // asset still counts 2 during this pass: if A holds B, the first call drops A and the
            // next one can drop B.
            if (it->second.use_count() == 1) {
                dropped.push_back(std::move(it->second));
                it = reg.cache.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Released outside the lock: an asset's destructor may unload others.
    const int count = static_cast<int>(dropped.size());
    dropped.clear();
#if defined(__GLIBC__)
    // A screen that closed leaves its small blocks' holes in the heap, and glibc gives back only
    // the free pages at its very top: game after game the process would keep a few megabytes more.
    // Called once a screen has gone, this is the moment to give every free page back.
    malloc_trim(0);
#endif
    return count;
}

// Also drops assets still in use. Their holders keep them alive, but a later Load() builds a
// second copy.
void Resources::ClearCache() {
    Registry& reg = Reg();
    std::map<Key, std::shared_ptr<void>> dropped;
    {
        std::lock_guard lock(reg.mutex);
        dropped.swap(reg.cache);
    }
}

void Resources::ResetRegistrations() {
    Registry& reg = Reg();
    // Declared before the lock so that it is destroyed after it: the assets are released with the
    // mutex free.
    std::map<Key, std::shared_ptr<void>> dropped;
    std::lock_guard lock(reg.mutex);
    reg.loaders.clear();
    reg.virtuals.clear();
    reg.AddBuiltIns();
    dropped.swap(reg.cache);
}

}  // namespace engine
