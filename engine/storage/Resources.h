#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/storage/TextAsset.h"

namespace engine {

// Packaged assets by path, relative to Paths::dataPath(). The extension of the asked path is ignored:
// "Audios/button.mp3" is whichever "Audios/button.*" (or plain "Audios/button") is packaged, so code
// names an asset, not its encoding. When several files share the stem, the asked extension wins, then
// the first name in sorted order.
//
// Each asset type has one loader, registered once (TextAsset's is built in). Assets that are built by
// code rather than read from a file (prefabs) are registered by path with RegisterVirtual and are
// found before any file. Loaded assets are cached by (type, path) until unloaded.
class Resources {
  public:
    // Builds an asset from the file found for `askedPath`; null when the file is not one.
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& resolvedFile, const std::string& askedPath)>;
    using Factory = std::function<std::shared_ptr<void>()>;

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Load(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<TextAsset> LoadText(const std::string& path) { return Load<TextAsset>(path); }
    // Null (with a warning in the log) when nothing answers to the path for that type.
    static std::shared_ptr<void> Load(std::type_index type, const std::string& path);

    // Replaces the loader of T. The loader receives the full path of the file found and the path asked.
    template <class T>
    static void Register(
        std::function<std::shared_ptr<T>(const std::string& resolvedFile, const std::string& askedPath)>
            loader) {
        RegisterLoader(std::type_index(typeid(T)),
                       [loader = std::move(loader)](const std::string& file, const std::string& asked) {
                           return std::static_pointer_cast<void>(loader(file, asked));
                       });
    }
    static void RegisterLoader(std::type_index type, Loader loader);

    // Makes `Load<T>(path)` answer with `factory()` (called once, then cached) instead of reading a
    // file. The path's extension is ignored here too.
    template <class T>
    static void RegisterVirtual(const std::string& path, std::function<std::shared_ptr<T>()> factory) {
        RegisterVirtual(std::type_index(typeid(T)), path, [factory = std::move(factory)]() {
            return std::static_pointer_cast<void>(factory());
        });
    }
    static void RegisterVirtual(std::type_index type, const std::string& path, Factory factory);
    static bool HasVirtual(std::type_index type, const std::string& path);

    // The file `path` names in the packaged assets, or nullopt.
    static std::optional<std::string> Resolve(const std::string& path);
    // `path` without the extension of its last part: "Audios/button.mp3" → "Audios/button".
    static std::string DropExtension(const std::string& path);

    // Drops cached assets that nothing outside the cache holds; returns how many.
    static int UnloadUnusedAssets();
    // Drops every cached asset (holders keep theirs alive).
    static void ClearCache();
    // Forgets the registered loaders and virtual entries too (TextAsset's loader stays).
    static void ResetRegistrations();
};

}  // namespace engine
