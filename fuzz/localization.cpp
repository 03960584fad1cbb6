// The localization table (Localization/Localization.txt): a JSON object of language → list of
// {"key", "value"}. A table that reads writes back to a document that reads to the same table, and
// a rejected text leaves the table as it was.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/resources/LocalizationUtility.h"
#include "game/resources/TextCase.h"

namespace {

using Json = nlohmann::ordered_json;
using vantor::LocalizationUtility;

constexpr int kLookups = 16;

std::string Document(const LocalizationUtility& table) {
    Json document = Json::object();
    for (const auto& [language, texts] : table.dictionarys) {
        Json entries = Json::array();
        for (const auto& [key, value] : texts) entries.push_back({{"key", key}, {"value", value}});
        document[language] = std::move(entries);
    }
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // Lookups read the chosen language from the store: an in-memory one.
    static const bool opened = (engine::PlayerPrefs::Open(""), true);
    (void)opened;
    const std::string text(fuzzing::AsText(data, size));
    LocalizationUtility table;
    table.dictionarys["English"]["untouched"] = "kept";
    const auto before = table.dictionarys;
    if (!table.Parse(text)) {
        FUZZ_CHECK(table.dictionarys == before);
        return 0;
    }
    LocalizationUtility reread;
    FUZZ_CHECK(reread.Parse(Document(table)));
    FUZZ_CHECK(reread.dictionarys == table.dictionarys);

    int lookups = 0;
    for (const auto& [language, texts] : table.dictionarys)
        for (const auto& [key, value] : texts) {
            if (lookups++ == kLookups) return 0;
            for (int rule = 0; rule <= 5; ++rule)
                (void)table.GetString(key, static_cast<vantor::TextCase>(rule));
        }
    return 0;
}
