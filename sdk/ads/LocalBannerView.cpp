/*
 * Carries a banner from request to screen and back to the game's callbacks. A filled load hops to
 * the main thread, where Present builds the strip, and the resulting events go out through the
 * context's Post. Visibility and size live in a few main-thread flags from which GetHeightInPixels
 * works out the height. The atomic destroyed_ is tested again after each hop, because the game may
 * destroy the banner in between.
 */
#include "sdk/ads/LocalBannerView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace sdk::ads {

LocalBannerView::LocalBannerView(std::shared_ptr<LocalAdsContext> context, std::string adUnitId, AdSize size,
                                 AdPosition position)
    : context_(std::move(context)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

LocalBannerView::~LocalBannerView() {
    // The job captures copies of the strip and the context because this object is gone by the time
    // it runs. After Destroy the strip is already empty and only the area is refreshed.
    if (!presented_) return;
    // The last holder may be on any thread; the strip belongs to the main thread's world.
    engine::MainThread::Post([strip = strip_, context = context_] {
        if (strip) engine::Destroy(strip->gameObject());
        context->BannerAreaMayHaveChanged();
    });
}

// At 420 dpi a 1080 x 1920 screen has density 2.625 and is about 411 dp wide: 411 / 6.4 rounds to
// 64 dp, which is 168 pixels. The 15 % cap is applied last, so on a very low screen it wins over
// the 50 dp minimum.
float LocalBannerView::AdaptiveHeightPixels(int widthPixels) {
    const float density = (engine::Screen::dpi > 0 ? engine::Screen::dpi : 160.f) / 160.f;
    const float widthDp = static_cast<float>(std::max(1, widthPixels)) / density;
    const float screenDp = static_cast<float>(std::max(1, engine::Screen::height)) / density;
    const float dp =
        std::min(std::clamp(std::round(widthDp / 6.4f), 50.f, 90.f), std::round(0.15f * screenDp));
    return std::max(1.f, std::round(dp * density));
}

// Four times the strip, limited to 40 % of the screen but never below the strip itself: on a
// screen 1920 high, 168 gives 672, while 250 is held to 768.
float LocalBannerView::ExpandedHeightPixels(float compactPixels) {
    return std::round(std::min(compactPixels * 4, std::max(compactPixels, 0.4f * engine::Screen::height)));
}

void LocalBannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    const auto extra = request.extras.find("collapsible");
    const bool collapsible =
        extra != request.extras.end() && (extra->second == "bottom" || extra->second == "top");
    std::weak_ptr<LocalBannerView> weak = weak_from_this();
    context_->Request(AdKind::Banner, adUnitId_, [weak, collapsible](std::optional<AdError> error) {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (error) return self->OnBannerAdLoadFailed.Invoke(*error);
        engine::MainThread::Post([weak, collapsible] {
            if (auto view = weak.lock()) view->Present(collapsible);
        });
    });
}

void LocalBannerView::Present(bool collapsible) {
    if (destroyed_ || !engine::World::CurrentOrNull()) return;
    creative_ = context_->PickCreative();
    // A fixed size without a height passes width 0, which ends up at the 50 dp minimum or the
    // screen cap if that is lower.
    if (size_.adaptive)
        compactPixels_ = AdaptiveHeightPixels(size_.width > 0 ? size_.width : engine::Screen::width);
    else
        compactPixels_ = size_.height > 0 ? static_cast<float>(size_.height) : AdaptiveHeightPixels(0);
    collapsible_ = collapsible;
    expanded_ = collapsible;
    if (strip_) engine::Destroy(strip_->gameObject());

    // The strip's callbacks hold the view weakly; a strong pointer would let the strip keep alive
    // a view the game has let go of.
    std::weak_ptr<LocalBannerView> weak = weak_from_this();
    BannerStrip* strip = BannerStrip::Build(
        creative_, context_->testDevice(), position_, expanded_,
        [weak] {
            if (auto view = weak.lock()) view->OpenAdvertiserPage();
        },
        [weak] {
            if (auto view = weak.lock()) view->Collapse();
        });
    strip_ = strip;
    if (!strip) return;
    presented_ = true;
    loaded_ = true;
    strip->SetHeights(expanded_ ? ExpandedHeightPixels(compactPixels_) : compactPixels_, compactPixels_);
    // Hide may come before the ad has loaded; the new strip then starts out inactive until Show.
    if (hidden_) strip->gameObject()->SetActive(false);
    Changed();
    context_->Post([self = shared_from_this(), value = context_->PaidValue(AdKind::Banner)] {
        if (self->destroyed_) return;
        self->OnBannerAdLoaded.Invoke();
        // Tested again because the loaded handler may itself have destroyed the banner.
        if (self->destroyed_) return;
        self->OnAdPaid.Invoke(value);
    });
}

float LocalBannerView::GetHeightInPixels() const {
    if (!loaded_ || hidden_ || destroyed_) return 0;
    return expanded_ ? ExpandedHeightPixels(compactPixels_) : compactPixels_;
}

void LocalBannerView::Show() {
    if (destroyed_ || !hidden_) return;
    hidden_ = false;
    if (strip_) strip_->gameObject()->SetActive(true);
    Changed();
}

void LocalBannerView::Hide() {
    if (destroyed_ || hidden_) return;
    hidden_ = true;
    if (strip_) strip_->gameObject()->SetActive(false);
    Changed();
}

void LocalBannerView::Destroy() {
    // The exchange makes a second call do nothing. An advertiser page already open stays up, but
    // its close raises no event.
    if (destroyed_.exchange(true)) return;
    if (strip_) engine::Destroy(strip_->gameObject());
    strip_.Reset();
    loaded_ = false;
    Changed();
}

void LocalBannerView::Collapse() {
    if (destroyed_ || !expanded_) return;
    expanded_ = false;
    if (strip_) {
        strip_->ShowCompact();
        strip_->SetHeights(compactPixels_, compactPixels_);
    }
    Changed();
}

void LocalBannerView::OpenAdvertiserPage() {
    if (destroyed_ || !loaded_ || advertiserPage_) return;
    // The page holds the banner until it is closed.
    auto self = shared_from_this();
    AdvertiserPage* page = AdvertiserPage::Show(creative_, [self] {
        // Cleared before the event is posted, so the next tap can open a page again.
        self->advertiserPage_.Reset();
        self->context_->Post([self] {
            if (!self->destroyed_) self->OnAdFullScreenContentClosed.Invoke();
        });
    });
    if (!page) return;
    advertiserPage_ = page;
    context_->Post([self] {
        if (!self->destroyed_) self->OnAdFullScreenContentOpened.Invoke();
    });
}

// Whatever alters the height on screen must end here, or the space reserved for banners goes
// stale.
void LocalBannerView::Changed() {
    context_->BannerAreaMayHaveChanged();
}

}  // namespace sdk::ads
