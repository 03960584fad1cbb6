/*
 * Opens asset bundles from memory and reads text entries out of them, answering with null or no
 * value on failure.
 */
#include "engine/core/Log.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/TextAsset.h"
#include "game/utility/Extensions.h"

namespace vantor {

std::shared_ptr<engine::AssetBundle> Extensions::ToAssetBundle(std::span<const uint8_t> bytes) {
    // Empty input counts as no bundle and logs nothing, unlike bytes that fail to load.
    if (bytes.empty()) return nullptr;
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromMemory(bytes, &error);
    if (!bundle) engine::Log::Error(error);
    return bundle;
}

std::optional<std::string> Extensions::ReadText(const std::shared_ptr<engine::AssetBundle>& bundle,
                                                const std::string& path) {
    if (!bundle || !bundle->Contains(path)) return std::nullopt;
    auto asset = bundle->LoadAsset<engine::TextAsset>(path);
    // An entry can exist and still not load as a text asset.
    if (!asset) return std::nullopt;
    return std::move(asset->text);
}

}  // namespace vantor
