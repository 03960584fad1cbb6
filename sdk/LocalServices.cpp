/*
 * Builds the local version of every outside service in two steps: ForUserFolder turns the player's
 * folder into settings, and CreateLocalServices makes one object from each part of them.
 */
#include "sdk/LocalServices.h"

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "sdk/ads/LocalAdsNetwork.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/attribution/LocalAttributionTracker.h"

namespace sdk {

LocalServiceSettings LocalServiceSettings::ForUserFolder(const std::string& userFolder) {
    using engine::FileSystem;
    // The remoteConfig part is not touched here and keeps its defaults.
    LocalServiceSettings s;
    // LoadFile fills s.ads and returns a message only when there was a problem, so setup goes on
    // with whatever s.ads then holds.
    if (auto problem =
            ads::LocalAdsSettings::LoadFile(FileSystem::Combine(userFolder, "ads_network.json"), s.ads))
        engine::Log::Warning("ads_network.json: " + *problem);
    s.consent.storagePath = FileSystem::Combine(userFolder, "consent.json");
    s.messaging.userFolder = userFolder;
    s.content.cacheFolder = FileSystem::Combine(userFolder, "cache/content");
    s.analyticsPath = FileSystem::Combine(userFolder, "analytics.jsonl");
    s.attributionPath = FileSystem::Combine(userFolder, "attribution.jsonl");
    return s;
}

Services CreateLocalServices(const LocalServiceSettings& settings) {
    Services s;
    // A shared_ptr keeps the deleter of the concrete class it was made with, so code holding
    // Services can release them knowing only the forward-declared interfaces.
    s.ads = std::make_shared<ads::LocalAdsNetwork>(settings.ads);
    s.consent = std::make_shared<consent::LocalConsentService>(settings.consent);
    s.remoteConfig = std::make_shared<remoteconfig::LocalRemoteConfig>(settings.remoteConfig);
    s.analytics = std::make_shared<analytics::LocalAnalytics>(settings.analyticsPath);
    s.attribution = std::make_shared<attribution::LocalAttributionTracker>(settings.attributionPath);
    s.messaging = std::make_shared<messaging::LocalMessaging>(settings.messaging);
    s.content = std::make_shared<content::LocalContentLoader>(settings.content);
    return s;
}

}  // namespace sdk
