#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/services/CollapsibleConfig.h"
#include "game/services/DataRemote.h"
#include "game/services/IdGroup.h"

class AdmobManager;

namespace sdk::remoteconfig {
class RemoteConfig;
struct FetchTask;
enum class DependencyStatus;
}  // namespace sdk::remoteconfig
namespace sdk::analytics {
class Analytics;
}
namespace sdk::messaging {
class Messaging;
struct Message;
}  // namespace sdk::messaging

// The game's side of remote configuration, analytics and push messaging. On creation it checks
// the remote configuration service, fetches the advertising settings once (identifier sets, retry
// delays, the collapsible banner, the two cadence thresholds) and, when the fetch has ended, hands
// the identifier sets to the ads manager. Lives for the whole run.
//
// Everything the scene sets (the fields so marked and the services) must be in place before the
// object becomes active: create it inactive, add the component, set the fields, activate it.
class GameRemote : public engine::Behaviour {
public:
    static inline engine::Ref<GameRemote> Instance;

    // Set by the scene.
    std::string remoteKey;
    engine::Ref<AdmobManager> admobManager;
    DataRemote dataRemoteDF;
    CollapsibleConfig collapsibleConfigDF;
    BannerAdsId bannerAdsIdDF;
    InterAdsId interAdsIdDF;
    RewardAdsId rewardAdsIdDF;

    // The live values: the defaults at first, then what the fetch brought. Read by the ads manager.
    DataRemote dataRemote;
    CollapsibleConfig collapsibleConfig;
    BannerAdsId bannerAdsId;
    InterAdsId interAdsId;
    RewardAdsId rewardAdsId;
    std::int32_t startBanner = 2;
    std::int32_t startInter = 3;

    // The fetch has ended, with or without values. The fetch completes on a thread of the service
    // and writes the live values there; it stores this flag (release) only after its last write,
    // and the main thread loads it (acquire) before it reads any of them. That pairing is what
    // makes those plain writes visible, whole, to the main thread without a lock: read the live
    // values on the main thread only once this (or LiveValuesSettled) is set.
    std::atomic<bool> gotRemoteData{false};

    // Set at start-up: the services it talks to (any may be missing).
    std::shared_ptr<sdk::remoteconfig::RemoteConfig> remoteConfig;
    std::shared_ptr<sdk::analytics::Analytics> analytics;
    std::shared_ptr<sdk::messaging::Messaging> messaging;

    // Logs the analytics event `eventName`, without parameters.
    void LogEvent(const std::string& eventName);
    // Whether the live values are settled: no service thread writes them any more (the fetch has
    // ended, however it ended, or will never run). Until then only the main thread's own copy of
    // the defaults is safe to read; afterwards the live values are, including those read before
    // a value that did not parse. Main thread.
    bool LiveValuesSettled() const { return settled_.load(std::memory_order_acquire); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The services call back on their own threads, possibly after this component is gone: they
    // reach it through this link, which OnDestroy cuts (waiting for a handler that is running).
    struct Link {
        std::mutex mutex;
        GameRemote* owner = nullptr;
    };
    using Defaults = std::map<std::string, std::string>;

    engine::Routine HandOverWhenReady();
    void OnDependencies(sdk::remoteconfig::DependencyStatus status, const Defaults& defaults,
                        const std::string& key);
    void Fetch(const Defaults& defaults, const std::string& key);
    void OnFetched(const sdk::remoteconfig::FetchTask& task, const std::string& key);
    void ReadValues(const std::string& key);
    void SubscribeMessaging();
    // Runs `fn` on the component if it still lives; any thread.
    template <class F>
    static void WithOwner(const std::shared_ptr<Link>& link, F&& fn);

    std::shared_ptr<Link> link_ = std::make_shared<Link>();
    bool handedOver_ = false;  // main thread only
    // Stored (release) after the last write a service thread makes to the live values.
    std::atomic<bool> settled_{false};
};
