#include "game/services/Deployment.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "game/catalog/JsonFields.h"
#include "sdk/common/ServiceText.h"

using Json = nlohmann::ordered_json;

namespace {

// The settings nest seven levels deep (the ad-unit sets' groups and their lists); each set is
// written out as text to be read, which recurses once a level, so a document that nests far
// deeper is refused before it can exhaust the stack.
constexpr int kMaxDepth = 32;

template <class Set>
void ReadSet(const Json& object, const char* key, Set& out) {
    auto it = object.find(key);
    if (it != object.end() && it->is_object()) AdsIdSet::ReadJson(it->dump(), out);
}

}  // namespace

std::optional<Deployment> Deployment::FromJson(std::string_view text) {
    if (sdk::JsonNestsDeeperThan(text, kMaxDepth)) return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Deployment d;
    if (auto ads = j.find("ads"); ads != j.end() && ads->is_object()) {
        JsonFields::Read(*ads, "applicationId", d.applicationId);
        JsonFields::Read(*ads, "testDeviceId", d.testDeviceId);
        JsonFields::Read(*ads, "collapId", d.collapId);
        ReadSet(*ads, "bannerAds", d.bannerAds);
        ReadSet(*ads, "interAds", d.interAds);
        ReadSet(*ads, "rewardedAds", d.rewardedAds);
    }
    if (auto remote = j.find("remoteConfig"); remote != j.end() && remote->is_object())
        JsonFields::Read(*remote, "remoteKey", d.remoteKey);
    return d;
}

Deployment Deployment::LoadPackaged() {
    std::shared_ptr<engine::TextAsset> asset = engine::Resources::LoadText("Data/deployment");
    if (!asset) {
        engine::Log::Error("Data/deployment is missing: advertising has no ad units");
        return {};
    }
    if (std::optional<Deployment> d = FromJson(asset->text)) return *d;
    engine::Log::Error("Data/deployment is not a JSON object of settings: advertising has no ad units");
    return {};
}
