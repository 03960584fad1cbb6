// The packaged deployment settings ("Data/deployment"): the ads application, the ad-unit sets and
// the remote key. Settings that read write back to a document that reads to the same settings.
#include "game/services/Deployment.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fuzz/support/FuzzCheck.h"

namespace {

using Json = nlohmann::ordered_json;

bool Same(const Deployment& a, const Deployment& b) {
    return a.applicationId == b.applicationId && a.testDeviceId == b.testDeviceId &&
           a.bannerAds == b.bannerAds && a.interAds == b.interAds && a.rewardedAds == b.rewardedAds &&
           a.collapId == b.collapId && a.remoteKey == b.remoteKey;
}

// The ad-unit sets give their JSON as text, so each is parsed again to nest as a value; inserted
// directly it would become a quoted string. ordered_json keeps the keys in the order written here,
// which lets two results be compared as text.
std::string Written(const Deployment& d) {
    return Json{{"ads",
                 {{"applicationId", d.applicationId},
                  {"testDeviceId", d.testDeviceId},
                  {"collapId", d.collapId},
                  {"bannerAds", Json::parse(d.bannerAds.ToJson())},
                  {"interAds", Json::parse(d.interAds.ToJson())},
                  {"rewardedAds", Json::parse(d.rewardedAds.ToJson())}}},
                {"remoteConfig", {{"remoteKey", d.remoteKey}}}}
        .dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::optional<Deployment> deployment = Deployment::FromJson(fuzzing::AsText(data, size));
    // A refused document is an acceptable outcome and ends the run; only settings that were read
    // go through the round trip.
    if (!deployment) return 0;
    const std::string written = Written(*deployment);
    const std::optional<Deployment> reread = Deployment::FromJson(written);
    // Comes before the comparisons because they dereference the optional, which is undefined when
    // it is empty.
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(Same(*deployment, *reread));
    // Compares text as well as fields, so sets that count as equal must also serialise
    // identically.
    FUZZ_CHECK(Written(*reread) == written);
    return 0;
}
