#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/resources/SpriteManager.h"
#include "game/utility/SingletonClass.h"

namespace vantor {

// The game's shared icon lists, each a SpriteManager asset loaded on first use and kept: the marks
// picture cards wear, the icons of the home screen's sections, and the inventory items (coins,
// hints, videos, trophies). Screens take an icon by name from here instead of drawing their own.
// None when the list's asset is missing (the loader logs it).
class SpriteController : public SingletonClass<SpriteController> {
public:
    static constexpr const char* kCardIconPath = "SpriteManager/CardIcon";
    static constexpr const char* kPetIconPath = "SpriteManager/PetIcon";
    static constexpr const char* kInventoryPath = "SpriteManager/InventoryItems";

    SpriteManager* CardIcon();
    SpriteManager* PetIcon();
    SpriteManager* InventorySprite();

    // The lists are assets, not state: nothing is stored between runs.
    std::string ToJson() const { return "{}"; }
    static std::unique_ptr<SpriteController> FromJson(const std::string& json);

private:
    // Loaded again when the kept one is gone (its loader went with its world).
    static SpriteManager* Keep(engine::Ref<SpriteManager>& kept, const char* path);

    engine::Ref<SpriteManager> _cardIcon;
    engine::Ref<SpriteManager> _petIcon;
    engine::Ref<SpriteManager> _inventorySprite;
};

}  // namespace vantor
