/*
 * Holds the installed services in one static object and builds from them the three components that
 * use them. Install must come before Start, because Start copies the service pointers into the
 * components and a later Install does not reach those. Each object is created inactive, filled in,
 * and activated only when all three are complete.
 */
#include "game/services/OnlineServices.h"

#include "engine/core/GameObject.h"
#include "game/services/AdmobManager.h"
#include "game/services/Deployment.h"
#include "game/services/GDPRPopup.h"
#include "game/services/GameRemote.h"
#include "sdk/ads/AdsNetwork.h"

namespace {
// A function-local static is built on first use, so Install works whatever the order in which
// other statics are initialised.
sdk::Services& Installed() {
    static sdk::Services services;
    return services;
}
}  // namespace

void OnlineServices::Install(sdk::Services services) {
    Installed() = std::move(services);
}

void OnlineServices::Uninstall() {
    Installed() = {};
}

// The reference stays valid across Install and Uninstall, but what it shows changes with them.
const sdk::Services& OnlineServices::services() {
    return Installed();
}

void OnlineServices::Start() {
    const sdk::Services& s = Installed();
    // Analytics, attribution or messaging alone do not bring the components up; one of ads, remote
    // configuration or consent is required.
    if (AdmobManager::Instance || (!s.ads && !s.remoteConfig && !s.consent)) return;
    const Deployment deployment = Deployment::LoadPackaged();

    // Fields are in place before the objects wake up: their creation steps read them.
    engine::GameObject* adsObject = engine::GameObject::Create("AdmobManager");
    adsObject->SetActive(false);
    auto* ads = adsObject->AddComponent<AdmobManager>();
    ads->network = s.ads;
    ads->analytics = s.analytics;
    ads->attribution = s.attribution;
    ads->testDeviceId = deployment.testDeviceId;
    ads->bannerIdDefault = deployment.bannerAds;
    ads->interstitialIdDefault = deployment.interAds;
    ads->rewardIdDefault = deployment.rewardedAds;

    engine::GameObject* remoteObject = engine::GameObject::Create("GameRemote");
    remoteObject->SetActive(false);
    auto* remote = remoteObject->AddComponent<GameRemote>();
    remote->remoteKey = deployment.remoteKey;
    remote->admobManager = ads;
    // The ads manager and GameRemote start from the same packaged sets, so a hand-over after a
    // failed fetch passes on what the manager was already given.
    remote->bannerAdsIdDF = deployment.bannerAds;
    remote->interAdsIdDF = deployment.interAds;
    remote->rewardAdsIdDF = deployment.rewardedAds;
    remote->collapsibleConfigDF.collapId = deployment.collapId;
    remote->remoteConfig = s.remoteConfig;
    remote->analytics = s.analytics;
    remote->messaging = s.messaging;

    engine::GameObject* consentObject = engine::GameObject::Create("GDPRPopup");
    engine::DontDestroyOnLoad(consentObject);
    consentObject->SetActive(false);
    auto* consent = consentObject->AddComponent<GDPRPopup>();
    consent->askOnStart = true;
    consent->service = s.consent;

    adsObject->SetActive(true);
    // Activation starts the remote check, which is why every field above, the ads manager
    // included, is set by now.
    remoteObject->SetActive(true);
    consentObject->SetActive(true);
}
