#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "sdk/ads/AdArt.h"
#include "sdk/ads/LocalAdUnit.h"
#include "sdk/ads/LocalAdsContext.h"

namespace sdk::ads {

// What the local interstitial and rewarded ads share: one loaded house ad, shown at most once,
// whose events are raised on the network's thread. Each raised event holds the ad, so an ad the
// game has let go of (or destroyed) while it was on screen still reports its close.
template <class Interface>
class LocalFullScreenAd : public Interface,
                          public std::enable_shared_from_this<LocalFullScreenAd<Interface>> {
public:
    bool CanShowAd() const override { return state_.load() == State::Ready && !destroyed_.load(); }
    // An ad on screen stays until the player closes it, and still reports it.
    void Destroy() override { destroyed_ = true; }
    const std::string& adUnitId() const override { return adUnitId_; }

    const AdCreative& creative() const { return creative_; }
    bool testAd() const { return testAd_; }

protected:
    LocalFullScreenAd(std::shared_ptr<LocalAdsContext> context, AdKind kind, std::string adUnitId,
                      AdCreative creative, bool testAd)
        : context_(std::move(context)),
          kind_(kind),
          adUnitId_(std::move(adUnitId)),
          creative_(std::move(creative)),
          testAd_(testAd) {}

    // On the main thread, before the page goes up: whether it may. When not, the failure is
    // raised (kNotReady for an ad shown or destroyed, kShowFailed otherwise) and nothing is drawn.
    bool BeginShow() {
        std::optional<AdError> error;
        if (destroyed_)
            error = AdError{kNotReady, "The ad was destroyed: load a new one to show."};
        else if (state_ != State::Ready)
            error = AdError{kNotReady, "The ad has already been used: an ad shows once, load a new one."};
        else if (!engine::MainThread::IsMainThread() || !engine::World::CurrentOrNull())
            error = AdError{kShowFailed, "Ads are shown from the main thread of a running game."};
        else if (context_->settings().showFailureRate > 0 &&
                 context_->Draw() < context_->settings().showFailureRate) {
            state_ = State::Used;
            error = AdError{kShowFailed, "The ad could not be shown."};
        }
        if (!error) {
            state_ = State::Used;
            return true;
        }
        engine::Log::Info(engine::Format("Ads: {0} ad from {1} failed to show: {2} (code {3})",
                                         AdKindName(kind_), LocalAdUnit::Printable(adUnitId_), error->message,
                                         error->code));
        Raise([error = *error](Interface& ad) { ad.OnAdFullScreenContentFailed.Invoke(error); });
        return false;
    }

    // Once the page is up: it opened, and the impression paid.
    void RaiseShown() {
        Raise([](Interface& ad) { ad.OnAdFullScreenContentOpened.Invoke(); });
        Raise([value = context_->PaidValue(kind_)](Interface& ad) { ad.OnAdPaid.Invoke(value); });
    }
    void RaiseClosed() {
        Raise([](Interface& ad) { ad.OnAdFullScreenContentClosed.Invoke(); });
    }
    // Runs `fn` on the network's thread with this ad kept alive for it.
    template <class Fn>
    void Raise(Fn fn) {
        context_->Post([self = this->shared_from_this(), fn = std::move(fn)]() mutable { fn(*self); });
    }

    const std::shared_ptr<LocalAdsContext>& context() const { return context_; }

private:
    enum class State { Ready, Used };

    std::shared_ptr<LocalAdsContext> context_;
    const AdKind kind_;
    const std::string adUnitId_;
    const AdCreative creative_;
    const bool testAd_;
    std::atomic<State> state_{State::Ready};
    std::atomic<bool> destroyed_{false};
};

}  // namespace sdk::ads
