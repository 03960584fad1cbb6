/*
 * Turns three constant tables of icon names into sprite list assets and registers a builder for
 * each list. For each table entry a builder either wraps a skin sprite or renders an icon font
 * glyph, then adds the result to the list component in table order. An entry that yields no sprite
 * is skipped and named in one debug message, so a list can be shorter than its table.
 */
#include "game/scenes/SpriteListPrefabs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "game/resources/SpriteManager.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/SpriteController.h"

namespace {

using engine::Sprite;

// One entry of a list: a skin sprite by its skin name, or a glyph of the icon font.
struct Item {
    // Becomes the sprite's name in the list and is also what the log shows for a skipped entry.
    // Each entry sets one of the two sources below; skinSprite is tested first, so a glyph given
    // beside it would be ignored.
    const char* name;
    const char* skinSprite;  // or null
    const char* glyph;       // or null
};

constexpr Item kCardIcons[] = {
    {"badge_tick", "badge_tick", nullptr},
    {"badge_lock", "badge_lock", nullptr},
    {"badge_new", "badge_new", nullptr},
    {"coin_small", "coin_small", nullptr},
};

constexpr Item kSectionIcons[] = {
    {"image", nullptr, Icons::image},   {"calendar", nullptr, Icons::calendar},
    {"trophy", nullptr, Icons::trophy}, {"puzzle", nullptr, Icons::puzzle},
    {"star", nullptr, Icons::star},
};

// Positions can shift when entries are skipped: with no glyphs drawn, this list holds just the
// coin and the section list is empty. The name stays the steady way to tell an icon.
constexpr Item kInventoryItems[] = {
    {"coin", "coin", nullptr},          {"hint", nullptr, Icons::hint}, {"video", nullptr, Icons::video},
    {"trophy", nullptr, Icons::trophy}, {"gift", nullptr, Icons::gift}, {"star", nullptr, Icons::star},
};

// The skin's sprite under the list's own name: a sprite of its own over the same pixels, so naming
// it leaves the shared skin sprite as it is.
std::shared_ptr<Sprite> SkinItem(const Item& item) {
    // Null when the skin has no sprite of that name; BuildList then counts the entry as missing.
    std::shared_ptr<Sprite> skin = Skin::Instance().Get(item.skinSprite);
    if (!skin) return nullptr;
    auto sprite =
        Sprite::Create(skin->texture(), skin->rect(), skin->pivot(), skin->pixelsPerUnit(), skin->meshType());
    // Not among the arguments of Create above, so it is copied separately to keep the same slicing
    // borders.
    sprite->border = skin->border;
    sprite->name = item.name;
    return sprite;
}

// Renders the glyph into a texture of its own. The sprite covers that whole texture with its pivot
// in the middle, whatever size the glyph came out.
std::shared_ptr<Sprite> GlyphItem(const Item& item) {
    std::shared_ptr<engine::Texture2D> texture =
        engine::TextRasterizer::Render(TypeScale::iconLarge, item.glyph);
    if (!texture) return nullptr;
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(texture, whole, {0.5f, 0.5f}, Skin::kPixelsPerUnit);
    sprite->name = item.name;
    return sprite;
}

// Taking the table by reference lets the compiler deduce its length, so a new entry needs no count
// changed.
template <size_t N>
engine::GameObject* BuildList(const char* name, engine::Transform* parent, const Item (&items)[N]) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* list = go->AddComponent<vantor::SpriteManager>();
    std::vector<std::string> missing;
    for (const Item& item : items) {
        std::shared_ptr<Sprite> sprite = item.skinSprite ? SkinItem(item) : GlyphItem(item);
        if (sprite)
            list->Sprites.push_back(std::move(sprite));
        else
            missing.push_back(item.name);
    }
    if (!missing.empty()) {
        std::string names;
        // Puts a comma before every name but the first. If the five inventory glyphs fail, the
        // text reads "hint, video, trophy, gift, star".
        for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
        engine::Log::Debug(
            engine::Format("{0}: left out {1} (nothing can draw the icon font here)", name, names));
    }
    return go;
}

}  // namespace

// The lambdas capture nothing; each one ties a path to its table and to the name of the object
// that carries the list.
void SpriteListPrefabs::Register() {
    engine::Prefab::Register(vantor::SpriteController::kCardIconPath, [](engine::Transform* parent) {
        return BuildList("CardIcon", parent, kCardIcons);
    });
    engine::Prefab::Register(vantor::SpriteController::kPetIconPath, [](engine::Transform* parent) {
        return BuildList("PetIcon", parent, kSectionIcons);
    });
    engine::Prefab::Register(vantor::SpriteController::kInventoryPath, [](engine::Transform* parent) {
        return BuildList("InventoryItems", parent, kInventoryItems);
    });
}
