#pragma once

#include "sdk/ads/AdTypes.h"
#include "sdk/common/ServiceEvent.h"

namespace sdk::ads {

// What an interstitial and a rewarded video share: one loaded ad, shown at most once. Call it on
// the main thread; its events arrive on a thread of the network, also after the ad has been
// destroyed by its owner while it was on screen.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // Loaded, not shown yet, not destroyed.
    virtual bool CanShowAd() const = 0;
    // Releases it; an ad on screen stays until the player closes it.
    virtual void Destroy() = 0;
    virtual const std::string& adUnitId() const = 0;

    ServiceEvent<> OnAdFullScreenContentOpened;
    ServiceEvent<> OnAdFullScreenContentClosed;
    ServiceEvent<const AdError&> OnAdFullScreenContentFailed;
    ServiceEvent<const AdValue&> OnAdPaid;
};

}  // namespace sdk::ads
