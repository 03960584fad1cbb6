/*
 * Loads, shows and retries banners, interstitials and rewarded videos, and reports their views and
 * revenue. Awake starts a timer leading to UpdateIDAds, whose first run fixes the identifier sets
 * and the day index and then initialises the network; its answer starts the first loads. Network
 * events reach the manager's state through PostTo, on the main thread. A failed load goes to
 * Retry, which walks the identifier groups and loads again after a delay. Generation counters for
 * the full-screen ads, and a check of the current view for banners, keep late answers from
 * disturbing newer requests.
 */
#include "game/services/AdmobManager.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/Wait.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/GameRemote.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/attribution/AttributionTracker.h"

using sdk::ads::AdError;
using sdk::ads::AdValue;

namespace {

// tm_yday counts from 0, so 1 January gives 1 and the last day of a leap year 366.
int LocalDayOfYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
}

// The identifier the next load of a kind asks for. An active set with no groups, or whose group
// for this step has no identifiers, gives way to the fallback set.
template <class Set>
std::string ChooseId(Set& active, const Set& fallback, int step) {
    // The active set is taken by reference, so switching to the fallback changes the manager's
    // member and holds for later loads too.
    if (active.empty()) active = fallback;
    if (active.empty()) return {};
    // Worked out anew at each use because the active set may have been replaced in between. The
    // clamp keeps the step inside whichever set is current: step 2 on a fallback with one group
    // reads group 0.
    auto group = [&] { return static_cast<size_t>(std::clamp(step, 0, int(active.idGroups.size()) - 1)); };
    if (active.idGroups[group()].ids.empty()) active = fallback;
    if (active.empty()) return {};
    const std::vector<std::string>& ids = active.idGroups[group()].ids;
    if (ids.empty()) return {};
    // The stored day was reduced by the size of the first rewarded group, which may differ from
    // this group's size, hence the clamp: day 6 in a group of three identifiers picks index 2.
    const int k = std::clamp(engine::PlayerPrefs::GetInt("currentDay", 0), 0, int(ids.size()) - 1);
    return ids[static_cast<size_t>(k)];
}

// Remote configuration once no fetch writes its live values any more (they are written on
// another thread). Until then its built-in defaults hold.
const GameRemote* Settled() {
    // Null stands both for no GameRemote at all and for one still being written, so the helpers
    // below need a single test before they use their defaults.
    const GameRemote* remote = GameRemote::Instance.Get();
    return remote && remote->LiveValuesSettled() ? remote : nullptr;
}
int StartBanner() {
    return Settled() ? Settled()->startBanner : 2;
}
int StartInter() {
    return Settled() ? Settled()->startInter : 3;
}
// Falls back in two stages: the live values once settled, then GameRemote's own defaults, and a
// default-constructed config when there is no GameRemote. Timings does the same.
CollapsibleConfig Collapsible() {
    if (const GameRemote* remote = Settled()) return remote->collapsibleConfig;
    return GameRemote::Instance ? GameRemote::Instance->collapsibleConfigDF : CollapsibleConfig{};
}
DataRemote Timings() {
    if (const GameRemote* remote = Settled()) return remote->dataRemote;
    return GameRemote::Instance ? GameRemote::Instance->dataRemoteDF : DataRemote{};
}

}  // namespace

void AdmobManager::Awake() {
    engine::Application::targetFrameRate = 60;
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // Quiet in normal running; a run started with the debug level asked for its chatter.
    if (engine::Log::MinLevel() > engine::LogLevel::Debug) engine::Log::SetDebugEnabled(false);
    // A function set before waking is kept, which is how a fixed day can be supplied.
    if (!dayOfYear) dayOfYear = LocalDayOfYear;
    StartRoutine(InitAfterStartupDelay());
}

void AdmobManager::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    // Instance is cleared only while it still points here, so a manager that woke later and took
    // it over stays registered.
    if (Instance.Get() == this) Instance.Reset();
}

int AdmobManager::PlayedCount() {
    return engine::PlayerPrefs::GetInt("PlayedCount", 0);
}

void AdmobManager::SetPlayedCount(int value) {
    engine::PlayerPrefs::SetInt("PlayedCount", value);
}

engine::Routine AdmobManager::InitAfterStartupDelay() {
    co_await engine::WaitForSeconds(startupDelay);
    // The active sets are passed back unchanged. If UpdateIDAds has already initialised the ads by
    // now, this call only rereads the delays.
    UpdateIDAds(bannerId, interstitialId, rewardId);
}

// The delays are refreshed at every call, but the identifier sets, the day index and the
// initialisation belong to the first call alone. The arguments may be the manager's own members,
// as they are from the start-up timer.
void AdmobManager::UpdateIDAds(const BannerAdsId& b, const InterAdsId& i, const RewardAdsId& r) {
    if (GameRemote::Instance) {
        const DataRemote d = Timings();
        // A negative value means not configured and leaves the present delay alone; zero is a
        // valid delay.
        if (d.delayUnitInter >= 0) delayUnitInterSeconds = d.delayUnitInter;
        if (d.delaySetInter >= 0) delaySetInterSeconds = d.delaySetInter;
        if (d.delayUnitReward >= 0) delayUnitRewardSeconds = d.delayUnitReward;
        if (d.delaySetReward >= 0) delaySetRewardSeconds = d.delaySetReward;
    }
    if (adsInited) return;
    bannerId = b.empty() ? bannerIdDefault : b;
    interstitialId = i.empty() ? interstitialIdDefault : i;
    rewardId = r.empty() ? rewardIdDefault : r;

    const size_t idsInFirst = rewardId.empty() ? 0 : rewardId.idGroups.front().ids.size();
    // Rotates through the first rewarded group by day, with a guard against dividing by zero: day
    // 45 with seven identifiers gives 3. Interstitials and banners share this index.
    int day = idsInFirst == 0 ? 0 : dayOfYear() % static_cast<int>(idsInFirst);
    // Saved before InitAds because ChooseId reads it from the preferences when the loads pick
    // their identifiers. A negative day from a supplied function becomes 0.
    engine::PlayerPrefs::SetInt("currentDay", std::max(day, 0));
    adsInited = true;
    InitAds();
}

void AdmobManager::InitAds() {
    if (!network) {
        engine::Log::Warning("ads: no ads network; advertising stays off");
        return;
    }
    sdk::ads::RequestConfiguration configuration;
    if (!testDeviceId.empty()) configuration.testDeviceIds.push_back(testDeviceId);
    network->SetRequestConfiguration(configuration);
    engine::Ref<AdmobManager> self = this;
    network->Initialize([self](const sdk::ads::InitializationStatus&) {
        PostTo(self, [](AdmobManager& m) {
            m.LoadInterstitial();
            m.LoadRewarded();
            // Makes good a ShowAdaptiveBanner call that came before the network was ready.
            if (m.bannerWanted_) m.ShowAdaptiveBanner();
        });
    });
}

void AdmobManager::PostTo(engine::Ref<AdmobManager> self, std::function<void(AdmobManager&)> fn) {
    engine::MainThread::Post([self = std::move(self), fn = std::move(fn)] {
        // When the manager is gone, the task is dropped with everything it carries, including a
        // continuation given to ShowInter.
        if (AdmobManager* m = self.Get()) fn(*m);
    });
}

std::string AdmobManager::ChooseBannerId() {
    return ChooseId(bannerId, bannerIdDefault, bannerStep);
}
std::string AdmobManager::ChooseInterId() {
    return ChooseId(interstitialId, interstitialIdDefault, interStep);
}
std::string AdmobManager::ChooseRewardId() {
    return ChooseId(rewardId, rewardIdDefault, rewardStep);
}

// ---------------------------------------------------------------------------------------------
// Retries

void AdmobManager::Retry(Kind kind) {
    // Starts with the banner's values, which the branches below replace for the other two kinds.
    std::int32_t* step = &bannerStep;
    size_t groups = bannerId.idGroups.size();
    std::int32_t unit = delayUnitBannerSeconds, set = delaySetBannerSeconds;
    if (kind == Kind::Inter) {
        step = &interStep;
        groups = interstitialId.idGroups.size();
        unit = delayUnitInterSeconds;
        set = delaySetInterSeconds;
    } else if (kind == Kind::Reward) {
        step = &rewardStep;
        groups = rewardId.idGroups.size();
        unit = delayUnitRewardSeconds;
        set = delaySetRewardSeconds;
    }
    float delay;
    // The cast to int matters for an empty set: 0 - 1 gives -1 and takes the else branch, where
    // unsigned arithmetic would wrap to a huge count. With three groups, failures move the step 0,
    // 1, 2 after the unit delay each time, and the next failure returns it to 0 after the longer
    // set delay.
    if (*step < static_cast<int>(groups) - 1) {
        ++*step;
        delay = static_cast<float>(unit);
    } else {
        *step = 0;
        delay = static_cast<float>(set);
    }
    StartRoutine(ReloadAfter(kind, delay));
}

engine::Routine AdmobManager::ReloadAfter(Kind kind, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    switch (kind) {
        case Kind::Banner:
            // Goes through the full banner request, so the picture count is checked again and the
            // collapsible choice is made afresh.
            ShowAdaptiveBanner();
            break;
        case Kind::Inter:
            LoadInterstitial();
            break;
        case Kind::Reward:
            LoadRewarded();
            break;
    }
}

engine::Routine AdmobManager::RunAfterRealtime(std::function<void()> fn, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (fn) fn();
}

engine::Routine AdmobManager::RewardAfterRealtime(std::function<void(bool)> callback, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (callback) callback(true);
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void AdmobManager::LoadInterstitial() {
    // The held ad is released before the readiness check, so after a return below there is none
    // and DoShowInter takes its no-ad path.
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    // Before initialisation a load can only fail; initialising loads one.
    if (!network || !network->IsInitialized()) return;
    // Every load takes a new number, and only the answer carrying the latest one is used. If loads
    // 4 and 5 overlap, the answer to 4 is discarded even when it is a failure, so it does not
    // start a second chain of retries.
    const std::uint64_t generation = ++interGeneration_;
    engine::Ref<AdmobManager> self = this;
    network->LoadInterstitial(
        ChooseInterId(), {},
        [self, generation](std::shared_ptr<sdk::ads::InterstitialAd> ad, std::optional<AdError> error) {
            PostTo(self, [generation, ad, error](AdmobManager& m) {
                // A newer load has been asked for since: this one's outcome is not wanted.
                if (generation != m.interGeneration_) {
                    if (ad) ad->Destroy();
                    return;
                }
                if (!ad || error) {
                    engine::Log::Info("ads: interstitial failed to load: " +
                                      (error ? error->message : "no ad"));
                    m.Retry(Kind::Inter);
                    return;
                }
                // Success puts the step back to the first group, so the next load starts there
                // again.
                m.interStep = 0;
                m.interstitial = ad;
                m.SubscribeInterstitial(*ad);
            });
        });
}

void AdmobManager::SubscribeInterstitial(sdk::ads::InterstitialAd& ad) {
    // The continuation of the request that shows this ad; moved in when it is shown.
    auto finish = std::make_shared<std::function<void()>>();
    // Only the ad's handlers own the slot; the manager's weak pointer does not keep it alive once
    // they are gone.
    interFinish_ = finish;
    engine::Ref<AdmobManager> self = this;
    ad.OnAdFullScreenContentOpened += [self] {
        PostTo(self, [](AdmobManager& m) {
            m.interStep = 0;
            m.CountAdView();
        });
    };
    ad.OnAdFullScreenContentClosed += [self, finish] {
        PostTo(self, [finish](AdmobManager& m) {
            m.interStep = 0;
            // The continuation leaves the slot before the wait begins, so a second closing event
            // during the half second finds it empty.
            m.StartRoutine(m.RunAfterRealtime(TakeOnce(*finish), 0.5f));
        });
    };
    ad.OnAdFullScreenContentFailed += [self, finish](const AdError&) {
        PostTo(self, [finish](AdmobManager& m) {
            m.interStep = 0;
            // Taken out before it is called, so a later closed event cannot run it again. The wait
            // used after closing is skipped, as no ad was seen.
            if (auto fn = TakeOnce(*finish)) fn();
            m.LoadInterstitial();
        });
    };
    ad.OnAdPaid += [self](const AdValue& value) {
        // The value is copied into the task because the reference may not outlast the event.
        PostTo(self, [value](AdmobManager& m) { m.ReportRevenue(value, "interstitial"); });
    };
}

std::function<void()> AdmobManager::TakeOnce(std::function<void()>& slot) {
    std::function<void()> fn = std::move(slot);
    // A moved-from std::function is valid but its content is unspecified, so it is cleared
    // explicitly.
    slot = nullptr;
    return fn;
}

void AdmobManager::ShowInter(std::function<void()> action) {
    // Each request keeps its own continuation: two requests in one frame both get theirs.
    onInterFinish = action;
    // Deferred even when no ad is loaded, so the caller always returns before its continuation
    // runs.
    PostTo(this, [action = std::move(action)](AdmobManager& m) { m.DoShowInter(action); });
}

void AdmobManager::DoShowInter(std::function<void()> action) {
    // This field only mirrors the latest waiting request; the continuation that runs is the
    // argument.
    onInterFinish = nullptr;
    // The picture count is tested at each request. With the default of 3, two completed pictures
    // give no interstitial and three allow one.
    const bool ready = interstitial && interstitial->CanShowAd() && PlayedCount() >= StartInter();
    if (ready) {
        // The slot must be filled before Show, since the closed and failed handlers take the
        // continuation from it.
        if (auto finish = interFinish_.lock()) *finish = std::move(action);
        interstitial->Show();
        CountAdView();
        interStep = 0;
        LoadInterstitial();
    } else {
        engine::Log::Info(!interstitial              ? "ads: no interstitial to show yet"
                          : !interstitial->CanShowAd() ? "ads: the interstitial cannot be shown now"
                                                       : "ads: too few pictures completed for an interstitial");
        if (action) action();
        LoadInterstitial();
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void AdmobManager::LoadRewarded() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    if (!network || !network->IsInitialized()) return;
    // Counted apart from the interstitials, so a load of one kind does not invalidate an answer
    // for the other.
    const std::uint64_t generation = ++rewardGeneration_;
    engine::Ref<AdmobManager> self = this;
    network->LoadRewarded(
        ChooseRewardId(), {},
        [self, generation](std::shared_ptr<sdk::ads::RewardedAd> ad, std::optional<AdError> error) {
            PostTo(self, [generation, ad, error](AdmobManager& m) {
                if (generation != m.rewardGeneration_) {
                    if (ad) ad->Destroy();
                    return;
                }
                if (!ad || error) {
                    engine::Log::Info("ads: rewarded video failed to load: " +
                                      (error ? error->message : "no ad"));
                    m.Retry(Kind::Reward);
                    return;
                }
                m.rewardStep = 0;
                m.rewardedAd = ad;
                m.SubscribeRewarded(*ad);
            });
        });
}

void AdmobManager::SubscribeRewarded(sdk::ads::RewardedAd& ad) {
    engine::Ref<AdmobManager> self = this;
    ad.OnAdFullScreenContentOpened += [self] { PostTo(self, [](AdmobManager& m) { m.CountAdView(); }); };
    // Unlike an interstitial, which reloads at once from the first group, a rewarded video that
    // fails to show goes through Retry, with its delay and its move to the next group.
    ad.OnAdFullScreenContentFailed +=
        [self](const AdError&) { PostTo(self, [](AdmobManager& m) { m.Retry(Kind::Reward); }); };
    ad.OnAdFullScreenContentClosed += [self] { PostTo(self, [](AdmobManager& m) { m.rewardStep = 0; }); };
    // Reported straight from the network's thread: nothing here touches the manager's state.
    auto analyticsService = analytics;
    // The handler holds shared pointers of its own, and a copy of the network's name, so the
    // services stay alive and it need not read the manager's members from another thread.
    auto tracker = attribution;
    const std::string networkName = network ? network->name() : std::string();
    ad.OnAdPaid += [analyticsService, tracker, networkName](const AdValue& value) {
        ReportRevenueTo(analyticsService.get(), tracker.get(), networkName, value, "reward_video");
    };
}

void AdmobManager::ShowReward(std::function<void(bool)> callback) {
    rewardCallback = callback;
    PostTo(this, [callback = std::move(callback)](AdmobManager& m) { m.DoShowReward(callback); });
}

void AdmobManager::DoShowReward(std::function<void(bool)> callback) {
    if (rewardedAd && rewardedAd->CanShowAd()) {
        CountAdView();
        engine::Ref<AdmobManager> self = this;
        // Runs only when the reward is earned. It hops to the main thread first because
        // StartRoutine works on the manager.
        rewardedAd->Show([self, callback](const sdk::ads::Reward&) {
            PostTo(self,
                   [callback](AdmobManager& m) { m.StartRoutine(m.RewardAfterRealtime(callback, 0.5f)); });
        });
        rewardStep = 0;
        LoadRewarded();
    } else {
        // With nothing to show, the callback is dropped without a call and a new load is
        // scheduled.
        Retry(Kind::Reward);
    }
}

// ---------------------------------------------------------------------------------------------
// Banners

void AdmobManager::ShowAdaptiveBanner() {
    // A request below the required count leaves no trace: bannerWanted_ is not set, so the banner
    // must be asked for again once enough pictures are done.
    if (PlayedCount() < StartBanner()) return;
    if (!network) return;
    // Asked for before the network is ready: shown as soon as it is.
    if (!network->IsInitialized()) {
        bannerWanted_ = true;
        return;
    }
    bannerWanted_ = false;
    const CollapsibleConfig config = Collapsible();
    const float now = engine::Time::time;
    // The comparison is strict: with a refresh time of 30 and the last request at 100, time 130 is
    // too early and 130.5 is not. The starting value of -1000 lets the first banner qualify for
    // ordinary refresh times.
    const bool collapsible = config.enableCollapsible && now - lastTimeCollapsible > config.refreshTime;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    std::string id = ChooseBannerId();
    if (collapsible && !config.collapId.empty()) id = config.collapId;
    CreateBanner(id, collapsible, true);
    // Must follow CreateBanner, which resets lastTimeCollapsible for a collapsible banner. With a
    // refresh time of 30, a new collapsible banner gives 32 seconds, while a plain one shown 10
    // seconds after the last collapsible gives 22. The extra 2 seconds carry the timer past the
    // strict comparison in CollapsibleRefresh.
    ScheduleCollapsibleRefresh(
        std::clamp(config.refreshTime - (now - lastTimeCollapsible) + 2.f, 0.f, config.refreshTime + 2.f));
}

// Callers must have checked that network is set and have destroyed the previous view, as the
// member is simply overwritten here.
void AdmobManager::CreateBanner(const std::string& adUnitId, bool collapsible, bool subscribe) {
    bannerView = network->CreateBannerView(adUnitId, sdk::ads::AdSize::PortraitAnchoredAdaptive(),
                                           sdk::ads::AdPosition::Bottom);
    if (!bannerView) return;
    if (subscribe) {
        // Events of a banner that has since been replaced are not this banner's business.
        std::weak_ptr<sdk::ads::BannerView> which = bannerView;
        // The handlers hold the view weakly; a shared pointer stored in the view's own events
        // would keep it alive for good.
        auto current = [which](const AdmobManager& m) {
            // Without the first test, an expired pointer and an empty bannerView would both be
            // null and compare equal.
            return m.bannerView && which.lock() == m.bannerView;
        };
        engine::Ref<AdmobManager> self = this;
        bannerView->OnBannerAdLoaded += [self, current] {
            PostTo(self, [current](AdmobManager& m) {
                if (current(m)) m.bannerStep = 0;
            });
        };
        bannerView->OnBannerAdLoadFailed += [self, current](const AdError& error) {
            PostTo(self, [current, error](AdmobManager& m) {
                if (!current(m)) return;
                engine::Log::Info("ads: banner failed to load: " + error.message);
                m.Retry(Kind::Banner);
            });
        };
        bannerView->OnAdFullScreenContentOpened += [self, current] {
            PostTo(self, [current](AdmobManager& m) {
                if (current(m)) m.bannerStep = 0;
            });
        };
        // Not limited to the current banner: revenue from one that has since been replaced still
        // counts.
        bannerView->OnAdPaid += [self](const AdValue& value) {
            PostTo(self, [value](AdmobManager& m) { m.ReportRevenue(value, "banner"); });
        };
    }
    sdk::ads::AdRequest request;
    if (collapsible) {
        request.extras["collapsible"] = "bottom";
        // The interval runs from the request, whether or not the ad then loads.
        lastTimeCollapsible = engine::Time::time;
    }
    // Comes after the handlers are attached, so that no answer can arrive before they listen.
    bannerView->LoadAd(request);
}

void AdmobManager::ScheduleCollapsibleRefresh(float seconds) {
    // Keeps at most one refresh pending, however often banners are shown.
    CancelInvoke("CollapsibleRefresh");
    Invoke("CollapsibleRefresh", seconds, [this] { CollapsibleRefresh(); });
}

void AdmobManager::CollapsibleRefresh() {
    const CollapsibleConfig config = Collapsible();
    // Returning here schedules nothing, so the cycle stops until ShowAdaptiveBanner starts it
    // again. The configuration is read at each turn, so remote values that settle later take
    // effect.
    if (!network || !config.enableCollapsible ||
        engine::Time::time - lastTimeCollapsible <= config.refreshTime)
        return;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    CreateBanner(config.collapId.empty() ? ChooseBannerId() : config.collapId, true, false);
    ScheduleCollapsibleRefresh(config.refreshTime + 2.f);
}

void AdmobManager::HideBanner() {
    // Otherwise the initialisation callback would still show a banner asked for earlier.
    bannerWanted_ = false;
    if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------------------------------------
// Milestones and revenue

void AdmobManager::CountAdView() {
    // The total lives in the preferences, so the milestones span runs of the game; it grows even
    // without an analytics service.
    const int count = engine::PlayerPrefs::GetInt("AdCount", 0) + 1;
    engine::PlayerPrefs::SetInt("AdCount", count);
    // Only an exact match is reported: the fifth view logs "view_5_ads" and the sixth nothing.
    if (analytics && std::find(std::begin(kAdViewMilestones), std::end(kAdViewMilestones), count) !=
                         std::end(kAdViewMilestones))
        analytics->LogEvent("view_" + std::to_string(count) + "_ads");
}

void AdmobManager::ReportRevenue(const AdValue& value, const char* adUnit) {
    ReportRevenueTo(analytics.get(), attribution.get(), network ? network->name() : std::string(), value,
                    adUnit);
}

void AdmobManager::ReportRevenueTo(sdk::analytics::Analytics* analytics,
                                   sdk::attribution::AttributionTracker* tracker,
                                   const std::string& networkName, const AdValue& value, const char* adUnit) {
    // The network reports millionths of a currency unit, so 2500 becomes 0.0025.
    const double amount = static_cast<double>(value.valueMicros) / 1'000'000.0;
    // Either service may be null, and each is skipped on its own.
    if (analytics) {
        const std::vector<sdk::analytics::Parameter> parameters{
            {"valuemicros", value.valueMicros}, {"value", amount}, {"currency", value.currencyCode}};
        // The same impression is logged under five event names with identical parameters.
        for (const char* name :
             {"Ad_Impression_Revenue", "Ad_Rev_3D", "Ad_Rev_7D", "Ad_Rev_14D", "Ad_Rev_AllTime"})
            analytics->LogEvent(name, parameters);
    }
    if (tracker) {
        sdk::attribution::AdRevenue revenue;
        revenue.monetizationNetwork = networkName;
        revenue.mediationNetwork = networkName;
        revenue.revenue = amount;
        revenue.currency = "USD";
        revenue.parameters["ad_unit"] = adUnit;
        tracker->LogAdRevenue(revenue);
    }
}
