// Language files (Languages/language_<Name>.txt: a key, a tab and the text on each line) and the
// language manager's stored form (JSON, or the compressed-and-encoded form of older saves). A
// table that loads writes back, one line a key, to the same table; its texts convert to every
// case without a crash, and casing is stable (a second pass changes nothing).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/TextCase.h"

namespace {

using vantor::LanguageManage;
using vantor::TextCase;
namespace textcase = vantor::textcase;

// Looking up every key of a big table adds nothing the first few do not.
constexpr int kLookups = 16;

std::string Lines(const std::map<std::string, std::string>& table) {
    std::string text;
    for (const auto& [key, value] : table) text += key + '\t' + value + '\n';
    return text;
}

void CheckCasing(const std::string& text) {
    const std::string upper = textcase::ToUpper(text);
    const std::string lower = textcase::ToLower(text);
    FUZZ_CHECK(textcase::ToUpper(upper) == upper);
    FUZZ_CHECK(textcase::ToLower(lower) == lower);
    (void)textcase::UppercaseFirstWord(text);
    (void)textcase::UppercaseFirstSpaceWords(text);
}

void CheckTable(const std::string& text) {
    LanguageManage manager;
    manager.UpdateData(text);
    FUZZ_CHECK(manager.dicText.has_value());
    const std::map<std::string, std::string> table = *manager.dicText;
    for (const auto& [key, value] : table) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(std::string(textcase::Trim(textcase::ToLower(key))) == key);
    }

    LanguageManage reread;
    reread.UpdateData(Lines(table));
    FUZZ_CHECK(reread.dicText == table);

    int lookups = 0;
    for (const auto& [key, value] : table) {
        if (lookups++ == kLookups) break;
        CheckCasing(value);
        for (int rule = 0; rule <= 5; ++rule) (void)manager.getText(key, static_cast<TextCase>(rule));
    }
}

void CheckStoredForm(const std::string& text) {
    if (std::unique_ptr<LanguageManage> manager = LanguageManage::FromJson(text)) {
        std::unique_ptr<LanguageManage> reread = LanguageManage::FromJson(manager->ToJson());
        FUZZ_CHECK(reread != nullptr);
        FUZZ_CHECK(reread->curLangue == manager->curLangue);
    }
    (void)LanguageManage::GetData(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string text(fuzzing::AsText(data, size));
    CheckTable(text);
    CheckStoredForm(text);
    return 0;
}
