#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

namespace sdk::ads {

// The ads SDK as the game calls it. Calls are made on the main thread; completions and ad events
// arrive on threads of the network, never on the main thread.
class AdsNetwork {
public:
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    virtual ~AdsNetwork() = default;

    // The network's name, as the attribution tracker knows it.
    virtual std::string name() const = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Loads before initialisation fail with kInternalError.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual bool IsInitialized() const = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // Exactly one of the ad and the error is set.
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoaded onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              RewardedLoaded onLoaded) = 0;

    // Screen pixels a shown banner takes at the bottom of the screen; the game keeps its play
    // area above it. Changes are announced on the main thread.
    virtual float BannerAreaHeight() const = 0;
    engine::Event<float> bannerAreaChanged;
};

}  // namespace sdk::ads
