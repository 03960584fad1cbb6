#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/LocalAdUnit.h"
#include "sdk/ads/LocalAdsSettings.h"

namespace sdk {
class WorkerThread;
}

namespace sdk::ads {

// What the local network's ads share with it: the settings, the network's thread, the random
// draws and the ad server's answers. Ads hold it by shared_ptr, so an ad the game keeps after the
// network is gone still works; once the network has detached its thread, events are dropped.
class LocalAdsContext : public std::enable_shared_from_this<LocalAdsContext> {
public:
    using Answer = std::function<void(std::optional<AdError>)>;

    // `settings` as the network uses them (clamped, the device id resolved).
    explicit LocalAdsContext(LocalAdsSettings settings);

    const LocalAdsSettings& settings() const { return settings_; }

    // The network's thread: attached by the network, detached before it goes.
    void Attach(WorkerThread* worker);
    void Detach();
    // Runs `fn` on the network's thread after `delaySeconds`; dropped once detached.
    void Post(std::function<void()> fn, double delaySeconds = 0);
    bool IsNetworkThread() const;

    void MarkInitialized() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void SetTestDevice(bool on) { testDevice_ = on; }
    bool testDevice() const { return testDevice_; }

    // Uniform in [0, 1), from the seeded source; any thread.
    double Draw();
    // One of the house ads, drawn.
    AdCreative PickCreative();
    AdValue PaidValue(AdKind kind) const;

    // The ad server's answer to a load: checked now (initialisation, the unit and its kind), then
    // after the latency the network's reachability and the fill draw. `answer` runs on the
    // network's thread with none for a fill, or the error (also logged).
    void Request(AdKind kind, const std::string& adUnitId, Answer answer);

    // Main thread: the network listens, so it can recompute the space banners reserve.
    void SetBannerAreaListener(std::function<void()> listener) { bannerAreaListener_ = std::move(listener); }
    void BannerAreaMayHaveChanged() {
        if (bannerAreaListener_) bannerAreaListener_();
    }

private:
    void Fail(AdKind kind, const std::string& adUnitId, AdError error, Answer answer);

    const LocalAdsSettings settings_;
    mutable std::mutex workerMutex_;
    WorkerThread* worker_ = nullptr;
    std::atomic<bool> initialized_{false};
    std::atomic<bool> testDevice_{false};
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    std::function<void()> bannerAreaListener_;
};

}  // namespace sdk::ads
