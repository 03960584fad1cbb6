/*
 * Builds the full-screen video ad and runs its clock. Show lays out the picture, progress bar,
 * status line and close button, then hands the moving parts and both callbacks to the page
 * component. From then on Update adds the frame time, Refresh redraws from the elapsed time, and
 * reaching the full length fires the earned callback once. The page stays up after that until it
 * is closed.
 */
#include "sdk/ads/RewardedPage.h"

#include <algorithm>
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

namespace {
constexpr engine::Color kBlack{0.04f, 0.04f, 0.05f, 1};
constexpr engine::Color kTrack{1, 1, 1, 0.25f};
// How far the brand mark travels across the video while it plays.
constexpr float kMarkTravel = 300;
}  // namespace

RewardedPage* RewardedPage::Show(const AdCreative& c, bool testAd, double videoSeconds,
                                 std::function<void()> onEarned, std::function<void()> onClosed) {
    engine::GameObject* root = CreateRoot(kRootName, kBlack);
    if (!root) return nullptr;
    engine::Transform* r = root->transform();

    engine::GameObject* video = AdArt::Box("Video", r, c.paleColor);
    AdArt::Place(video, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 80}, {0, 1100});
    engine::GameObject* mark = ui::CreateUI("Mark", video->transform());
    // The start position must agree with what Refresh sets at progress 0, x = -kMarkTravel and y =
    // 150, or the mark would jump on the first refresh.
    AdArt::Place(mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kMarkTravel, 150}, {260, 260});
    AdArt::BrandMark(mark->transform(), c.mark, c.brandColor, AdArt::kPaper, 170);
    ui::Text* brand = AdArt::Label("Brand", video->transform(), c.brand, 64, AdArt::kInk,
                                   ui::TextAnchor::UpperCenter, true);
    AdArt::Place(brand->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -60}, {-120, 90});
    ui::Text* headline = AdArt::Label("Headline", video->transform(), c.headline, 50, AdArt::kInk,
                                      ui::TextAnchor::UpperCenter);
    AdArt::Place(headline->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -170}, {-120, 140});
    engine::GameObject* action = AdArt::Box("Action", video->transform(), c.brandColor);
    AdArt::Place(action, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {560, 120});
    ui::RectOf(AdArt::Label("Label", action->transform(), c.callToAction, 46, AdArt::kPaper,
                            ui::TextAnchor::MiddleCenter, true))
        ->Stretch();

    engine::GameObject* bar = AdArt::Box("Progress", r, kTrack);
    // Sits just under the video: that band is 1100 high and centred at 80, so it ends at 80 - 550
    // = -470, while the bar's top edge is at -520 + 12 = -508.
    AdArt::Place(bar, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -520}, {-120, 24});
    engine::GameObject* fill = AdArt::Box("Fill", bar->transform(), c.brandColor);
    // Both anchors start on the left edge with no extra size, so the fill has zero width. Refresh
    // widens it by moving the right anchor alone.
    AdArt::Place(fill, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    ui::Text* status = AdArt::Label("Status", r, "", 42, AdArt::kPaper, ui::TextAnchor::MiddleCenter);
    AdArt::Place(status->gameObject(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -610}, {-120, 90});

    AdArt::Place(AdArt::AdBadge(r, 36), {0, 1}, {0, 1}, {0, 1}, {40, -50}, {90, 60});
    if (testAd) AdArt::Place(AdArt::TestAdLabel(r, 34), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {260, 64});

    auto* page = root->AddComponent<RewardedPage>();
    page->SetOnClosed(std::move(onClosed));
    page->onEarned_ = std::move(onEarned);
    page->length_ = videoSeconds;
    page->fill_ = ui::RectOf(fill);
    page->mark_ = ui::RectOf(mark);
    page->status_ = status;
    ui::Button* close = AdArt::Button(kCloseName, r, "Close", 38, AdArt::kPaper, AdArt::kInk);
    AdArt::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {220, 100});
    close->onClick.AddListener(page, [page] { page->Close(); });
    // The status text was created empty; this fills it in before the first layout, so the page
    // never appears without its countdown.
    page->Refresh();

    Overlay::Canvas()->ForceUpdateLayout();
    return page;
}

double RewardedPage::progress() const {
    // A length of zero or less counts as fully played, which also avoids the division; the reward
    // then comes with the first Update. Otherwise 5 s of a 20 s video gives 0.25, and a long last
    // frame is held at 1.
    return length_ > 0 ? std::clamp(elapsed_ / length_, 0.0, 1.0) : 1.0;
}

void RewardedPage::Update() {
    if (closed()) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    Refresh();
    if (earned_ || progress() < 1) return;
    // Set before the second Refresh, which needs it to swap the countdown for the earned message,
    // and before the callback, so the reward cannot fire again.
    earned_ = true;
    Refresh();
    // Moved to a local so the function being run does not depend on the page, even if it closes
    // the page.
    std::function<void()> earned = std::move(onEarned_);
    onEarned_ = nullptr;
    if (earned) earned();
}

void RewardedPage::Refresh() {
    const float p = static_cast<float>(progress());
    if (fill_) fill_->SetAnchorMax({p, 1});
    // Runs from -300 to 300: at progress 0.25 the mark is at -300 + 600 * 0.25 = -150.
    if (mark_) mark_->SetAnchoredPosition({-kMarkTravel + 2 * kMarkTravel * p, 150});
    if (!status_) return;
    // Until the reward is earned the remaining time is rounded up: 3.8 s left reads as 4, and 0 is
    // not shown while time remains.
    if (earned_)
        status_->text = "Reward earned. You can close the video.";
    else
        status_->text = engine::Format("Reward in {0} s", static_cast<int>(std::ceil(length_ - elapsed_)));
}

}  // namespace sdk::ads
