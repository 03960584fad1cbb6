#pragma once

#include <functional>

#include "sdk/ads/FullScreenAd.h"

namespace sdk::ads {

// A video the player chooses to watch; the reward is earned only by watching it to its end.
class RewardedAd : public FullScreenAd {
public:
    // `onUserEarnedReward` runs on a thread of the network when the video has played through.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

}  // namespace sdk::ads
