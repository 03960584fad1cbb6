#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/TextAsset.h"
#include "game/resources/LoaderUtility.h"

namespace vantor {

// Picks assets of a kind out of an asset bundle. A bundle entry is a file: a PNG or JPEG one is a
// sprite, a "<name>.prefab" one stands for a scene object (its text is the resource path of a prefab
// the game registers, so bundles carry data and the builders stay in code), any other is a text
// asset. Every call answers none for a null bundle or when nothing of the kind answers to the name.
class AssetBundleUltility {
public:
    static constexpr const char* kPrefabExtension = ".prefab";

    // The first entry answering to `name` that is a picture, as a sprite of the whole picture with
    // its pivot in the centre, named after the entry.
    static std::shared_ptr<engine::Sprite> LoadSpriteAsset(const std::shared_ptr<engine::AssetBundle>& bundle,
                                                           const std::string& name);
    // The first entry answering to `name` that is neither a picture nor a scene object.
    static std::shared_ptr<engine::TextAsset> LoadTextAsset(
        const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& name);
    // The T of the scene object the bundle stores under the lower-cased `name`: the prefab it names,
    // built once per bundle through the asset loader (group GroupOf(bundle)) and kept inert there.
    template <class T>
    static T* LoadAssetObject(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& name) {
        const std::string path = PrefabPath(bundle, name);
        if (path.empty()) return nullptr;
        return LoaderUtility::Get()->GetAssetComponent<T>(GroupOf(bundle), path);
    }

    // The resource path the bundle's scene object `name` stands for; "" when there is none, or
    // (with the reason in the log) when the path it holds is not one inside the game's resources.
    static std::string PrefabPath(const std::shared_ptr<engine::AssetBundle>& bundle,
                                  const std::string& name);
    // The asset-loader group of what is built from the bundle.
    static std::string GroupOf(const std::shared_ptr<engine::AssetBundle>& bundle);

    // Whether the bytes are a PNG or a JPEG file, by their signature.
    static bool IsPicture(const std::vector<uint8_t>& bytes);
};

}  // namespace vantor
