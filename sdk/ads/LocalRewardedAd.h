#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/LocalFullScreenAd.h"
#include "sdk/ads/RewardedAd.h"

namespace sdk::ads {

// A loaded rewarded video of the local network; Show puts its RewardedPage on the overlay. The
// reward is one Reward{} ("coins", 1), earned only by watching to the end.
class LocalRewardedAd : public LocalFullScreenAd<RewardedAd> {
public:
    LocalRewardedAd(std::shared_ptr<LocalAdsContext> context, std::string adUnitId, AdCreative creative,
                    bool testAd);

    void Show(std::function<void(const Reward&)> onUserEarnedReward) override;
};

}  // namespace sdk::ads
