#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdPage.h"

namespace sdk::ads {

// The interstitial on screen: the house ad's creative over the whole screen, and a close button
// that counts down ("Close in 3") and works only once the close delay has passed (unscaled time,
// so a fast headless clock and a stepped test world both move it).
class InterstitialPage : public AdPage {
public:
    static constexpr const char* kRootName = "InterstitialPage";
    static constexpr const char* kCloseName = "Close";

    // Builds the page on top of the overlay; `onClosed` runs once it goes. Null without a world.
    static InterstitialPage* Show(const AdCreative& creative, bool testAd, double closeDelaySeconds,
                                  std::function<void()> onClosed);

    // What the close button does: closes the page once the delay has passed, nothing before.
    void TryClose();
    bool canClose() const { return elapsed_ >= closeDelay_; }

    void Update() override;

private:
    void Refresh();

    double closeDelay_ = 0;
    double elapsed_ = 0;
    engine::Ref<engine::ui::Button> close_;
    engine::Ref<engine::ui::Text> closeLabel_;
};

}  // namespace sdk::ads
