/*
 * Builds the page on the overlay and runs the countdown on its close button. Show creates the
 * creative, the badges and the button, then hands the page its callback and delay. From then on
 * Update adds the unscaled frame time to elapsed_, and Refresh turns that into the button's state
 * and label. The label, the button and TryClose all rely on canClose, so they agree on when the
 * page may go.
 */
#include "sdk/ads/InterstitialPage.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "sdk/common/Overlay.h"

namespace sdk::ads {

namespace ui = engine::ui;
using engine::Vector2;

InterstitialPage* InterstitialPage::Show(const AdCreative& c, bool testAd, double closeDelaySeconds,
                                         std::function<void()> onClosed) {
    engine::GameObject* root = CreateRoot(kRootName, c.paleColor);
    if (!root) return nullptr;
    engine::Transform* r = root->transform();

    engine::GameObject* card = AdArt::Box("Creative", r, AdArt::kPaper);
    AdArt::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 1300});
    engine::GameObject* art = AdArt::Box("Art", card->transform(), c.brandColor);
    // Anchored from mid-height to the top, so it fills the upper 650 of the card's 1300 units and
    // leaves the lower half to the text and the action.
    AdArt::Place(art, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* markFrame = ui::CreateUI("Mark", art->transform());
    AdArt::Place(markFrame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    AdArt::BrandMark(markFrame->transform(), c.mark, c.paleColor, c.brandColor, 190);

    AdArt::TextLines(card->transform(), 0.5f, 120,
                     {{"Brand", c.brand, 64, true, AdArt::kInk, -40, 90},
                      {"Headline", c.headline, 50, false, AdArt::kInk, -140, 140},
                      {"Body", c.body, 38, false, AdArt::kMuted, -290, 150}});
    engine::GameObject* action = AdArt::Box("Action", card->transform(), c.brandColor);
    AdArt::Place(action, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 70}, {600, 130});
    ui::RectOf(AdArt::Label("Label", action->transform(), c.callToAction, 48, AdArt::kPaper,
                            ui::TextAnchor::MiddleCenter, true))
        ->Stretch();

    AdArt::Place(AdArt::AdBadge(r, 36), {0, 1}, {0, 1}, {0, 1}, {40, -50}, {90, 60});
    if (testAd) AdArt::Place(AdArt::TestAdLabel(r, 34), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {260, 64});

    auto* page = root->AddComponent<InterstitialPage>();
    page->SetOnClosed(std::move(onClosed));
    page->closeDelay_ = closeDelaySeconds;
    ui::Button* close = AdArt::Button(kCloseName, r, "", 38, AdArt::kInk, AdArt::kPaper);
    AdArt::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {280, 100});
    close->onClick.AddListener(page, [page] { page->TryClose(); });
    page->close_ = close;
    page->closeLabel_ = close->GetComponentInChildren<ui::Text>();
    // Sets the label and the locked state before the first Update. It has to come after
    // closeDelay_ and both references are set: with the default delay of 0 the page would count as
    // closable at once.
    page->Refresh();

    Overlay::Canvas()->ForceUpdateLayout();
    return page;
}

// Tests the delay itself instead of relying on the button being disabled, so a direct call made
// too early has no effect either.
void InterstitialPage::TryClose() {
    if (canClose()) Close();
}

void InterstitialPage::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime;
    Refresh();
}

void InterstitialPage::Refresh() {
    const bool ready = canClose();
    if (close_) close_->interactable = ready;
    if (closeLabel_) {
        // Rounded up so that the label does not show 0 while the button is still locked. With a
        // delay of 3, an elapsed 0.2 gives "Close in 3" and 2.9 gives "Close in 1"; at 3 the label
        // becomes "Close".
        const int seconds = static_cast<int>(std::ceil(closeDelay_ - elapsed_));
        closeLabel_->text = ready ? "Close" : engine::Format("Close in {0}", seconds);
    }
}

}  // namespace sdk::ads
