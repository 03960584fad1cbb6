/*
 * Puts a loaded interstitial on screen: Show builds an InterstitialPage from the ad's creative and
 * settings, announces the ad as shown, and the page's close callback announces the end.
 */
#include "sdk/ads/LocalInterstitialAd.h"

#include <utility>

#include "sdk/ads/InterstitialPage.h"

namespace sdk::ads {

LocalInterstitialAd::LocalInterstitialAd(std::shared_ptr<LocalAdsContext> context, std::string adUnitId,
                                         AdCreative creative, bool testAd)
    : LocalFullScreenAd(std::move(context), AdKind::Interstitial, std::move(adUnitId), std::move(creative),
                        testAd) {}

void LocalInterstitialAd::Show() {
    // When BeginShow refuses, no page is built and neither event is raised.
    if (!BeginShow()) return;
    // The page holds the ad until it is closed.
    auto self = std::static_pointer_cast<LocalInterstitialAd>(shared_from_this());
    InterstitialPage::Show(creative(), testAd(), context()->settings().interstitialCloseDelaySeconds,
                           [self] { self->RaiseClosed(); });
    RaiseShown();
}

}  // namespace sdk::ads
