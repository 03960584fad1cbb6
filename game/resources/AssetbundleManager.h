#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/storage/AssetBundle.h"
#include "game/utility/SingletonClass.h"

namespace vantor {

// Keeps the asset bundles the game has loaded, by name, with the names of those being loaded,
// and the sprites loaded from the packaged assets, by path. A sprite load that fails is tried
// again at once, three times, before it gives up with an error. Main thread only.
class AssetbundleManager : public SingletonClass<AssetbundleManager> {
public:
    using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundleLoaded;
    std::map<std::string, std::shared_ptr<engine::Sprite>> spriteLoadeds;
    std::vector<std::string> lstLoading;
    std::vector<std::string> localBundle;

    // Where sprite paths are fetched from: a base address that the path is appended to. Empty
    // (the default) means the packaged-assets folder as a file:// address.
    static inline std::string spriteBaseAddress;

    void startLoadBundle(const std::string& name);
    bool isBundleLoading(const std::string& name) const;
    // Records the bundle unless the name has one already; the name is no longer loading.
    void addBundLoaded(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle);
    bool isBundleLoaded(const std::string& name) const;
    std::shared_ptr<engine::AssetBundle> getBundle(const std::string& name) const;
    bool isStreamingAsset(const std::string& asset) const;
    // Stops the routine (when given) on the resource manager; the name is no longer loading.
    void stopLoadBundle(engine::RoutineHandle routine, const std::string& name);

    // The sprite of the packaged file at `path`: from the cache, or fetched (the whole picture,
    // pivot in the centre) and cached. `callback` runs with it, never when every try failed or
    // the path was refused (absolute, climbing with "..": logged). The routine runs on the
    // resource manager's object; its handle is returned (none when it ended at once).
    engine::RoutineHandle loadSprite(const std::string& path, SpriteCallback callback);

    // Unloads the bundle recorded under the name (what was taken from it stays) and forgets it.
    void unloadBundle(const std::string& name, bool unloadAllLoadedObjects);
    // Unloads every recorded bundle, forgets them and the sprites, and lets the engine drop the
    // cached assets nothing uses any more.
    void unloadAllBundle(bool unloadAllLoadedObjects);

    // The address a sprite path is fetched from.
    static std::string SpriteAddress(const std::string& path);

    // Nothing of it is worth keeping between runs: bundles and sprites are loaded again.
    std::string ToJson() const { return "{}"; }
    static std::unique_ptr<AssetbundleManager> FromJson(const std::string& json);

private:
    static engine::Routine LoadSprite(std::string path, SpriteCallback callback, int attempt);
};

}  // namespace vantor
