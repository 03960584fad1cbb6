#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/services/IdGroup.h"

// What differs from one deployment of the game to another: the ads application, the ad units,
// the test device, the remote key. Packaged as "Data/deployment" so no identifier is written into
// the code.
struct Deployment {
    std::string applicationId;
    std::string testDeviceId;
    BannerAdsId bannerAds;
    InterAdsId interAds;
    RewardAdsId rewardedAds;
    std::string collapId;
    std::string remoteKey = "dataRemote";

    // The packaged settings; with none (or a broken file) every set is empty and an error is
    // logged: the ads then fail to load and the game plays on without them.
    static Deployment LoadPackaged();
    // None when the text is not a JSON object, or nests far deeper than the settings do.
    static std::optional<Deployment> FromJson(std::string_view text);
};
