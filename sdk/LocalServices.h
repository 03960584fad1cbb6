#pragma once

#include <string>

#include "sdk/Services.h"
#include "sdk/ads/LocalAdsSettings.h"
#include "sdk/consent/LocalConsentService.h"
#include "sdk/content/LocalContentLoader.h"
#include "sdk/messaging/LocalMessaging.h"
#include "sdk/remoteconfig/LocalRemoteConfig.h"

namespace sdk {

// How every local service of one run is set up.
struct LocalServiceSettings {
    ads::LocalAdsSettings ads;
    consent::LocalConsentSettings consent;
    remoteconfig::LocalRemoteConfigSettings remoteConfig;
    messaging::LocalMessagingSettings messaging;
    content::LocalContentLoaderSettings content;
    std::string analyticsPath;
    std::string attributionPath;

    // Where each service keeps its files in the player's folder, and the ads network's settings
    // file read over the defaults ("ads_network.json"; a problem with it is logged, not fatal).
    static LocalServiceSettings ForUserFolder(const std::string& userFolder);
};

// Every service, made from the settings. Destroy them on the main thread.
Services CreateLocalServices(const LocalServiceSettings& settings);

}  // namespace sdk
