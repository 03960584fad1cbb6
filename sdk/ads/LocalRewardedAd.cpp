/*
 * Plays a loaded rewarded ad by opening a RewardedPage and tying its two callbacks, video finished
 * and page closed, back to the ad's own events.
 */
#include "sdk/ads/LocalRewardedAd.h"

#include <utility>

#include "sdk/ads/RewardedPage.h"

namespace sdk::ads {

LocalRewardedAd::LocalRewardedAd(std::shared_ptr<LocalAdsContext> context, std::string adUnitId,
                                 AdCreative creative, bool testAd)
    : LocalFullScreenAd(std::move(context), AdKind::Rewarded, std::move(adUnitId), std::move(creative),
                        testAd) {}

void LocalRewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    if (!BeginShow()) return;
    // The page holds the ad (and the reward callback) until it is closed.
    auto self = std::static_pointer_cast<LocalRewardedAd>(shared_from_this());
    // Good for one call only: the player's callback is moved out into the raised handler.
    // RewardedPage keeps to that by calling it once. An empty callback is skipped when the handler
    // runs.
    auto earned = [self, onReward = std::move(onUserEarnedReward)]() mutable {
        self->Raise([onReward = std::move(onReward)](RewardedAd&) {
            if (onReward) onReward(Reward{});
        });
    };
    RewardedPage::Show(creative(), testAd(), context()->settings().videoSeconds, std::move(earned),
                       [self] { self->RaiseClosed(); });
    RaiseShown();
}

}  // namespace sdk::ads
