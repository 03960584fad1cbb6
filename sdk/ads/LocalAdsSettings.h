#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::ads {

// How the local ads network behaves: how often it fills, how slow it answers, how long its pages
// keep the player, and what an impression pays. The app reads "<user folder>/ads_network.json"
// with LoadFile, then applies its command-line flags to the fields; the network brings whatever it
// is given into range when it starts (Clamp).
struct LocalAdsSettings {
    // Chance (0..1) that a load finds an ad; the rest answer kNoFill.
    double fillRate = 1.0;
    // Seconds a load and the initialisation take, as a round trip to a real ad server would.
    double latencySeconds = 0.3;
    // Length of a rewarded video.
    double videoSeconds = 5;
    // Seconds before the close button of an interstitial works.
    double interstitialCloseDelaySeconds = 3;
    // Chance (0..1) that showing a loaded ad fails (OnAdFullScreenContentFailed, kShowFailed).
    double showFailureRate = 0;
    // What one impression of each kind pays, in millionths of `currency`.
    std::int64_t bannerMicros = 400;
    std::int64_t interstitialMicros = 2500;
    std::int64_t rewardedMicros = 12000;
    // ISO 4217 code, three capital letters.
    std::string currency = "USD";
    // 0: a different sequence of fills, creatives and show failures every run; otherwise the same
    // sequence for the same seed.
    std::uint64_t seed = 0;
    // The app's identifier at the network (logged at initialisation).
    std::string applicationId;
    // 32 hexadecimal characters identifying this machine to the network; empty: derived from the
    // machine (see ThisMachineDeviceId). When it is among the request configuration's test
    // devices, every ad carries a "Test Ad" label.
    std::string deviceId;

    // Reads the settings file over `inOut`. A missing file changes nothing and is no error. A file
    // that does not parse changes nothing; a setting of the wrong type or out of range keeps its
    // current value, the others still apply. The message names every problem (or is none).
    static std::optional<std::string> LoadFile(const std::string& path, LocalAdsSettings& inOut);
    // The same for the file's text; `source` names it in the message.
    static std::optional<std::string> LoadText(std::string_view text, const std::string& source,
                                               LocalAdsSettings& inOut);

    // Brings every value into its range (rates to 0..1, times to 0..3600 s, payouts to >= 0, an
    // unusable currency or device id back to its default) and says what it changed.
    std::vector<std::string> Clamp();

    // A stable identifier of this machine for the network: a hash of the system's machine id
    // salted with the network's name (the machine id itself never leaves the function), or of a
    // fixed text when the system has none.
    static std::string ThisMachineDeviceId();
    static bool IsDeviceIdText(const std::string& text);
};

}  // namespace sdk::ads
