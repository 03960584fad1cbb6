#pragma once

#include <memory>
#include <string>

#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/LocalFullScreenAd.h"

namespace sdk::ads {

// A loaded interstitial of the local network; Show puts its InterstitialPage on the overlay.
class LocalInterstitialAd : public LocalFullScreenAd<InterstitialAd> {
public:
    LocalInterstitialAd(std::shared_ptr<LocalAdsContext> context, std::string adUnitId, AdCreative creative,
                        bool testAd);

    void Show() override;
};

}  // namespace sdk::ads
