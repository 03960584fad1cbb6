#pragma once

#include <functional>

#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdPage.h"

namespace sdk::ads {

// The advertiser's page a tapped banner opens over the game (as a phone opens the advertiser's
// site), with a close button that returns to the game.
class AdvertiserPage : public AdPage {
public:
    static constexpr const char* kRootName = "AdvertiserPage";
    static constexpr const char* kCloseName = "TopBar/Close";

    // Null without a world.
    static AdvertiserPage* Show(const AdCreative& creative, std::function<void()> onClosed);
};

}  // namespace sdk::ads
