// The JSON forms of the records remote configuration carries (identifier sets, the ad timings,
// the collapsible-banner settings), in one place so they read and write alike.
#include <nlohmann/json.hpp>

#include "game/catalog/JsonFields.h"
#include "game/services/CollapsibleConfig.h"
#include "game/services/DataRemote.h"
#include "game/services/IdGroup.h"

using Json = nlohmann::ordered_json;

namespace {

// The text as a JSON object, or none.
std::optional<Json> ParseObject(std::string_view text) {
    // The last argument turns exceptions off: malformed or empty text yields a discarded value.
    // Text such as "[1]" parses but is refused because it is not an object.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace

// JsonFields finds these by argument-dependent lookup for nested records.
bool ReadJson(const Json& object, IdGroup& out) {
    return JsonFields::Read(object, "ids", out.ids);
}

// Writes one group as {"ids":["a","b"]}, under the same key that ReadJson looks for.
void WriteJson(Json& object, const IdGroup& group) {
    object["ids"] = group.ids;
}

std::string AdsIdSet::ToJson() const {
    Json j = Json::object();
    j["idGroups"] = JsonFields::WriteRecords<Json>(idGroups);
    return j.dump();
}

bool AdsIdSet::ReadJson(std::string_view text, AdsIdSet& out) {
    std::optional<Json> j = ParseObject(text);
    if (!j) return false;
    // Reading into a fresh set means the old groups are replaced, not added to. The text "{}"
    // therefore succeeds and leaves `out` with no groups, which for a remote value means the
    // defaults are replaced by an empty set.
    AdsIdSet set;
    JsonFields::ReadRecords(*j, "idGroups", set.idGroups);
    out.idGroups = std::move(set.idGroups);
    return true;
}

// ordered_json keeps insertion order, so the order of these lines is the order of the keys. Each
// key must match the one in FromJson, or the value is lost on the way back.
std::string DataRemote::ToJson() const {
    Json j = Json::object();
    j["RateTime"] = RateTime;
    j["resume_inter"] = resume_inter;
    j["startSkipButton"] = startSkipButton;
    j["delayUnitBanner"] = delayUnitBanner;
    j["delaySetBanner"] = delaySetBanner;
    j["delayUnitInter"] = delayUnitInter;
    j["delaySetInter"] = delaySetInter;
    j["delayUnitReward"] = delayUnitReward;
    j["delaySetReward"] = delaySetReward;
    return j.dump();
}

std::optional<DataRemote> DataRemote::FromJson(std::string_view text) {
    std::optional<Json> j = ParseObject(text);
    if (!j) return std::nullopt;
    // Starts from the struct's own defaults, not from the values in use: {"delaySetInter":5} gives
    // 5 there and 30 for delaySetReward, whatever the scene had set.
    DataRemote d;
    JsonFields::Read(*j, "RateTime", d.RateTime);
    JsonFields::Read(*j, "resume_inter", d.resume_inter);
    JsonFields::Read(*j, "startSkipButton", d.startSkipButton);
    JsonFields::Read(*j, "delayUnitBanner", d.delayUnitBanner);
    JsonFields::Read(*j, "delaySetBanner", d.delaySetBanner);
    JsonFields::Read(*j, "delayUnitInter", d.delayUnitInter);
    JsonFields::Read(*j, "delaySetInter", d.delaySetInter);
    JsonFields::Read(*j, "delayUnitReward", d.delayUnitReward);
    JsonFields::Read(*j, "delaySetReward", d.delaySetReward);
    return d;
}

std::string CollapsibleConfig::ToJson() const {
    Json j = Json::object();
    j["enableCollapsible"] = enableCollapsible;
    j["collapId"] = collapId;
    // A float is written with its decimal point, so the default appears as 30.0.
    j["refreshTime"] = refreshTime;
    return j.dump();
}

std::optional<CollapsibleConfig> CollapsibleConfig::FromJson(std::string_view text) {
    std::optional<Json> j = ParseObject(text);
    if (!j) return std::nullopt;
    // As with the timings, an absent key falls back to the struct's default: a text without
    // collapId does not keep the identifier from the deployment settings.
    CollapsibleConfig c;
    JsonFields::Read(*j, "enableCollapsible", c.enableCollapsible);
    JsonFields::Read(*j, "collapId", c.collapId);
    JsonFields::Read(*j, "refreshTime", c.refreshTime);
    return c;
}
