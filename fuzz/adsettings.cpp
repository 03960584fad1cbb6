// The local ads network's settings file ("<user folder>/ads_network.json"), read over the
// defaults. What it accepts is already in range (bringing it into range changes nothing), and the
// settings written back as a file read over the defaults to the same settings, with no complaint.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "sdk/ads/LocalAdsSettings.h"

namespace {

using Json = nlohmann::ordered_json;
using sdk::ads::LocalAdsSettings;

std::string Written(const LocalAdsSettings& s) {
    return Json{{"fillRate", s.fillRate},
                {"latencySeconds", s.latencySeconds},
                {"videoSeconds", s.videoSeconds},
                {"interstitialCloseDelaySeconds", s.interstitialCloseDelaySeconds},
                {"showFailureRate", s.showFailureRate},
                {"bannerMicros", s.bannerMicros},
                {"interstitialMicros", s.interstitialMicros},
                {"rewardedMicros", s.rewardedMicros},
                {"currency", s.currency},
                {"seed", s.seed},
                {"applicationId", s.applicationId},
                {"deviceId", s.deviceId}}
        .dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    LocalAdsSettings settings;
    const std::optional<std::string> problem =
        LocalAdsSettings::LoadText(fuzzing::AsText(data, size), "ads_network.json", settings);
    FUZZ_CHECK(!problem || !problem->empty());

    LocalAdsSettings clamped = settings;
    FUZZ_CHECK(clamped.Clamp().empty());

    const std::string written = Written(settings);
    LocalAdsSettings reread;
    FUZZ_CHECK(!LocalAdsSettings::LoadText(written, "ads_network.json", reread));
    FUZZ_CHECK(Written(reread) == written);
    return 0;
}
