#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/TextRasterizer.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/TextCase.h"

namespace vantor {

// Every supported language's texts at once, from the packaged JSON table
// "Localization/Localization.txt": { "English": [ {"key": ..., "value": ...}, ... ], "Vietnamese": ... }.
// The language is "LanguageSelected" when it names a supported language, else English. A key the
// selected language lacks reads as the key itself.
//
// The table is read once per process through the asset loader and shared by every caller; a missing
// or malformed file is logged and gives an empty table.
class LocalizationUtility {
public:
    static constexpr const char* kPreferenceKey = "LanguageSelected";
    static constexpr const char* kPathPattern = "Localization/{0}";
    static constexpr const char* kFileName = "Localization.txt";

    // Language name → key → text.
    std::map<std::string, std::map<std::string, std::string>> dictionarys;

    // The shared table, loaded on first use. Every name gives the same table: there is one file.
    static std::shared_ptr<LocalizationUtility> Get(const std::string& fileName = kFileName);

    std::string GetString(const std::string& key, TextCase textCase = TextCase::Normal) const;

    static SystemLanguage GetLanguage();
    static void SetLanguage(SystemLanguage languageSelect);
    // The culture that formats dates and numbers for the selected language: "vi-VN", "en-US", or
    // "es-es" for a language without a culture of its own.
    static std::string GetCultureInfo();
    // Forgets the cached table stored under `key` (the file name), so the next Get reads it again.
    static void Clear(const std::string& key);

    // Fills the table from the text of a localization file; false (table unchanged) when it is not a
    // JSON object.
    bool Parse(const std::string& json);

private:
    static inline std::map<std::string, std::shared_ptr<LocalizationUtility>> _helper;
};

// The font settings of one language.
struct FontData {
    SystemLanguage Language = SystemLanguage::English;
    engine::FontFace Font = engine::FontFace::Regular;
    float SizeScaler = 1.f;
    float LineSpacingScaler = 1.f;
    engine::Vector2 Offset;
};

// Per-language fonts. Both supported languages read well in the one packaged face (DejaVu Sans
// carries every Vietnamese letter), so these records are kept for a language that would need its
// own face but nothing applies them.
class FontConfig : public engine::Behaviour {
public:
    static constexpr const char* kAssetPath = "FontConfig";

    std::vector<FontData> fonts;

    // The packaged default ("FontConfig", through the asset loader).
    static FontConfig* GetDefault();
    // Registers the packaged default: one record per supported language, all in the regular face.
    static void RegisterAsset();

    static inline engine::Ref<FontConfig> config;
};

// Puts a language's font on a text; see FontConfig for why it applies nothing.
class LocalizationFont : public engine::Behaviour {
public:
    engine::Ref<FontConfig> config;

    void SetFont(FontConfig* fontConfig, bool force);
};

}  // namespace vantor
