/*
 * Looks sprites up by name in a list, either this one or one fetched through the asset loader.
 */
#include "game/resources/SpriteManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/LoaderUtility.h"

namespace vantor {

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(const std::string& name) const {
    // Empty slots are skipped, and the first of several equal names wins.
    for (const auto& sprite : Sprites)
        if (sprite && sprite->name == name) return sprite;
    engine::Log::Warning(gameObject()->name + " get sprite null  =>>>  " + name);
    return nullptr;
}

std::shared_ptr<engine::Sprite> SpriteManager::GetSprite(const std::string& group, const std::string& path,
                                                         const std::string& name) {
    SpriteManager* list = LoaderUtility::Get()->GetAssetComponent<SpriteManager>(group, path);
    if (!list) return nullptr;
    // A miss logs its warning here even though the first sprite then stands in.
    if (auto sprite = list->GetSprite(name)) return sprite;
    return list->Sprites.empty() ? nullptr : list->Sprites.front();
}

}  // namespace vantor
