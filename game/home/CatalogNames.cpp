/*
 * Turns catalog names into language keys and shows their translation, falling back to the name
 * itself. Shown looks the text up once, while Tag leaves a LanguageTextUI on the text.
 */
#include "game/home/CatalogNames.h"

#include "engine/core/GameObject.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/LanguageTextUI.h"

std::string CatalogNames::Key(const std::string& name) {
    std::string slug;
    bool gap = false;
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            // A separator is only remembered here and written before the next letter or digit, so
            // none appears at either end: " Hot Air--Balloons!" gives "Catalog_Hot_Air_Balloons".
            // Bytes outside ASCII count as separators too.
            gap = !slug.empty();
            continue;
        }
        if (gap) slug += '_';
        gap = false;
        slug += c;
    }
    return slug.empty() ? std::string() : kKeyPrefix + slug;
}

std::string CatalogNames::Shown(const std::string& name) {
    const std::string key = Key(name);
    if (key.empty()) return name;
    return vantor::LanguageManage::Get().findText(key).value_or(name);
}

void CatalogNames::Tag(engine::ui::Text* text, const std::string& name, const std::string& before,
                       const std::string& after) {
    if (!text) return;
    const std::string key = Key(name);
    auto* tag = text->GetComponent<vantor::LanguageTextUI>();
    // A component already being destroyed would take the new name with it, so it counts as absent.
    if (tag && tag->IsDestroying()) tag = nullptr;
    if (key.empty()) {
        // Nothing to translate: a tag left from an earlier name must not bring that name back.
        if (tag) engine::Destroy(tag);
        text->text = before + name + after;
        return;
    }
    if (!tag) tag = text->gameObject()->AddComponent<vantor::LanguageTextUI>();
    tag->txtTextToChange = text;
    tag->key = key;
    tag->fallback = name;
    tag->addBefore = before;
    tag->addAfter = after;
    // Called last, once the key, fallback and surrounding text are all in place.
    tag->initLangue();
}
