#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/LocalAdsSettings.h"
#include "sdk/common/WorkerThread.h"

namespace sdk::ads {

class LocalAdsContext;
class LocalBannerView;

// The ads network with no account and no network: it serves its own house ads, with the fill
// rate, latency, show failures and payouts of its settings.
//
// Threads: call it on the main thread. Every completion and ad event (initialised, loaded,
// failed to load, opened, closed, failed to show, paid, reward earned) arrives on its own
// "ads network" thread, as a real ads SDK's do; pages and banners are drawn on the main thread.
// Ads may outlive the network: once it is gone their events are dropped. Destroy it on the main
// thread.
//
// Ad units: "local-ads/banner/<n>", "local-ads/interstitial/<n>", "local-ads/rewarded/<n>" (n: one
// or more digits), and "local-ads/<kind>/nofill", which never fills. Loads fail with
// kInternalError before Initialize has completed, kInvalidRequest for a unit it does not know or
// of another kind, kNetworkError when engine::Application is offline, and kNoFill as the fill
// rate draws.
//
// What it puts on the services' overlay (names fixed, so tests and self-play can find and press
// them through the UI's pointer events):
//   "BannerStrip"                  a loaded banner (tap it to open the advertiser page)
//   "BannerStrip/Collapse"         the collapse button of an expanded collapsible banner
//   "AdvertiserPage"               the page a tapped banner opens
//   "AdvertiserPage/TopBar/Close"  its close button
//   "InterstitialPage"             an interstitial on screen
//   "InterstitialPage/Close"       its close button ("Close in 3" until it works)
//   "RewardedPage"                 a rewarded video on screen
//   "RewardedPage/Close"           its close button (works all along)
//   ".../TestAdLabel"              the "Test Ad" label, on every ad served to a test device
// Shown banners at the bottom keep engine::Screen::bottomInset at BannerAreaHeight(), so the
// scenes' cameras and canvases stay above them.
class LocalAdsNetwork : public AdsNetwork {
public:
    explicit LocalAdsNetwork(LocalAdsSettings settings);
    ~LocalAdsNetwork() override;
    LocalAdsNetwork(const LocalAdsNetwork&) = delete;
    LocalAdsNetwork& operator=(const LocalAdsNetwork&) = delete;

    std::string name() const override { return "local_ads"; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    bool IsInitialized() const override;

    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          InterstitialLoaded onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                      RewardedLoaded onLoaded) override;

    float BannerAreaHeight() const override { return bannerArea_; }

    // The settings in use: clamped, with the device id resolved.
    const LocalAdsSettings& settings() const;
    // Whether the device id is among the request configuration's test devices.
    bool IsTestDevice() const;
    // Whether the caller runs on the network's thread.
    bool IsNetworkThread() const { return worker_.IsCurrent(); }

private:
    void UpdateBannerArea();

    std::shared_ptr<LocalAdsContext> context_;
    // Main thread only.
    std::vector<std::weak_ptr<LocalBannerView>> banners_;
    float bannerArea_ = 0;
    // Last member: it goes first, so no job of it runs on a half-destroyed network.
    WorkerThread worker_;
};

}  // namespace sdk::ads
