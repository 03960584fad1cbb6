#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdArt.h"
#include "sdk/ads/AdTypes.h"

namespace sdk::ads {

// A banner on the services' overlay: a strip across the screen at the bottom (or top) with the
// house ad's brand mark, a headline and a call to action. A collapsible banner starts with a
// taller expanded creative and a small "Collapse" button that brings it down to the plain strip.
// Its height is kept in screen pixels whatever the overlay's scale. Tapping it runs `onTap`.
class BannerStrip : public engine::Behaviour {
public:
    static constexpr const char* kRootName = "BannerStrip";
    static constexpr const char* kCollapseName = "Collapse";

    // Null without a world.
    static BannerStrip* Build(const AdCreative& creative, bool testAd, AdPosition position, bool expanded,
                              std::function<void()> onTap, std::function<void()> onCollapse);

    // The height the strip takes now and the height of the plain strip, in screen pixels.
    void SetHeights(float pixels, float compactPixels);
    // Drops the expanded creative and the collapse button for good.
    void ShowCompact();
    bool expanded() const { return expanded_; }

    void Update() override;

private:
    void Layout();

    float heightPixels_ = 0;
    float compactPixels_ = 0;
    float laidOutScale_ = 0;
    bool expanded_ = false;
    std::function<void()> onTap_;
    std::function<void()> onCollapse_;
    engine::Ref<engine::GameObject> compact_;
    engine::Ref<engine::GameObject> expandedArt_;
    engine::Ref<engine::GameObject> collapse_;
};

}  // namespace sdk::ads
