/*
 * Connects the game's calls to a shared context and the worker thread that runs delayed work. Ads
 * and posted tasks hold the context, so it can outlive this object, while the network keeps only
 * weak references to its banners. Initialize and the two load methods post to the thread, and
 * interstitial and rewarded ads are built there once a request is filled; banner views are created
 * directly in the call. The context's banner listener leads back to UpdateBannerArea, which sets
 * the space reserved at the bottom.
 */
#include "sdk/ads/LocalAdsNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "sdk/ads/LocalAdsContext.h"
#include "sdk/ads/LocalBannerView.h"
#include "sdk/ads/LocalInterstitialAd.h"
#include "sdk/ads/LocalRewardedAd.h"

namespace sdk::ads {

namespace {

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, so each character goes through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Logs one warning for each change Clamp reports, then settles the device id. The id is stored in
// upper case because SetRequestConfiguration compares it with upper-cased text.
LocalAdsSettings Prepared(LocalAdsSettings settings) {
    for (const std::string& change : settings.Clamp()) engine::Log::Warning("Ads: " + change);
    if (settings.deviceId.empty()) settings.deviceId = LocalAdsSettings::ThisMachineDeviceId();
    settings.deviceId = Upper(settings.deviceId);
    return settings;
}

}  // namespace

LocalAdsNetwork::LocalAdsNetwork(LocalAdsSettings settings)
    : context_(std::make_shared<LocalAdsContext>(Prepared(std::move(settings)))), worker_("ads network") {
    // The context gets a plain pointer to a member of this object, which is why the destructor has
    // to detach it before the members go.
    context_->Attach(&worker_);
    context_->SetBannerAreaListener([this] { UpdateBannerArea(); });
}

LocalAdsNetwork::~LocalAdsNetwork() {
    // Ads the game still holds keep the context; from now on their events go nowhere.
    context_->Detach();
    // The listener captures this, and a banner the game still holds could otherwise call it
    // through the surviving context.
    context_->SetBannerAreaListener(nullptr);
    // The inset is shared by the whole screen, so it is reset only if this network was reserving
    // space.
    if (bannerArea_ > 0) engine::Screen::bottomInset = 0;
}

const LocalAdsSettings& LocalAdsNetwork::settings() const {
    return context_->settings();
}

bool LocalAdsNetwork::IsTestDevice() const {
    return context_->testDevice();
}

bool LocalAdsNetwork::IsInitialized() const {
    return context_->initialized();
}

void LocalAdsNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    // Worked out afresh on each call, so a list without this device turns test mode off again. A
    // malformed id is skipped without affecting the others, and letter case does not matter.
    bool test = false;
    for (const std::string& id : configuration.testDeviceIds) {
        if (!LocalAdsSettings::IsDeviceIdText(id)) {
            engine::Log::Warning(engine::Format(
                "Ads: test device identifier \"{0}\" is not 32 hexadecimal characters; it is ignored.",
                LocalAdUnit::Printable(id)));
            continue;
        }
        test = test || Upper(id) == settings().deviceId;
    }
    context_->SetTestDevice(test);
}

void LocalAdsNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Captures the context rather than this, so the task needs nothing from the network object.
    auto initialize = [context = context_, onComplete = std::move(onComplete)] {
        // A repeated call skips the flag and the log lines but still reports completion. The flag
        // is set before onComplete runs, so the game may start loading ads from inside that
        // callback.
        if (!context->initialized()) {
            context->MarkInitialized();
            const LocalAdsSettings& s = context->settings();
            if (s.applicationId.empty())
                engine::Log::Warning("Ads: local ads network initialised without an application id.");
            else
                engine::Log::Info(engine::Format(
                    "Ads: local ads network initialised for application \"{0}\".", s.applicationId));
            if (context->testDevice())
                engine::Log::Info("Ads: this is a test device; its ads carry a \"Test Ad\" label.");
            else
                engine::Log::Info(engine::Format(
                    "Ads: this device is {0}; add it to the test device identifiers to get test ads on it.",
                    s.deviceId));
        }
        InitializationStatus status;
        status.adapters["local_ads"] = true;
        if (onComplete) onComplete(status);
    };
    context_->Post(std::move(initialize), context_->settings().latencySeconds);
}

std::shared_ptr<BannerView> LocalAdsNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                              AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(context_, adUnitId, size, position);
    // Drops entries whose views the game has released, so the list does not grow with each banner
    // created.
    std::erase_if(banners_, [](const std::weak_ptr<LocalBannerView>& b) { return b.expired(); });
    banners_.push_back(view);
    return view;
}

void LocalAdsNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest& /*request*/,
                                       InterstitialLoaded onLoaded) {
    // The creative is picked and the test flag read when the fill arrives, not when the load is
    // called. A failed load therefore picks no creative, and a configuration change made during
    // the latency still counts.
    context_->Request(
        AdKind::Interstitial, adUnitId,
        [context = context_, adUnitId, onLoaded = std::move(onLoaded)](std::optional<AdError> error) {
            if (!onLoaded) return;
            if (error) return onLoaded(nullptr, std::move(error));
            onLoaded(std::make_shared<LocalInterstitialAd>(context, adUnitId, context->PickCreative(),
                                                           context->testDevice()),
                     std::nullopt);
        });
}

void LocalAdsNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest& /*request*/,
                                   RewardedLoaded onLoaded) {
    // Follows the same steps as LoadInterstitial, so a change to how errors or test devices are
    // handled there usually belongs here too.
    context_->Request(
        AdKind::Rewarded, adUnitId,
        [context = context_, adUnitId, onLoaded = std::move(onLoaded)](std::optional<AdError> error) {
            if (!onLoaded) return;
            if (error) return onLoaded(nullptr, std::move(error));
            onLoaded(std::make_shared<LocalRewardedAd>(context, adUnitId, context->PickCreative(),
                                                       context->testDevice()),
                     std::nullopt);
        });
}

// Takes the tallest bottom banner, not the sum, as they share one edge: heights of 100 and 150
// reserve 150. Top banners are left out, and a hidden one reports 0, so hiding the last one frees
// the space.
void LocalAdsNetwork::UpdateBannerArea() {
    float area = 0;
    std::erase_if(banners_, [](const std::weak_ptr<LocalBannerView>& b) { return b.expired(); });
    for (const auto& weak : banners_)
        if (auto view = weak.lock(); view && view->position() == AdPosition::Bottom)
            area = std::max(area, view->GetHeightInPixels());
    // Stops here when nothing changed, so listeners hear only of real changes. The new value is
    // stored before they are called, so a nested update compares against it.
    if (area == bannerArea_) return;
    bannerArea_ = area;
    // The inset is a whole number of pixels and is rounded up to cover the banner fully: 90.2
    // reserves 91, while listeners receive 90.2.
    engine::Screen::bottomInset = static_cast<int>(std::ceil(area));
    bannerAreaChanged.Invoke(area);
}

}  // namespace sdk::ads
