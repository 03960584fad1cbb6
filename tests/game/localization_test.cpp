/*
 * Covers the game's two sources of text, the tab-separated language files and the JSON
 * localization table, from parsing to what labels show. Most tests register small virtual texts in
 * place of the real files, choose a language through the preferences and then ask the language
 * manager or the table for a key under a case rule. Tagged labels are checked for following a
 * change of language. The last part switches to the packaged assets and checks that both languages
 * have the same keys, that the fonts can draw the characters and that screens read as expected.
 * Managers, caches and preferences are shared by the whole process, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextRasterizer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/CatalogNames.h"
#include "game/home/DailyPannel.h"
#include "game/home/DateCaption.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/LanguageTextUI.h"
#include "game/resources/LoaderUtility.h"
#include "game/resources/LocalizationUtility.h"
#include "game/resources/TextCase.h"
#include "game/scenes/ConsentFormWords.h"
#include "game/scenes/skin/Themes.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using engine::Resources;
using storage_test::LogCapture;
using vantor::FontConfig;
using vantor::LanguageManage;
using vantor::LanguageTextUI;
using vantor::LocalizationUtility;
using vantor::SystemLanguage;
using vantor::TextCase;

// Language ids as the preferences store them; the language manager and the localization table use
// the same numbers under different preference keys.
constexpr int kEnglish = 10;
constexpr int kVietnamese = 39;
// Stands for a real language the game has no texts for, so the tests expect English in its place.
constexpr int kFrench = 14;

// Listed by hand, so a rule added to TextCase is covered by the line break test only once it is
// added here.
const std::vector<TextCase> kEveryRule{TextCase::Normal, TextCase::UpperCase, TextCase::UperFirstWord,
                                       TextCase::UpperFirstSpaceWord, TextCase::LowerCase};

// Registers a text under a resource path without a file on disk. The builder keeps its own copy of
// the text, so the caller's string may go away before the first load.
void RegisterText(const std::string& path, const std::string& text) {
    Resources::RegisterVirtual<engine::TextAsset>(path, [text] {
        return std::make_shared<engine::TextAsset>("t", std::vector<std::uint8_t>(text.begin(), text.end()));
    });
}

// Every test starts with no language loaded, empty in-memory preferences and only the resources it
// registers itself (the packaged assets are an empty folder unless a test asks for the real ones).
class LocalizationTest : public testing_support::WorldTest {
protected:
    // A member and not a local, so that the folder exists for as long as the data path points to
    // it.
    storage_test::TempFolder noAssets;

    // Clears registrations and cached resources as well as the objects built from them. Leaving
    // out one of these would let a text from an earlier test answer a lookup in this one.
    void SetUp() override {
        engine::Paths::SetDataPath(noAssets.path());
        Resources::ResetRegistrations();
        Resources::ClearCache();
        PlayerPrefs::Open("");
        LanguageManage::resetData();
        LocalizationUtility::Clear(LocalizationUtility::kFileName);
    }
    // Leaves the shared state empty for tests outside this fixture too. It runs before the members
    // are destroyed, so the data path stops pointing at the temporary folder before that folder
    // goes.
    void TearDown() override {
        LocalizationUtility::Clear(LocalizationUtility::kFileName);
        LanguageManage::resetData();
        PlayerPrefs::Close();
        Resources::ResetRegistrations();
        Resources::ClearCache();
        engine::Paths::SetDataPath("");
    }

    // Replaces the empty folder set in SetUp with the real assets. Call it before the first
    // lookup, because a language or table that is already loaded is not read again just because
    // the path changed.
    void UsePackagedAssets() { engine::Paths::SetDataPath(JIGSAW_ASSET_DIR); }
    static LanguageManage& Texts() { return LanguageManage::Get(); }
};

// ---------------------------------------------------------------------------------------------
// Case rules

struct CaseRow {
    std::string text;
    TextCase rule;
    std::string expected;
};

// Each row goes through both the plain function and the manager's wrapper, which must agree.
// UperFirstWord raises only the first letter of the whole text, UpperFirstSpaceWord the first
// letter after each space, and both lower the rest. A value outside the enum, such as 9, returns
// the text unchanged.
TEST(TextCaseTest, AppliesEachRuleToEnglishAndVietnamese) {
    const std::vector<CaseRow> rows{
        {"hELLO wORLD", TextCase::Normal, "hELLO wORLD"},
        {"hELLO wORLD", TextCase::UpperCase, "HELLO WORLD"},
        {"hELLO wORLD", TextCase::LowerCase, "hello world"},
        {"hELLO wORLD", TextCase::UperFirstWord, "Hello world"},
        {"hELLO wORLD", TextCase::UpperFirstSpaceWord, "Hello World"},
        {"bạn có muốn thoát không?", TextCase::UpperCase, "BẠN CÓ MUỐN THOÁT KHÔNG?"},
        {"ĐƯỜNG PHỐ CỔ", TextCase::LowerCase, "đường phố cổ"},
        {"ĐÃ HOÀN THÀNH", TextCase::UperFirstWord, "Đã hoàn thành"},
        {"tiếng việt", TextCase::UpperFirstSpaceWord, "Tiếng Việt"},
        {"ươ ắ ữ ỹ", TextCase::UpperCase, "ƯƠ Ắ Ữ Ỹ"},
        // Runs of spaces stay inside, the ends are trimmed.
        {"  two  words ", TextCase::UpperFirstSpaceWord, "Two  Words"},
        {"", TextCase::UperFirstWord, ""},
        {"", TextCase::UpperFirstSpaceWord, ""},
        // A letter written with a combining mark keeps the mark.
        {"e\xCC\x81", TextCase::UpperCase, "E\xCC\x81"},
        // Bytes that are not UTF-8 are kept, never dropped or merged with their neighbours.
        {"a\377b\303", TextCase::UpperCase, "A\377B\303"},
        {"Keep", static_cast<TextCase>(9), "Keep"},
    };
    // The trace names the text and the rule, since a bare mismatch would not tell which row
    // failed.
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.text + " / rule " + std::to_string(static_cast<int>(row.rule)));
        EXPECT_EQ(vantor::textcase::Apply(row.text, row.rule), row.expected);
        EXPECT_EQ(LanguageManage::convertToTextCase(row.text, row.rule), row.expected);
    }
}

// The two strings hold the same 73 letters in the same order: twelve vowels, each plain and with
// five tone marks, and đ. The last two checks make sure that a text already in the wanted case
// stays as it is.
TEST(TextCaseTest, MapsEveryVietnameseLetterBothWays) {
    const std::string lower = "aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ";
    const std::string upper = "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";
    EXPECT_EQ(vantor::textcase::ToUpper(lower), upper);
    EXPECT_EQ(vantor::textcase::ToLower(upper), lower);
    EXPECT_EQ(vantor::textcase::ToUpper(upper), upper);
    EXPECT_EQ(vantor::textcase::ToLower(lower), lower);
}

// ---------------------------------------------------------------------------------------------
// The language manager

TEST_F(LocalizationTest, ReadsKeysLooselyAndTextsExactly) {
    // Each line of this small file tries one parsing rule: spaces around a key, a line break
    // written as backslash and n, a third column, a carriage return, a blank line, a line without
    // a tab and a key given twice in different case.
    RegisterText("Languages/language_English",
                 "  Play_Button \tPlay\n"
                 "Two_Lines\tLine one\\nLine two\n"
                 "With_Note\tShown\tnot shown\n"
                 "With_Cr\tText\r\n"
                 "\n"
                 "stray line\n"
                 "Twice\tfirst\n"
                 "TWICE\tsecond");
    // The capture starts before loading, because the warnings about bad lines are written while
    // the file is read.
    LogCapture log;
    Texts().initLanguage();

    EXPECT_EQ(Texts().getText("PLAY_BUTTON"), "Play");
    // Keys are trimmed and compared without regard to case, both in the file and in the request.
    EXPECT_EQ(Texts().getText(" play_button "), "Play");
    // The value ends at the second tab, so whatever follows can serve as a note in the file.
    EXPECT_EQ(Texts().getText("With_Note"), "Shown");
    // Lines are split at the line feed alone and values are not trimmed, so a carriage return
    // stays in the text. The packaged files are checked below for having none.
    EXPECT_EQ(Texts().getText("With_Cr"), "Text\r");
    // On a repeated key the first value stays and the second is only reported.
    EXPECT_EQ(Texts().getText("twice"), "first");
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "language key was exist == old Value: first   -> new value   second"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "stray line"));
    // The two are the repeated key and the stray line.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.All();  // the blank line is not worth a warning
    EXPECT_EQ(Texts().curLangue, kEnglish);
}

TEST_F(LocalizationTest, LineBreaksSurviveEveryCaseRule) {
    RegisterText("Languages/language_English", "Two_Lines\tLine one\\nLine two");
    // The break is written in the file as a backslash and an n. Upper-casing that raw form would
    // turn it into a backslash and N, which no longer reads as a break, so the result must hold a
    // real line feed under each rule.
    for (TextCase rule : kEveryRule) {
        SCOPED_TRACE(static_cast<int>(rule));
        const std::string text = Texts().getText("Two_Lines", rule);
        EXPECT_NE(text.find('\n'), std::string::npos) << text;
        EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    }
    EXPECT_EQ(Texts().getText("Two_Lines", TextCase::UpperCase), "LINE ONE\nLINE TWO");
}

// The marker contains the key in lower case and passes through the case rule like a normal text.
// Both spellings count as one key, so four lookups give a single warning; a label that asks again
// on each frame does not flood the log.
TEST_F(LocalizationTest, MissingKeyShowsItsMarkerAndIsLoggedOnce) {
    RegisterText("Languages/language_English", "Play\tPlay");
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Texts().getText("missing"), "not found: missing");
    EXPECT_EQ(Texts().getText("MISSING", TextCase::UpperCase), "NOT FOUND: MISSING");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "missing"));
}

TEST_F(LocalizationTest, FollowsTheStoredLanguage) {
    RegisterText("Languages/language_English", "Exit_Game_Header\tExit Game");
    RegisterText("Languages/language_Vietnamese", "Exit_Game_Header\tThoát trò chơi");

    // Nothing stored: English, loaded by the first lookup.
    EXPECT_EQ(Texts().getText("Exit_Game_Header"), "Exit Game");

    // Stores the id directly, as an earlier run of the game would have left it, and then makes the
    // manager read it.
    PlayerPrefs::SetInt("IDLanguage", kVietnamese);
    Texts().initLanguage();
    EXPECT_EQ(Texts().curLangue, kVietnamese);
    EXPECT_EQ(Texts().getText("Exit_Game_Header", TextCase::UpperCase), "THOÁT TRÒ CHƠI");

    // SelectLanguage does both steps itself: it stores the id and loads the texts.
    Texts().SelectLanguage(kEnglish);
    EXPECT_EQ(PlayerPrefs::GetInt("IDLanguage"), kEnglish);
    EXPECT_EQ(Texts().getText("Exit_Game_Header"), "Exit Game");
}

TEST_F(LocalizationTest, LanguagesWithoutTextsFallBackToEnglish) {
    RegisterText("Languages/language_English", "Play\tPlay");
    // The three values are a language without a file and two numbers that are no language at all,
    // one below and one above the range.
    for (int stored : {kFrench, -3, 500}) {
        SCOPED_TRACE(stored);
        // A new capture for each value, so an error logged for the first cannot satisfy the check
        // for the next.
        LogCapture log;
        PlayerPrefs::SetInt("IDLanguage", stored);
        Texts().initLanguage();
        EXPECT_EQ(Texts().getText("Play"), "Play");
        EXPECT_EQ(Texts().curLangue, kEnglish);
        EXPECT_TRUE(log.Has(LogLevel::Error, "showing English")) << log.All();
    }
}

// With even the English file absent a lookup still returns the marker with the lower-cased key, so
// a label shows which text it wanted.
TEST_F(LocalizationTest, NoFilesAtAllShowKeysInsteadOfBlanks) {
    LogCapture log;
    EXPECT_EQ(Texts().getText("Play"), "not found: play");
    EXPECT_TRUE(log.Has(LogLevel::Error, "no texts for English"));
}

TEST_F(LocalizationTest, StoresOnlyTheLanguageInThePreferences) {
    RegisterText("Languages/language_English", "Play\tPlay");
    Texts().initLanguage();
    // Only the id makes the round trip. The restored manager knows its language but holds no
    // texts, which is what HasLanguage reports, and text that is not JSON gives no manager at all.
    auto restored = LanguageManage::FromJson(Texts().ToJson());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->curLangue, kEnglish);
    EXPECT_FALSE(restored->HasLanguage());
    EXPECT_FALSE(LanguageManage::FromJson("not json"));
}

// ---------------------------------------------------------------------------------------------
// Tagged texts

class LanguageTextUITest : public LocalizationTest {
protected:
    // The base setup comes first because it clears the registrations; the other way round it would
    // wipe these two languages.
    void SetUp() override {
        LocalizationTest::SetUp();
        RegisterText("Languages/language_English", "Play\tplay now\nTitle\tHello");
        RegisterText("Languages/language_Vietnamese", "Play\tchơi ngay\nTitle\tXin chào");
    }
    // Makes an interface object with a text component and nothing else, so the test decides how
    // and when it is tagged.
    engine::ui::Text* NewText(const std::string& name) {
        engine::GameObject* go = engine::ui::CreateUI(name);
        return go->AddComponent<engine::ui::Text>();
    }
};

// A tag that reloads rewrites its label during SelectLanguage itself, with no frame in between.
// The prefix is set after the tag was added, so initLangue is called to write the label again with
// it.
TEST_F(LanguageTextUITest, FollowsLanguageChangesWhileReloading) {
    engine::ui::Text* text = NewText("PlayLabel");
    auto* tag = text->gameObject()->AddComponent<LanguageTextUI>("Play", TextCase::UpperFirstSpaceWord);
    tag->addBefore = "> ";
    tag->initLangue();
    EXPECT_EQ(text->text, "> Play Now");

    Texts().SelectLanguage(kVietnamese);
    EXPECT_EQ(text->text, "> Chơi Ngay");

    // A disabled tag does not follow; it catches up when enabled again.
    tag->SetEnabled(false);
    Texts().SelectLanguage(kEnglish);
    EXPECT_EQ(text->text, "> Chơi Ngay");
    tag->SetEnabled(true);
    EXPECT_EQ(text->text, "> Play Now");
}

// A tag added without a key writes nothing yet, which leaves time to fill in its fields before the
// first frame. The case rule applies to the translated text and addAfter follows it.
TEST_F(LanguageTextUITest, KeySetAfterAddingIsAppliedAtStart) {
    engine::ui::Text* text = NewText("Title");
    auto* tag = text->gameObject()->AddComponent<LanguageTextUI>();
    tag->key = "Title";
    tag->txtCase = TextCase::UpperCase;
    tag->addAfter = "!";
    EXPECT_EQ(text->text, "");
    Step();
    EXPECT_EQ(text->text, "HELLO!");
}

// The third argument turns following off. The label is written as soon as the tag is added, and by
// the end of the next frame the tag has removed itself, so the later switch to Vietnamese finds
// nothing to update.
TEST_F(LanguageTextUITest, TranslatesOnceWithoutReload) {
    engine::ui::Text* text = NewText("Once");
    text->gameObject()->AddComponent<LanguageTextUI>("Title", TextCase::Normal, false);
    EXPECT_EQ(text->text, "Hello");
    Step();
    EXPECT_EQ(text->gameObject()->GetComponent<LanguageTextUI>(), nullptr);
    Texts().SelectLanguage(kVietnamese);
    EXPECT_EQ(text->text, "Hello");
}

// A tag can write to a text on another object. The target is set before the first frame, so the
// text beside the tag is not touched.
TEST_F(LanguageTextUITest, ChangesTheTextItIsGiven) {
    engine::ui::Text* own = NewText("Own");
    engine::ui::Text* other = NewText("Other");
    own->text = "untouched";
    auto* tag = own->gameObject()->AddComponent<LanguageTextUI>();
    tag->txtTextToChange = other;
    tag->key = "Title";
    Step();
    EXPECT_EQ(other->text, "Hello");
    EXPECT_EQ(own->text, "untouched");
}

// ---------------------------------------------------------------------------------------------
// The localization table

constexpr const char* kTable = R"({
  "English": [
    {"key": "Title", "value": "trophies"},
    {"key": "Only_English", "value": "only here"},
    {"key": "Title", "value": "ignored"},
    {"key": "Count", "value": 12},
    {"value": "no key"}
  ],
  "Vietnamese": [
    {"key": "Title", "value": "thành tích"}
  ]
})";

TEST_F(LocalizationTest, TableReadsTheSelectedLanguage) {
    // The table holds some odd entries on purpose: a repeated key, whose first value counts, a
    // number in place of a string, which reads as "12", and an entry without a key, which is
    // passed over.
    RegisterText("Localization/Localization", kTable);
    auto table = LocalizationUtility::Get("Localization_achievement.json");
    ASSERT_TRUE(table);
    EXPECT_EQ(table, LocalizationUtility::Get(LocalizationUtility::kFileName)) << "one shared table";

    EXPECT_EQ(table->GetString("Title", TextCase::UpperCase), "TROPHIES");
    EXPECT_EQ(table->GetString("Count"), "12");
    EXPECT_EQ(table->GetString(""), "");
    // An unknown key comes back as it was asked, without the "not found" marker the language
    // manager uses.
    EXPECT_EQ(table->GetString("Nowhere"), "Nowhere");

    LocalizationUtility::SetLanguage(SystemLanguage::Vietnamese);
    // The table's language has a preference key of its own, apart from the manager's "IDLanguage",
    // so setting one does not show in the other.
    EXPECT_EQ(PlayerPrefs::GetInt("LanguageSelected"), kVietnamese);
    EXPECT_EQ(table->GetString("Title", TextCase::UpperFirstSpaceWord), "Thành Tích");
    // A key that exists only in English is not borrowed from there: in Vietnamese the key itself
    // is shown.
    EXPECT_EQ(table->GetString("Only_English"), "Only_English");

    // A stored language the table does not support reads back as English, and a table already
    // handed out follows the preference on its next lookup.
    PlayerPrefs::SetInt("LanguageSelected", kFrench);
    EXPECT_EQ(LocalizationUtility::GetLanguage(), SystemLanguage::English);
    EXPECT_EQ(table->GetString("Title"), "trophies");
}

// Languages without support and numbers that are no language share the English culture, so dates
// and numbers are formatted to match the texts on screen.
TEST_F(LocalizationTest, CultureFollowsTheSelectedLanguage) {
    const std::vector<std::pair<int, std::string>> rows{
        {kEnglish, "en-US"}, {kVietnamese, "vi-VN"}, {kFrench, "en-US"}, {-1, "en-US"}};
    EXPECT_EQ(LocalizationUtility::GetCultureInfo(), "en-US") << "nothing stored";
    for (const auto& [stored, culture] : rows) {
        PlayerPrefs::SetInt("LanguageSelected", stored);
        EXPECT_EQ(LocalizationUtility::GetCultureInfo(), culture) << stored;
    }
}

TEST_F(LocalizationTest, TableIsCachedUntilCleared) {
    RegisterText("Localization/Localization", R"({"English": [{"key": "A", "value": "first"}]})");
    auto first = LocalizationUtility::Get(LocalizationUtility::kFileName);
    LocalizationUtility::Clear("Localization_other.json");  // not a cached name: nothing happens
    EXPECT_EQ(LocalizationUtility::Get(LocalizationUtility::kFileName), first);
    LocalizationUtility::Clear(LocalizationUtility::kFileName);
    auto second = LocalizationUtility::Get(LocalizationUtility::kFileName);
    // The old table is still held here, so the new one cannot reuse its address and the comparison
    // of pointers means something.
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetString("A"), "first") << "a caller's table stays usable after Clear";
}

TEST_F(LocalizationTest, BrokenTableIsReportedOnceAndShowsKeys) {
    // One text is cut off and does not parse; the other is valid JSON but an array where an object
    // is expected.
    for (const std::string& text : {std::string("{\"English\": [ oops"), std::string("[1, 2]")}) {
        SCOPED_TRACE(text);
        Resources::ResetRegistrations();
        Resources::ClearCache();
        // The loader keeps its own record of the text under the default group. Without this, the
        // second round would be given the first round's text even though the resource cache is
        // empty.
        vantor::LoaderUtility::Get()->UnLoadScene(vantor::LoaderUtility::kDefaultGroup);
        LocalizationUtility::Clear(LocalizationUtility::kFileName);
        RegisterText("Localization/Localization", text);
        LogCapture log;
        auto table = LocalizationUtility::Get(LocalizationUtility::kFileName);
        EXPECT_EQ(table->GetString("Title"), "Title");
        // Asks for the table a second time: the broken one is cached as well, so it is not parsed
        // and reported again.
        LocalizationUtility::Get(LocalizationUtility::kFileName)->GetString("Other");
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    }
}

TEST_F(LocalizationTest, DefaultFontConfigCoversTheSupportedLanguages) {
    FontConfig* config = FontConfig::GetDefault();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(FontConfig::GetDefault(), config);
    // A set, so several fonts for one language count once; what matters is that both supported
    // languages have a font and no other language is listed.
    std::set<SystemLanguage> languages;
    for (const vantor::FontData& font : config->fonts) languages.insert(font.Language);
    EXPECT_EQ(languages, (std::set<SystemLanguage>{SystemLanguage::English, SystemLanguage::Vietnamese}));
}

// ---------------------------------------------------------------------------------------------
// The packaged texts

std::map<std::string, std::string> ReadLines(const std::string& text, const std::string& file) {
    // Splits a language file into lower-cased keys and their values and checks the form of each
    // line on the way. It is stricter than the manager, which accepts notes after a second tab and
    // carriage returns that the packaged files must not have.
    std::map<std::string, std::string> lines;
    EXPECT_FALSE(text.empty()) << file;
    EXPECT_NE(text.back(), '\n') << file << ": no line break after the last line";
    EXPECT_EQ(text.find('\r'), std::string::npos) << file << ": LF line breaks only";
    size_t pos = 0;
    // When no further line feed is found, end becomes the size and pos the size plus one, which
    // ends the loop. For a text of 3 bytes without a break, pos goes from 0 to 4 after one line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << file << ": " << line;
        // A line without a tab has already been reported and cannot be cut into key and value, so
        // it is left out.
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
        EXPECT_EQ(key, std::string(vantor::textcase::Trim(key))) << file;
        EXPECT_FALSE(value.empty()) << file << ": " << key;
        EXPECT_EQ(value.find('\t'), std::string::npos) << file << ": " << key;
        // Keys are stored in lower case because the manager ignores case, so "Play" and "PLAY"
        // count as the same key twice.
        EXPECT_TRUE(lines.emplace(vantor::textcase::ToLower(key), value).second) << file << ": twice " << key;
    }
    return lines;
}

// Keeps only the keys, so that two languages can be compared while their values differ; a failed
// comparison then prints the keys of both sides.
std::set<std::string> KeysOf(const std::map<std::string, std::string>& lines) {
    std::set<std::string> keys;
    for (const auto& [key, value] : lines) keys.insert(key);
    return keys;
}

TEST_F(LocalizationTest, PackagedLanguageFilesAreWellFormedAndMatch) {
    UsePackagedAssets();
    auto english = Resources::LoadText("Languages/language_English");
    auto vietnamese = Resources::LoadText("Languages/language_Vietnamese");
    ASSERT_TRUE(english && vietnamese) << "packaged language files in " << JIGSAW_ASSET_DIR;
    const auto englishLines = ReadLines(english->text, "language_English");
    const auto vietnameseLines = ReadLines(vietnamese->text, "language_Vietnamese");
    EXPECT_EQ(KeysOf(englishLines), KeysOf(vietnameseLines));

    // Capturing from here to the end covers the loading of both files and the lookups, so no
    // warning means no bad line, no repeated key and no missing text.
    LogCapture log;
    // No initLanguage is needed: nothing is loaded yet, so the first lookup reads the stored id
    // and loads that language.
    PlayerPrefs::SetInt("IDLanguage", kVietnamese);
    EXPECT_EQ(Texts().getText("Exit_Game_Header"), "Thoát trò chơi");
    EXPECT_EQ(Texts().getText("Exit_Game_Content"), "Bạn có muốn thoát không?");
    EXPECT_EQ(Texts().getText(vantor::KeyLanguage::LOGIN), "Đăng nhập");
    Texts().SelectLanguage(kEnglish);
    EXPECT_EQ(Texts().getText("Exit_Game_Content"), "Do you want to quit?");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
}

TEST_F(LocalizationTest, PackagedTableHasTheSameKeysInEveryLanguage) {
    UsePackagedAssets();
    auto table = LocalizationUtility::Get(LocalizationUtility::kFileName);
    // Exactly two languages; a third one added to the table needs its own comparison of keys here.
    ASSERT_EQ(table->dictionarys.size(), 2u);
    const auto& english = table->dictionarys.at("English");
    const auto& vietnamese = table->dictionarys.at("Vietnamese");
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(KeysOf(english), KeysOf(vietnamese));
}

// ---------------------------------------------------------------------------------------------
// Glyphs: every character of the packaged texts, as written and upper-cased, is drawn by the game's
// faces. A character the font lacks is drawn as the font's .notdef box, the same picture as for a
// private-use code point, so that picture is what no character may look like.

struct Drawn {
    // The picture of one piece of text. The defaulted comparison covers size and pixels, so two
    // drawings are equal only if they match pixel for pixel.
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Drawn&) const = default;
};

// Draws at one fixed size, so that pictures can be compared. If nothing could be rendered the
// result is empty with width 0, which the test uses to notice a font that does not open.
Drawn Draw(engine::FontFace face, const std::string& utf8) {
    auto texture = engine::TextRasterizer::Render({face, 28}, utf8);
    if (!texture) return {};
    // Copies the pixels out, so the comparison does not depend on how long the rendered texture
    // lives.
    return {texture->width(), texture->height(), {texture->data().begin(), texture->data().end()}};
}

std::set<std::string> CharactersOf(const std::string& text) {
    std::set<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character gives its length. For "đ", bytes C4 91, the lead C4
        // is below E0 and gives 2; for "ạ", bytes E1 BA A1, E1 is below F0 and gives 3. The text
        // must be well-formed, since the bytes that follow are not examined.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string c = text.substr(i, length);
        // Leaves out spaces, tabs and line breaks, which have no picture to compare.
        if (lead > 0x20) out.insert(c);
        i += length;
    }
    return out;
}

TEST_F(LocalizationTest, PackagedTextsHaveEveryGlyphInTheGameFonts) {
    UsePackagedAssets();
    // The glyph check needs the real fonts, so the SDL rasterizer is installed before anything is
    // drawn.
    engine::sdl::InstallSdlTextRasterizer();
    std::string all;
    for (const char* path :
         {"Languages/language_English", "Languages/language_Vietnamese", "Localization/Localization"}) {
        auto asset = Resources::LoadText(path);
        ASSERT_TRUE(asset) << path;
        // Adds the upper-cased form too, because labels using the UpperCase rule show letters that
        // may not occur in the files themselves.
        all += asset->text + vantor::textcase::ToUpper(asset->text);
    }
    const std::set<std::string> characters = CharactersOf(all);
    // Guards against an empty pass: with hardly any characters collected, the loop below would
    // succeed without checking much.
    ASSERT_GT(characters.size(), 100u);
    for (engine::FontFace face : {engine::FontFace::Regular, engine::FontFace::Bold}) {
        SCOPED_TRACE(static_cast<int>(face));
        const Drawn missing = Draw(face, "\xEE\x80\x80");  // U+E000
        ASSERT_GT(Draw(face, "A").width, 0) << "the font does not open";
        // Two different private-use characters must give the same box. If each had its own
        // picture, a missing letter would not look like the sample and would go unnoticed.
        ASSERT_EQ(Draw(face, "\xEE\x80\x81"), missing) << "the check cannot tell missing glyphs apart";
        ASSERT_NE(Draw(face, "A"), missing);
        for (const std::string& c : characters) EXPECT_NE(Draw(face, c), missing) << "no glyph for " << c;
    }
    // The cache is shared by the process, so the pictures drawn here are dropped before other
    // tests use it.
    engine::TextRasterizer::ClearCache();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The game's texts in both languages, from the packaged files

namespace texts {

// Goes through the theme's name key and the language manager, so the result follows the language
// selected at the time of the call.
std::string ThemeName(int theme) {
    return LanguageManage::Get().getText(Themes::NameKey(theme));
}

// One text of the game with its expected form in both languages. The text is given as a function
// and not as a string, because it has to be asked for again after each change of language.
struct KindRow {
    const char* kind;
    std::function<std::string()> shown;
    std::string english;
    std::string vietnamese;
};

}  // namespace texts

TEST_F(LocalizationTest, EveryKindOfTextReadsInBothLanguages) {
    UsePackagedAssets();
    // The rows also show how forms differ between languages: the English date puts the month above
    // the day with two line breaks, while the Vietnamese one is a single line with the day first.
    // A name without a translation reads the same in both.
    const std::vector<texts::KindRow> rows{
        {"tagline", [] { return Texts().getText("Start_Tagline"); }, "A picture, piece by piece",
         "Từng mảnh ghép, một bức tranh"},
        {"themes title", [] { return Texts().getText("Themes"); }, "Themes", "Giao diện"},
        {"first theme", [] { return texts::ThemeName(0); }, "Daylight", "Ban ngày"},
        {"last theme", [] { return texts::ThemeName(Themes::kCount - 1); }, "Paper", "Giấy"},
        {"month", [] { return DateCaption::MonthName(12); }, "December", "Tháng 12"},
        {"day of a month", [] { return DateCaption::DayMonth(12, 26); }, "December\n\n 26", "26 tháng 12"},
        {"daily header", [] { return DailyPannel::HeaderText(std::chrono::December, 0, 31); },
         "December <color=#ABABAB>(0/31)</color>", "Tháng 12 <color=#ABABAB>(0/31)</color>"},
        {"category", [] { return CatalogNames::Shown("Cities at Dusk"); }, "Cities at Dusk", "Phố hoàng hôn"},
        {"collection", [] { return CatalogNames::Shown("Hot-Air Balloons"); }, "Hot-Air Balloons",
         "Khinh khí cầu"},
        {"untranslated name", [] { return CatalogNames::Shown("Moon Gardens"); }, "Moon Gardens",
         "Moon Gardens"},
        {"consent button", [] { return ConsentFormWords::Current().doNotConsent; }, "Do not consent",
         "Không đồng ý"},
        {"consent body's first line",
         [] {
             // Compares only the text before the first line break, so the rest of the body can
             // change without touching this row.
             const std::string body = ConsentFormWords::Current().body;
             return body.substr(0, body.find('\n'));
         },
         "This game is free because it shows ads.", "Trò chơi này miễn phí vì có quảng cáo."},
    };
    LogCapture log;
    // Each language is paired with the column to compare, so every row is checked twice, first in
    // English and then in Vietnamese.
    for (const auto& [language, column] : {std::pair{kEnglish, 0}, std::pair{kVietnamese, 1}}) {
        Texts().SelectLanguage(language);
        for (const texts::KindRow& row : rows)
            EXPECT_EQ(row.shown(), column == 0 ? row.english : row.vietnamese)
                << row.kind << " in " << language;
    }
    // The untranslated name is no missing key: nothing to warn about.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.All();
}

// Each run of characters other than letters and digits becomes a single underscore, and none is
// left at the ends: "  Op   Art! " gives Op_Art after the prefix. A name with nothing usable in it
// has an empty key and is shown as it is.
TEST_F(LocalizationTest, CatalogNameKeysIgnorePunctuationAndSpacing) {
    EXPECT_EQ(CatalogNames::Key("Hot-Air Balloons"), "Catalog_Hot_Air_Balloons");
    EXPECT_EQ(CatalogNames::Key("  Op   Art! "), "Catalog_Op_Art");
    EXPECT_EQ(CatalogNames::Key("---"), "");
    EXPECT_EQ(CatalogNames::Shown("---"), "---");
}

// Texts on screen follow a change of language: tags with a fallback, dates, the warm-up pill, the
// theme picker and the consent form (asked when it is built).
TEST_F(LocalizationTest, ShownTextsFollowALanguageChange) {
    UsePackagedAssets();
    auto NewText = [](const std::string& name) {
        return engine::ui::CreateUI(name)->AddComponent<engine::ui::Text>();
    };
    engine::ui::Text* name = NewText("Name");
    engine::ui::Text* untranslated = NewText("Untranslated");
    engine::ui::Text* date = NewText("Date");
    engine::ui::Text* pill = NewText("Pill");
    // The third argument is put in front of the translated name and is not translated itself, so
    // the number and line break stay the same in both languages.
    CatalogNames::Tag(name, "Coral Kingdom", "     12\n");
    CatalogNames::Tag(untranslated, "Moon Gardens");
    DateCaption::Tag(date, DateCaption::Form::DayMonth, 12, 26);
    SelectImageScene::ShowPreloadProgress(pill, 3);
    const ThemePicker picker = Themes::BuildPicker(nullptr, nullptr, nullptr);
    picker.node->SetActive(true);
    // Reads a text of the picker by its path in the object tree. A path that leads nowhere gives a
    // string naming it, so a renamed object fails the comparison with a clear message and does not
    // crash the test.
    auto shownTheme = [&](const char* object) {
        engine::Transform* t = picker.node->transform()->Find(object);
        auto* text = t ? t->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string("<no ") + object + ">";
    };
    // Gives the tags their first frame, in which fields set after adding are applied, before the
    // language changes.
    Step();

    struct Row {
        int language;
        std::vector<std::string> expected;
    };
    // Vietnamese comes first because with nothing stored the texts start in English; that way both
    // rows are real changes. The order of the expected strings must match the order in which they
    // are collected below.
    const std::vector<Row> rows{
        {kVietnamese,
         {"     12\nVương quốc san hô", "Moon Gardens", "26 tháng 12", "Đang tải : 3/20", "Giao diện",
          "Ban đêm", "Quyền riêng tư"}},
        {kEnglish,
         {"     12\nCoral Kingdom", "Moon Gardens", "December\n\n 26", "Loading : 3/20", "Themes", "Night",
          "Your privacy"}},
    };
    for (const Row& row : rows) {
        Texts().SelectLanguage(row.language);
        // Collected without a frame after the switch, so each text must have changed during
        // SelectLanguage itself. The consent title carries no tag and is simply asked for again.
        const std::vector<std::string> shown{name->text,
                                             untranslated->text,
                                             date->text,
                                             pill->text,
                                             shownTheme("Card/Title"),
                                             shownTheme("Card/Row/Theme_Night/Name"),
                                             ConsentFormWords::Current().title};
        EXPECT_EQ(shown, row.expected) << row.language;
    }
    // Done, the pill keeps following.
    SelectImageScene::ShowPreloadProgress(pill, 19, true);
    // The loop ended in English, so this is a change once more. With the last argument true the
    // pill shows the finished message in place of the count, and 19 does not appear.
    Texts().SelectLanguage(kVietnamese);
    EXPECT_EQ(pill->text, "Thành công!");
}
