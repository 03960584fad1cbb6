/*
 * Hands out shared icon lists, each loaded on first request through one helper that fills the
 * getter's own slot.
 */
#include "game/shell/SpriteController.h"

#include <nlohmann/json.hpp>

#include "game/resources/LoaderUtility.h"

namespace vantor {

std::unique_ptr<SpriteController> SpriteController::FromJson(const std::string& json) {
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    // Malformed text gives a discarded value here, not an exception.
    if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
    return std::make_unique<SpriteController>();
}

SpriteManager* SpriteController::Keep(engine::Ref<SpriteManager>& kept, const char* path) {
    // A list being destroyed counts as gone. A failed load stores null, so the next call tries
    // again.
    if (SpriteManager* live = kept.Get(); live && !live->IsDestroying()) return live;
    SpriteManager* loaded = LoaderUtility::Get()->GetAssetComponent<SpriteManager>(path);
    kept = loaded;
    return loaded;
}

SpriteManager* SpriteController::CardIcon() {
    return Keep(_cardIcon, kCardIconPath);
}

SpriteManager* SpriteController::PetIcon() {
    return Keep(_petIcon, kPetIconPath);
}

SpriteManager* SpriteController::InventorySprite() {
    return Keep(_inventorySprite, kInventoryPath);
}

}  // namespace vantor
