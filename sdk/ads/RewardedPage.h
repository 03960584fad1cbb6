#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdPage.h"

namespace sdk::ads {

// The rewarded video on screen: the house ad playing for the video's length with a progress bar,
// and a close button that works all along. When the bar reaches its end the reward is earned
// (once) and the page says so; closing before that earns nothing. Time is unscaled.
class RewardedPage : public AdPage {
public:
    static constexpr const char* kRootName = "RewardedPage";
    static constexpr const char* kCloseName = "Close";

    // Builds the page on top of the overlay: `onEarned` runs when the video has played through,
    // `onClosed` once the page goes. Null without a world.
    static RewardedPage* Show(const AdCreative& creative, bool testAd, double videoSeconds,
                              std::function<void()> onEarned, std::function<void()> onClosed);

    // 0..1 of the video played.
    double progress() const;
    bool earned() const { return earned_; }

    void Update() override;

private:
    void Refresh();

    double length_ = 0;
    double elapsed_ = 0;
    bool earned_ = false;
    std::function<void()> onEarned_;
    engine::Ref<engine::ui::RectTransform> fill_;
    engine::Ref<engine::ui::RectTransform> mark_;
    engine::Ref<engine::ui::Text> status_;
};

}  // namespace sdk::ads
