#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdvertiserPage.h"
#include "sdk/ads/BannerStrip.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/LocalAdsContext.h"

namespace sdk::ads {

// A banner view of the local network. Each load that fills draws a fresh house ad as a
// BannerStrip on the overlay (replacing the last one), then raises loaded and paid on the
// network's thread. A request with "collapsible" = "bottom" gets a taller expanded creative with
// a collapse button. Tapping the strip opens the advertiser's page over the game.
//
// Main thread only, except that the game may let go of it on any thread: its strip is then
// removed at the next frame.
class LocalBannerView : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::shared_ptr<LocalAdsContext> context, std::string adUnitId, AdSize size,
                    AdPosition position);
    ~LocalBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;
    bool IsCollapsible() const override { return collapsible_; }

    AdPosition position() const { return position_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool loaded() const { return loaded_; }
    // A collapsible banner still showing its expanded creative.
    bool expanded() const { return expanded_; }
    // What the collapse button does.
    void Collapse();
    // What a tap on the strip does.
    void OpenAdvertiserPage();

    // The height of a portrait anchored adaptive banner at `widthPixels` on this screen, as a
    // real network picks it: about a sixth of the width in density-independent pixels, at least
    // 50 and at most 90 of them, and never more than 15 % of the screen's height.
    static float AdaptiveHeightPixels(int widthPixels);
    // The expanded creative of a collapsible banner over a plain strip of `compactPixels`.
    static float ExpandedHeightPixels(float compactPixels);

private:
    void Present(bool collapsible);
    void Changed();

    const std::shared_ptr<LocalAdsContext> context_;
    const std::string adUnitId_;
    const AdSize size_;
    const AdPosition position_;
    // Read on the network's thread before raising an event.
    std::atomic<bool> destroyed_{false};

    // Main thread only.
    bool presented_ = false;  // a strip was ever drawn
    bool loaded_ = false;
    bool hidden_ = false;
    bool collapsible_ = false;
    bool expanded_ = false;
    float compactPixels_ = 0;
    AdCreative creative_;
    engine::Ref<BannerStrip> strip_;
    engine::Ref<AdvertiserPage> advertiserPage_;
};

}  // namespace sdk::ads
