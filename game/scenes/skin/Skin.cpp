/*
 * Stores the skin's sprites by name with their padding, and publishes them as virtual resources
 * under "Skin/". One shared instance is built on first use.
 */
#include "game/scenes/skin/Skin.h"

#include <cassert>

#include "engine/storage/Resources.h"
#include "game/scenes/skin/SkinFactory.h"

const Skin& Skin::Instance() {
    static const Skin skin = SkinFactory::Build();
    return skin;
}

void Skin::RegisterResources() {
    const Skin& skin = Instance();
    for (const std::string& name : skin.names()) {
        std::shared_ptr<engine::Sprite> sprite = skin.Get(name);
        // The lambda holds its own reference to the sprite, so each call hands out the same
        // object.
        engine::Resources::RegisterVirtual<engine::Sprite>("Skin/" + name, [sprite] { return sprite; });
    }
}

void Skin::Add(const std::string& name, SkinSprite entry) {
    assert(entry.sprite && "a skin entry needs a sprite");
    auto it = index_.find(name);
    if (it != index_.end()) {
        // A repeated name replaces the entry in place, keeping its position and adding no second
        // name.
        entries_[it->second] = std::move(entry);
        return;
    }
    // The size must be read before the push, since it is the new entry's index.
    index_.emplace(name, entries_.size());
    names_.push_back(name);
    entries_.push_back(std::move(entry));
}

std::shared_ptr<engine::Sprite> Skin::Get(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : entries_[it->second].sprite;
}

SkinInsets Skin::Padding(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? SkinInsets{} : entries_[it->second].padding;
}

float Skin::SliceMultiplierForHeight(const std::string& name, float height) const {
    auto it = index_.find(name);
    if (it == index_.end() || !(height > 0)) return 1.f;
    const SkinSprite& e = entries_[it->second];
    // Padding is left out of the height: a 120-pixel sprite with 10 above and below, shown 50
    // high, gives 100 / 50 = 2.
    const float visible = e.sprite->rect().height - e.padding.bottom - e.padding.top;
    return visible > 0 ? visible / height : 1.f;
}
