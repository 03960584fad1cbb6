#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/services/IdGroup.h"

namespace sdk::ads {
class AdsNetwork;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdValue;
}  // namespace sdk::ads
namespace sdk::analytics {
class Analytics;
}
namespace sdk::attribution {
class AttributionTracker;
}

// The one way the game shows advertising: the bottom banner (now and then replaced by a
// collapsible one), interstitials between moments of play, rewarded videos on request. It owns the
// cadence (nothing before the player has finished a few pictures), the choice of ad unit (by retry
// step and by day of the year), the stepped retries after failures, the ads-viewed milestones and
// the revenue reports. Lives for the whole run.
//
// The network answers on its own threads; every handler that changes state here is queued onto
// the main thread for the next frame.
class AdmobManager : public engine::Behaviour {
public:
    // The milestones of "AdCount" that are reported as "view_<n>_ads".
    static constexpr int kAdViewMilestones[] = {5, 8, 10, 12, 15, 18, 29, 25, 30};

    static inline engine::Ref<AdmobManager> Instance;

    // Set by the scene: the fallback identifier sets, and the active ones (may be empty).
    BannerAdsId bannerIdDefault;
    InterAdsId interstitialIdDefault;
    RewardAdsId rewardIdDefault;
    BannerAdsId bannerId;
    InterAdsId interstitialId;
    RewardAdsId rewardId;

    std::int32_t bannerStep = 0, interStep = 0, rewardStep = 0;
    std::int32_t delayUnitBannerSeconds = 0, delaySetBannerSeconds = 20;
    std::int32_t delayUnitInterSeconds = 0, delaySetInterSeconds = 20;
    std::int32_t delayUnitRewardSeconds = 0, delaySetRewardSeconds = 30;
    bool adsInited = false;
    // Game time (engine::Time::time) of the last collapsible banner request.
    float lastTimeCollapsible = -1000.f;

    std::shared_ptr<sdk::ads::BannerView> bannerView;
    std::shared_ptr<sdk::ads::InterstitialAd> interstitial;
    std::shared_ptr<sdk::ads::RewardedAd> rewardedAd;
    std::function<void()> onInterFinish;
    std::function<void(bool)> rewardCallback;

    // Set at start-up: the services it talks to, and the deployment's test device.
    std::shared_ptr<sdk::ads::AdsNetwork> network;
    std::shared_ptr<sdk::analytics::Analytics> analytics;
    std::shared_ptr<sdk::attribution::AttributionTracker> attribution;
    std::string testDeviceId;
    // Seconds before the start-up timer initialises the ads when remote configuration has not.
    float startupDelay = 5.f;
    // Day of the year, 1–366 (tests fix it).
    std::function<int()> dayOfYear;

    // Everything that follows the advertisement goes into `action`: it runs exactly once, 0.5 s
    // after a shown interstitial closes, at once when it fails to show, or at the next frame when
    // none may or can be shown.
    void ShowInter(std::function<void()> action);
    // `callback(true)` 0.5 s after the reward was earned; never called otherwise.
    void ShowReward(std::function<void(bool)> callback);
    void ShowAdaptiveBanner();
    void HideBanner();
    static int PlayedCount();
    static void SetPlayedCount(int value);
    void UpdateIDAds(const BannerAdsId& b, const InterAdsId& i, const RewardAdsId& r);

    // The ad unit the next load of each kind asks for (switches the active set to the fallback
    // when it has no usable group).
    std::string ChooseBannerId();
    std::string ChooseInterId();
    std::string ChooseRewardId();

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Kind { Banner, Inter, Reward };

    void InitAds();
    void LoadInterstitial();
    void LoadRewarded();
    void SubscribeInterstitial(sdk::ads::InterstitialAd& ad);
    void SubscribeRewarded(sdk::ads::RewardedAd& ad);
    void DoShowInter(std::function<void()> action);
    void DoShowReward(std::function<void(bool)> callback);
    void CreateBanner(const std::string& adUnitId, bool collapsible, bool subscribe);
    void CollapsibleRefresh();
    void ScheduleCollapsibleRefresh(float seconds);
    void Retry(Kind kind);
    void CountAdView();
    void ReportRevenue(const sdk::ads::AdValue& value, const char* adUnit);
    // Safe on any thread: the rewarded video's paid event reports from the network's thread.
    static void ReportRevenueTo(sdk::analytics::Analytics* analytics,
                                sdk::attribution::AttributionTracker* tracker, const std::string& networkName,
                                const sdk::ads::AdValue& value, const char* adUnit);
    // Queues `fn` for the main thread's next frame, dropped if the manager is gone by then. The
    // network's threads call it with a Ref taken on the main thread.
    static void PostTo(engine::Ref<AdmobManager> self, std::function<void(AdmobManager&)> fn);
    // Empties the slot and hands back what it held, so a continuation can only run once.
    static std::function<void()> TakeOnce(std::function<void()>& slot);

    engine::Routine InitAfterStartupDelay();
    engine::Routine ReloadAfter(Kind kind, float seconds);
    engine::Routine RunAfterRealtime(std::function<void()> fn, float seconds);
    engine::Routine RewardAfterRealtime(std::function<void(bool)> callback, float seconds);

    // Each interstitial carries its own continuation slot, filled when it is shown, so a later
    // request cannot take it over and a continuation never runs twice.
    std::weak_ptr<std::function<void()>> interFinish_;
    // Only the outcome of the latest load of a kind is kept.
    std::uint64_t interGeneration_ = 0, rewardGeneration_ = 0;
    // A banner asked for before the network was ready.
    bool bannerWanted_ = false;
};
