/*
 * Decides the outcome of ad loads and passes work to a worker thread that it points to but does
 * not own. Request rejects a bad call at once through Fail; a good one is posted with the
 * configured latency, and the online check and the fill draw happen when it runs. Either way the
 * answer goes through Post, so a request pending when the worker is detached may get no answer.
 * One mutex guards the worker pointer and another the random source.
 */
#include "sdk/ads/LocalAdsContext.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/common/WorkerThread.h"

namespace sdk::ads {

LocalAdsContext::LocalAdsContext(LocalAdsSettings settings) : settings_(std::move(settings)) {
    // A seed of 0 asks for a different sequence on each run; another value makes the sequence of
    // draws repeatable.
    random_.seed(settings_.seed != 0 ? settings_.seed : std::random_device{}());
}

void LocalAdsContext::Attach(WorkerThread* worker) {
    std::lock_guard lock(workerMutex_);
    worker_ = worker;
}

// Takes the lock that Post holds while it uses the worker, so once this returns no call is still
// using the old pointer and the worker can be destroyed.
void LocalAdsContext::Detach() {
    std::lock_guard lock(workerMutex_);
    worker_ = nullptr;
}

void LocalAdsContext::Post(std::function<void()> fn, double delaySeconds) {
    std::lock_guard lock(workerMutex_);
    if (worker_) worker_->Post(std::move(fn), delaySeconds);
}

bool LocalAdsContext::IsNetworkThread() const {
    std::lock_guard lock(workerMutex_);
    return worker_ && worker_->IsCurrent();
}

double LocalAdsContext::Draw() {
    // The generator changes with each draw and is not thread-safe by itself. PickCreative draws
    // from the same one, so its calls also shift the results seen here.
    std::lock_guard lock(randomMutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

AdCreative LocalAdsContext::PickCreative() {
    const auto& ads = AdCreative::HouseAds();
    std::lock_guard lock(randomMutex_);
    // Both bounds of the distribution are inclusive, hence size minus 1; the list needs at least
    // one ad. The creative is returned as a copy.
    return ads[std::uniform_int_distribution<std::size_t>(0, ads.size() - 1)(random_)];
}

AdValue LocalAdsContext::PaidValue(AdKind kind) const {
    AdValue value;
    value.currencyCode = settings_.currency;
    switch (kind) {
        case AdKind::Banner:
            value.valueMicros = settings_.bannerMicros;
            break;
        case AdKind::Interstitial:
            value.valueMicros = settings_.interstitialMicros;
            break;
        case AdKind::Rewarded:
            value.valueMicros = settings_.rewardedMicros;
            break;
    }
    return value;
}

namespace {
void LogFailure(AdKind kind, const std::string& adUnitId, const AdError& error) {
    // Mistakes of the caller stand out; an empty or unreachable network is ordinary life for ads.
    const bool mistake = error.code == kInvalidRequest || error.code == kInternalError;
    engine::Log::Write(mistake ? engine::LogLevel::Warning : engine::LogLevel::Info,
                       engine::Format("Ads: {0} ad failed to load from {1}: {2} (code {3})", AdKindName(kind),
                                      LocalAdUnit::Printable(adUnitId), error.message, error.code));
}
}  // namespace

void LocalAdsContext::Fail(AdKind kind, const std::string& adUnitId, AdError error, Answer answer) {
    // Logged first because the error is moved into the posted task below, and logged even when
    // there is no callback to tell.
    LogFailure(kind, adUnitId, error);
    if (answer) Post([answer = std::move(answer), error = std::move(error)] { answer(error); });
}

void LocalAdsContext::Request(AdKind kind, const std::string& adUnitId, Answer answer) {
    if (!initialized())
        return Fail(
            kind, adUnitId,
            AdError{kInternalError,
                    "The ads network is not initialised yet: load ads once Initialize has completed."},
            std::move(answer));
    const std::optional<LocalAdUnit> unit = LocalAdUnit::Parse(adUnitId);
    if (!unit)
        return Fail(
            kind, adUnitId,
            AdError{kInvalidRequest, engine::Format("Unknown ad unit \"{0}\": this network serves "
                                                    "local-ads/<kind>/<number> and local-ads/<kind>/nofill "
                                                    "(kind: banner, interstitial or rewarded).",
                                                    LocalAdUnit::Printable(adUnitId))},
            std::move(answer));
    // A valid identifier can still belong to another kind: "local-ads/rewarded/1" passed to an
    // interstitial load ends here with kInvalidRequest.
    if (unit->kind != kind)
        return Fail(kind, adUnitId,
                    AdError{kInvalidRequest,
                            engine::Format("Ad unit \"{0}\" serves {1} ads; it cannot load a {2} ad.",
                                           LocalAdUnit::Printable(adUnitId), AdKindName(unit->kind),
                                           AdKindName(kind))},
                    std::move(answer));

    // The task holds a shared_ptr to the context, which keeps it alive until the task has run.
    // This requires the context to be owned by a shared_ptr already.
    auto serve = [self = shared_from_this(), kind, adUnitId, noFill = unit->noFill,
                  answer = std::move(answer)]() mutable {
        // The first reason that applies wins, so being offline hides a missing fill, and neither
        // an offline request nor a nofill unit uses up a draw. With a fillRate of 0.8 a draw of
        // 0.79 fills and 0.8 does not; at 0 nothing fills.
        std::optional<AdError> error;
        if (!engine::Application::IsOnline())
            error = AdError{kNetworkError, "Network unavailable: the ad request could not be sent."};
        else if (noFill)
            error = AdError{kNoFill, "No fill: this ad unit never has an ad."};
        else if (self->Draw() >= self->settings().fillRate)
            error = AdError{kNoFill, "No fill: the network has no ad for this request."};
        if (error) LogFailure(kind, adUnitId, *error);
        if (answer) answer(error);
    };
    Post(std::move(serve), settings_.latencySeconds);
}

}  // namespace sdk::ads
