/*
 * Loads one language's texts from a tab-separated resource into a table and answers lookups from
 * it. The first lookup runs initLanguage, which passes the stored preference to ChangeLanguage;
 * that falls back to English when needed and gives the raw text to UpdateData, which swaps in the
 * new table and then raises onLanguageChanged. Keys are normalised the same way when stored and
 * when asked for. Looking up can change the table too, because getText adds an entry for a key it
 * does not find.
 */
#include "game/resources/LanguageManage.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace vantor {

namespace {

// By value: the position is the language's number.
constexpr std::string_view kLanguageNames[] = {"Afrikaans",
                                               "Arabic",
                                               "Basque",
                                               "Belarusian",
                                               "Bulgarian",
                                               "Catalan",
                                               "Chinese",
                                               "Czech",
                                               "Danish",
                                               "Dutch",
                                               "English",
                                               "Estonian",
                                               "Faroese",
                                               "Finnish",
                                               "French",
                                               "German",
                                               "Greek",
                                               "Hebrew",
                                               "Hungarian",
                                               "Icelandic",
                                               "Indonesian",
                                               "Italian",
                                               "Japanese",
                                               "Korean",
                                               "Latvian",
                                               "Lithuanian",
                                               "Norwegian",
                                               "Polish",
                                               "Portuguese",
                                               "Romanian",
                                               "Russian",
                                               "SerboCroatian",
                                               "Slovak",
                                               "Slovenian",
                                               "Spanish",
                                               "Swedish",
                                               "Thai",
                                               "Turkish",
                                               "Ukrainian",
                                               "Vietnamese",
                                               "ChineseSimplified",
                                               "ChineseTraditional",
                                               "Unknown"};

// Has to match the position of "English" in the table above, index 10, because it goes through
// LanguageName like any other number.
constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Used for log messages, so a number outside the table still gives something readable: 99 becomes
// "language 99".
std::string Describe(int language) {
    auto name = LanguageName(language);
    return name ? std::string(*name) : "language " + std::to_string(language);
}

// A byte-order mark is invisible: one at the start of a key (two files joined into one, a line
// pasted from another file) would make a key no lookup can name.
std::string NormalisedKey(std::string_view key) {
    std::string lowered = textcase::ToLower(key);
    // `lowered` stays a named local because views are taken of it, and the return makes an owned
    // copy before it goes away.
    std::string_view trimmed = textcase::Trim(lowered);
    // Trimming again after each mark handles marks that are repeated or have blanks between them:
    // mark, space, mark, "Play" ends as "play".
    while (trimmed.starts_with(kByteOrderMark))
        trimmed = textcase::Trim(trimmed.substr(kByteOrderMark.size()));
    return std::string(trimmed);
}

}  // namespace

std::optional<std::string_view> LanguageName(int language) {
    // Valid numbers run from 0 (Afrikaans) to 42 (Unknown). The number may come from stored
    // preferences, so both ends are checked before it is used as an index.
    if (language < 0 || language >= static_cast<int>(std::size(kLanguageNames))) return std::nullopt;
    return kLanguageNames[static_cast<size_t>(language)];
}

void LanguageManage::initLanguage() {
    // An empty table is put in place first, so a getText made while the file is loading finds one
    // and does not start initLanguage again.
    dicText.emplace();
    curLangue = engine::PlayerPrefs::GetInt(kPreferenceKey, kEnglish);
    ChangeLanguage(curLangue);
}

void LanguageManage::ChangeLanguage(int languageID) {
    // Tracks which language was really loaded. If 27 (Polish) has no file, English is read and
    // curLangue becomes 10, while the stored preference is not touched here. English itself is not
    // tried a second time.
    int loaded = languageID;
    std::optional<std::string> text = ReadLanguageFile(languageID);
    if (!text && languageID != kEnglish) {
        engine::Log::Error("no texts for " + Describe(languageID) + "; showing English");
        loaded = kEnglish;
        text = ReadLanguageFile(kEnglish);
    }
    if (!text) engine::Log::Error("no texts for English; every text shows its key");
    // Set before UpdateData, which raises onLanguageChanged, so a listener that reads curLangue
    // sees the language whose texts it is getting.
    curLangue = loaded;
    // Without any text the table is still replaced by an empty one and listeners are still told,
    // so texts of the previous language do not linger.
    UpdateData(text.value_or(std::string()));
}

void LanguageManage::SelectLanguage(int languageID) {
    // Stores the language that was asked for, not the fallback, so a later initLanguage tries the
    // player's choice again.
    engine::PlayerPrefs::SetInt(kPreferenceKey, languageID);
    ChangeLanguage(languageID);
}

std::optional<std::string> LanguageManage::ReadLanguageFile(int languageID) {
    auto name = LanguageName(languageID);
    if (!name) return std::nullopt;
    // The names in the table double as resource names, so changing one there means renaming its
    // text asset as well. An empty asset counts as missing, which lets ChangeLanguage fall back to
    // English.
    auto asset = engine::Resources::LoadText(kFolder + std::string(*name));
    if (!asset || asset->text.empty()) return std::nullopt;
    return asset->text;
}

void LanguageManage::UpdateData(const std::string& languageText) {
    std::string_view text = languageText;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Filled apart from dicText and moved in at the end, so the old table stays complete while the
    // lines are parsed.
    std::map<std::string, std::string> table;
    // The <= lets a last line without a line break, or an empty one after the final break, take
    // its turn; `pos` then becomes size + 1 and the loop ends. For "a\t1\n" the passes start at 0
    // and 4, and the second finds a blank line.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            // A blank line (a line break at the end of the file, say) is harmless; anything else is a
            // mistake in the file worth seeing.
            if (!textcase::Trim(line).empty())
                engine::Log::Warning("language line without a tab is skipped: " + std::string(line));
            continue;
        }
        const std::string key = NormalisedKey(line.substr(0, tab));
        std::string_view value = line.substr(tab + 1);
        // Anything after a second tab is ignored: "Play\tSpielen\tnote" stores "Spielen" under
        // "play". With no second tab, find returns npos and substr keeps the whole value.
        value = value.substr(0, value.find('\t'));
        if (key.empty()) {
            engine::Log::Warning("language line without a key is skipped: " + std::string(line));
        } else if (auto found = table.find(key); found != table.end()) {
            // The first line for a key wins; the later value appears in the log and is then
            // dropped.
            engine::Log::Warning("language key was exist == old Value: " + found->second +
                                 "   -> new value   " + std::string(value));
        } else {
            table.emplace(key, std::string(value));
        }
    }
    dicText = std::move(table);
    // Raised last, so a listener that calls getText in response reads from the new table.
    onLanguageChanged.Invoke();
}

std::string LanguageManage::getText(const std::string& key, TextCase textCase) {
    if (!dicText) initLanguage();
    if (!dicText) return std::string();
    const std::string lowered = NormalisedKey(key);
    auto it = dicText->find(lowered);
    if (it == dicText->end()) {
        // Remembered with its marker, so the warning is written once, not on every frame that asks.
        engine::Log::Warning("language key not found in " + Describe(curLangue) + ": " + lowered);
        // The entry lives until UpdateData next replaces the table, so a key that is also missing
        // in the next language is reported once more. Storing it lets found and missing keys share
        // the conversion below.
        it = dicText->emplace(lowered, kMissingPrefix + lowered).first;
    }
    return textcase::Convert(it->second, textCase);
}

// Lets a caller probe for a key: a miss is neither logged nor added to the table, so a later
// getText still gives its warning.
std::optional<std::string> LanguageManage::findText(const std::string& key) {
    if (!dicText) initLanguage();
    if (!dicText) return std::nullopt;
    const std::string lowered = NormalisedKey(key);
    const auto it = dicText->find(lowered);
    // A key asked for before through getText holds its marker, which is no text either.
    if (it == dicText->end() || it->second == kMissingPrefix + lowered) return std::nullopt;
    return textcase::Convert(it->second, TextCase::Normal);
}

std::string LanguageManage::convertToTextCase(const std::string& text, TextCase txtCase) {
    return textcase::Convert(text, txtCase);
}

std::string LanguageManage::UppercaseFirstWord(const std::string& s) {
    return textcase::UppercaseFirstWord(s);
}

std::string LanguageManage::uppercaseFirstSpaceWords(const std::string& value) {
    return textcase::UppercaseFirstSpaceWords(value);
}

std::string LanguageManage::ToJson() const {
    nlohmann::ordered_json json;
    // Only the language number is saved; the texts can be read again from the resources.
    json["curLangue"] = curLangue;
    return json.dump();
}

std::unique_ptr<LanguageManage> LanguageManage::FromJson(const std::string& json) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and leads to nullptr.
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
    auto manager = std::make_unique<LanguageManage>();
    // A missing or non-integer number is not an error; the new object simply keeps its initial
    // curLangue.
    if (auto it = parsed.find("curLangue"); it != parsed.end() && it->is_number_integer())
        manager->curLangue = it->get<int>();
    return manager;
}

}  // namespace vantor
