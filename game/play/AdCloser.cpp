/*
 * Searches for the control to tap in a fixed order: the interstitial's close, the advertiser
 * page's close, then the arrow of a banner strip. The first one active in the hierarchy is
 * returned, and null when there is none.
 */
#include "game/play/AdCloser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "sdk/ads/AdvertiserPage.h"
#include "sdk/ads/BannerStrip.h"

namespace {

// Turns a control that exists but is hidden into null, so the search moves on to the next place.
engine::Transform* Shown(engine::Transform* t) {
    return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
}

engine::Transform* Under(const char* root, const char* path) {
    engine::GameObject* page = engine::GameObject::Find(root);
    return page ? Shown(page->transform()->Find(path)) : nullptr;
}

}  // namespace

engine::Transform* AdCloser::Find() {
    if (engine::Transform* close = Under("InterstitialPage", "Close")) return close;
    if (engine::Transform* close = Under(sdk::ads::AdvertiserPage::kRootName, "TopBar/Close")) return close;
    // There may be more than one strip (top and bottom), and any may be expanded.
    engine::Transform* arrow = nullptr;
    // The walk over the objects is not cut short; once an arrow is found, the test on `arrow`
    // makes the remaining visits return at once and keeps the first.
    engine::World::Current().ForEachObject([&arrow](engine::GameObject* go) {
        if (arrow || !go->activeInHierarchy() || go->name != sdk::ads::BannerStrip::kRootName) return;
        arrow = Shown(go->transform()->Find(sdk::ads::BannerStrip::kCollapseName));
    });
    return arrow;
}
