#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/resources/TextCase.h"
#include "game/utility/SingletonClass.h"

namespace vantor {

// The platform's language enumeration. Languages are stored by these numbers ("IDLanguage",
// "LanguageSelected") and named by their English names in file names and table keys.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The English name of a language ("English", "Vietnamese"); none for a number the enumeration does not
// have, so a stored value can never name a file of its own making.
std::optional<std::string_view> LanguageName(int language);
inline std::optional<std::string_view> LanguageName(SystemLanguage language) {
    return LanguageName(static_cast<int>(language));
}

// Names of text keys used from code.
struct KeyLanguage {
    static constexpr const char* LOGIN = "login";
};

// The texts of the chosen language, read from the packaged file "Languages/language_<Name>": one
// line per text, the key, a tab and the text ("\n" written as backslash-n). Keys are matched
// case-insensitively and without surrounding white space.
//
// The language is "IDLanguage" (English when absent). It is loaded on the first lookup, so texts are
// right from the first screen; a missing or unknown language falls back to English. A key the file
// does not have reads "not found: <key>" (logged once per key), which shows on screen instead of a
// silent blank.
class LanguageManage : public SingletonClass<LanguageManage> {
public:
    static constexpr const char* kPreferenceKey = "IDLanguage";
    static constexpr const char* kFolder = "Languages/language_";
    static constexpr const char* kMissingPrefix = "not found: ";

    // Lower-cased key → text; none until a language is loaded.
    std::optional<std::map<std::string, std::string>> dicText;
    // The language whose texts are loaded (English after a fallback).
    int curLangue = static_cast<int>(SystemLanguage::English);

    // Loads the language stored under "IDLanguage".
    void initLanguage();
    // Loads the texts of a language; English when it has no file (or no name).
    void ChangeLanguage(int languageID);
    // Stores the player's choice under "IDLanguage" and loads it.
    void SelectLanguage(int languageID);
    // Replaces the table by the lines of a language file.
    void UpdateData(const std::string& languageText);

    std::string getText(const std::string& key, TextCase textCase = TextCase::Normal);
    // The key's text, or none when the language has no text for it (nothing is logged: for texts
    // that may rightly have no translation, such as names from the catalog).
    std::optional<std::string> findText(const std::string& key);
    bool HasLanguage() const { return dicText.has_value(); }

    static std::string convertToTextCase(const std::string& text, TextCase txtCase);
    static std::string UppercaseFirstWord(const std::string& s);
    static std::string uppercaseFirstSpaceWords(const std::string& value);

    // Raised whenever the table is replaced, so texts on screen can follow a language change.
    static inline engine::Event<> onLanguageChanged;

    // The stored form of the singleton: only the language, never the table.
    std::string ToJson() const;
    static std::unique_ptr<LanguageManage> FromJson(const std::string& json);

private:
    // The file of a language, or none when it is missing or empty.
    static std::optional<std::string> ReadLanguageFile(int languageID);
};

}  // namespace vantor
