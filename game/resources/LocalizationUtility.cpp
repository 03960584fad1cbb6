/*
 * Serves texts from one JSON table and supplies the default font records. Get loads the table
 * through LoaderUtility and caches it in _helper; Parse builds the maps from language to key to
 * text, and GetString searches the one that GetLanguage selects. FontConfig::GetDefault makes sure
 * a prefab is registered, then fetches its component through the same loader and remembers it in
 * config.
 */
#include "game/resources/LocalizationUtility.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/resources/LoaderUtility.h"
#include "game/utility/PlatformUtility.h"

namespace vantor {

namespace {

using Json = nlohmann::ordered_json;

// Keys and values are texts; a number or a flag written without quotes reads as its JSON form. A
// list or an object is not a text, and none is made of it: writing one out recurses once per level
// of nesting, so a deeply nested one would overflow the stack.
std::optional<std::string> TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // A null value becomes an empty text, so its key counts as present and GetString does not fall
    // back to the key.
    if (value.is_null()) return std::string();
    if (value.is_structured()) return std::nullopt;
    // A bare 5 reads as "5" and a bare true as "true".
    return value.dump();
}

}  // namespace

std::shared_ptr<LocalizationUtility> LocalizationUtility::Get(const std::string& /*fileName*/) {
    if (auto cached = _helper.find(kFileName); cached != _helper.end()) return cached->second;
    auto table = std::make_shared<LocalizationUtility>();
    const std::string path = engine::Format(kPathPattern, kFileName);
    const std::string text = LoaderUtility::Get()->GetText(path);
    if (text.empty())
        engine::Log::Error("the localization table " + path + " is missing or empty; texts show their keys");
    else if (!table->Parse(text))
        engine::Log::Error("the localization table " + path + " is not a JSON object; texts show their keys");
    // Kept even when empty, so a broken file is reported once rather than on every lookup.
    _helper[kFileName] = table;
    return table;
}

bool LocalizationUtility::Parse(const std::string& json) {
    // With exceptions turned off, malformed input gives a discarded value, which the next line
    // tests.
    const Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    // The new table is filled aside and moved into dictionarys only at the end, so the early
    // return above cannot leave a half-filled one.
    std::map<std::string, std::map<std::string, std::string>> languages;
    int notTexts = 0;
    for (const auto& [language, entries] : parsed.items()) {
        if (!entries.is_array()) {
            engine::Log::Warning("localization language " + language + " is not a list of texts; skipped");
            continue;
        }
        std::map<std::string, std::string> texts;
        for (const Json& entry : entries) {
            if (!entry.is_object()) continue;
            const auto key = entry.find("key");
            if (key == entry.end()) continue;
            const auto value = entry.find("value");
            std::optional<std::string> keyText = TextOf(*key);
            // An entry without a value gets an empty text and is kept; only a list or an object
            // yields none and is counted as skipped.
            std::optional<std::string> text = value == entry.end() ? std::string() : TextOf(*value);
            if (!keyText || !text) {
                ++notTexts;
                continue;
            }
            // emplace keeps the first text of a repeated key: "ok" given as "OK" and later as
            // "Yes" stays "OK".
            texts.emplace(std::move(*keyText), std::move(*text));
        }
        languages[language] = std::move(texts);
    }
    if (notTexts > 0)
        engine::Log::Warning(engine::Format(
            "localization: {0} entries whose key or text is a list or an object are skipped", notTexts));
    dictionarys = std::move(languages);
    return true;
}

std::string LocalizationUtility::GetString(const std::string& key, TextCase textCase) const {
    if (key.empty()) return std::string();
    const auto name = LanguageName(GetLanguage());
    const auto language = dictionarys.find(std::string(name.value_or("English")));
    // English texts are not tried when the selected language is absent from the table or lacks the
    // key. The key comes back as it was passed, without the casing.
    if (language == dictionarys.end()) return key;
    const auto text = language->second.find(key);
    if (text == language->second.end()) return key;
    return textcase::Apply(text->second, textCase);
}

SystemLanguage LocalizationUtility::GetLanguage() {
    const int stored = PlatformUtility::GetLanguage();
    const auto& supported = PlatformUtility::lstLanguageSupported;
    // The stored number is cast only once it is found in the supported list, so a stray preference
    // ends as English.
    if (std::find(supported.begin(), supported.end(), stored) != supported.end())
        return static_cast<SystemLanguage>(stored);
    return SystemLanguage::English;
}

void LocalizationUtility::SetLanguage(SystemLanguage languageSelect) {
    // Only the preference is written. The table holds its languages side by side, so nothing has
    // to be reloaded.
    engine::PlayerPrefs::SetInt(kPreferenceKey, static_cast<int>(languageSelect));
}

std::string LocalizationUtility::GetCultureInfo() {
    switch (GetLanguage()) {
        case SystemLanguage::Vietnamese:
            return "vi-VN";
        case SystemLanguage::English:
            return "en-US";
        default:
            return "es-es";
    }
}

void LocalizationUtility::Clear(const std::string& key) {
    // Callers that still hold the old table keep it alive through their shared_ptr; the next Get
    // parses a new one.
    _helper.erase(key);
}

FontConfig* FontConfig::GetDefault() {
    if (FontConfig* live = config.Get()) return live;
    // Registration has to come before the lookup below, because the loader asks Resources for a
    // prefab at this path and would otherwise return null.
    if (!engine::Resources::HasVirtual(std::type_index(typeid(engine::Prefab)), kAssetPath)) RegisterAsset();
    FontConfig* found = LoaderUtility::Get()->GetAssetComponent<FontConfig>(kAssetPath);
    config = found;
    return found;
}

void FontConfig::RegisterAsset() {
    engine::Prefab::Register(kAssetPath, [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("FontConfig", parent);
        auto* fontConfig = go->AddComponent<FontConfig>();
        // The supported list is read inside the builder, so the records follow the list as it
        // stands when the object is built.
        for (int language : PlatformUtility::lstLanguageSupported) {
            FontData font;
            // Only the language is set; face, scalers and offset keep the defaults of FontData.
            font.Language = static_cast<SystemLanguage>(language);
            fontConfig->fonts.push_back(font);
        }
        return go;
    });
}

void LocalizationFont::SetFont(FontConfig* /*fontConfig*/, bool /*force*/) {}

}  // namespace vantor
