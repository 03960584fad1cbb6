#pragma once

#include "sdk/ads/AdTypes.h"
#include "sdk/common/ServiceEvent.h"

namespace sdk::ads {

// A banner: a strip at the bottom (or top) of the screen. Call it on the main thread; its events
// arrive on a thread of the network.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes it off the screen for good; no event follows.
    virtual void Destroy() = 0;
    // The height it takes on screen now (0 while hidden, not loaded or destroyed).
    virtual float GetHeightInPixels() const = 0;
    virtual bool IsCollapsible() const = 0;

    ServiceEvent<> OnBannerAdLoaded;
    ServiceEvent<const AdError&> OnBannerAdLoadFailed;
    // The player tapped it and the advertiser's page covers the game, then closed that page.
    ServiceEvent<> OnAdFullScreenContentOpened;
    ServiceEvent<> OnAdFullScreenContentClosed;
    ServiceEvent<const AdValue&> OnAdPaid;
};

}  // namespace sdk::ads
