// Remote configuration: the document the service fetches (a JSON object of key → value) and the
// game's records inside its values (the ad timings, the collapsible banner, the ad-unit
// identifier sets), each read the way the game reads them after a fetch. Every record that reads
// writes back to a text that reads to the same record, and the document's values survive being
// written out and read again.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzCheck.h"
#include "game/services/CollapsibleConfig.h"
#include "game/services/DataRemote.h"
#include "game/services/IdGroup.h"
#include "sdk/remoteconfig/LocalRemoteConfig.h"

namespace {

using Json = nlohmann::ordered_json;
using sdk::remoteconfig::LocalRemoteConfig;

template <class Record>
void CheckRecord(const std::optional<Record>& record) {
    if (!record) return;
    const std::string text = record->ToJson();
    const std::optional<Record> reread = Record::FromJson(text);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *record);
    FUZZ_CHECK(reread->ToJson() == text);
}

template <class Set>
void CheckIdSet(std::string_view text) {
    const std::optional<Set> set = ParseAdsIdSet<Set>(text);
    if (!set) return;
    const std::string written = set->ToJson();
    const std::optional<Set> reread = ParseAdsIdSet<Set>(written);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(*reread == *set);
    FUZZ_CHECK(reread->ToJson() == written);
}

// Everything the game reads out of one text.
void CheckRecords(std::string_view text) {
    CheckRecord(DataRemote::FromJson(text));
    CheckRecord(CollapsibleConfig::FromJson(text));
    CheckIdSet<BannerAdsId>(text);
    CheckIdSet<InterAdsId>(text);
    CheckIdSet<RewardAdsId>(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string_view text = fuzzing::AsText(data, size);
    // A value fetched under the game's key can hold any of the records, so the whole text is
    // tried as each of them too.
    CheckRecords(text);

    std::map<std::string, std::string> values;
    std::string why;
    if (!LocalRemoteConfig::ParseValues(text, values, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    Json document = Json::object();
    for (const auto& [key, value] : values) document[key] = value;
    std::map<std::string, std::string> reread;
    FUZZ_CHECK(LocalRemoteConfig::ParseValues(document.dump(), reread, why));
    FUZZ_CHECK(reread == values);
    for (const auto& [key, value] : values) CheckRecords(value);
    return 0;
}
