/*
 * Builds a banner as a tree of named UI objects on the overlay and sizes it from two heights in
 * screen pixels. Build leaves the strip with no height, so SetHeights has to follow; it stores the
 * heights and runs Layout, and Update runs Layout again when the canvas scale changes. An expanded
 * strip holds both creatives, with the compact one inactive until ShowCompact destroys the other.
 * Layout finds the parts by path, so the names used while building must match the paths there.
 */
#include "sdk/ads/BannerStrip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "sdk/common/Overlay.h"

namespace sdk::ads {

namespace ui = engine::ui;
using engine::Transform;

namespace {

constexpr engine::Color kCollapseBackground{0.13f, 0.15f, 0.2f, 0.75f};

// The creative's mark, brand, headline and call to action under `parent`; Layout places them.
void AddCreative(Transform* parent, const AdCreative& c, bool onColour) {
    engine::GameObject* mark = ui::CreateUI("Mark", parent);
    // The art behind an expanded creative is already in brandColor, so the mark takes the pale
    // colour where the plain strip passes the brand colour; otherwise it would blend into the art.
    if (onColour)
        AdArt::BrandMark(mark->transform(), c.mark, c.paleColor, c.brandColor, 40);
    else
        AdArt::BrandMark(mark->transform(), c.mark, c.brandColor, AdArt::kPaper, 40);
    AdArt::Label("Brand", parent, c.brand, 20, AdArt::kInk,
                 onColour ? ui::TextAnchor::LowerCenter : ui::TextAnchor::LowerLeft, true);
    AdArt::Label("Headline", parent, c.headline, 16, AdArt::kMuted,
                 onColour ? ui::TextAnchor::UpperCenter : ui::TextAnchor::UpperLeft);
    engine::GameObject* action = AdArt::Box("Action", parent, c.brandColor);
    ui::RectOf(AdArt::Label("Label", action->transform(), c.callToAction, 16, AdArt::kPaper,
                            ui::TextAnchor::MiddleCenter, true))
        ->Stretch();
}

// Rounds to the nearest whole size and keeps it at 8 or more: a headline at 0.21 of a 30-unit
// strip would be 6.3 and gets 8. A path that is not there is skipped, here and in the two helpers
// below, so Layout can run one list for plain and expanded strips.
void SetFont(Transform* root, const char* path, float size) {
    Transform* t = root->Find(path);
    if (!t) return;
    if (auto* text = t->gameObject()->GetComponent<ui::Text>())
        text->fontSize = std::max(8, static_cast<int>(std::lround(size)));
}

void Stretch(Transform* root, const char* path, float left, float bottom, float right, float top) {
    if (Transform* t = root->Find(path)) ui::RectOf(t->gameObject())->Stretch(left, bottom, right, top);
}

// Passes one point as both anchors, so the size given does not depend on the parent's size.
void PlaceAt(Transform* root, const char* path, engine::Vector2 anchor, engine::Vector2 pivot,
             engine::Vector2 position, engine::Vector2 size) {
    if (Transform* t = root->Find(path)) AdArt::Place(t->gameObject(), anchor, anchor, pivot, position, size);
}

}  // namespace

BannerStrip* BannerStrip::Build(const AdCreative& c, bool testAd, AdPosition position, bool expanded,
                                std::function<void()> onTap, std::function<void()> onCollapse) {
    // Tested before the overlay is asked for, so nothing is created without a world.
    if (!engine::World::CurrentOrNull()) return nullptr;
    ui::Canvas* overlay = Overlay::Canvas();
    engine::GameObject* root = AdArt::Box(kRootName, overlay->transform(), AdArt::kPaper, true);
    // Beneath every page that is up (a banner never covers an interstitial or a form), above the
    // banners that came before it.
    int strips = 0;
    // The new root is already a child here but has no BannerStrip component yet, so only earlier
    // strips are counted. With two banners and a page up the count is 2, which puts this strip
    // after the banners at 0 and 1 and before the page.
    for (Transform* child : overlay->transform()->children())
        if (child->gameObject()->GetComponent<BannerStrip>()) ++strips;
    root->transform()->SetSiblingIndex(strips);
    const bool top = position == AdPosition::Top;
    // Spans the full width through its anchors and has no height yet. The pivot lies on the screen
    // edge it is anchored to, so the strip grows inwards from there.
    AdArt::Place(root, {0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f}, {0.5f, top ? 1.f : 0.f}, {0, 0}, {0, 0});
    auto* strip = root->AddComponent<BannerStrip>();
    strip->onTap_ = std::move(onTap);
    strip->onCollapse_ = std::move(onCollapse);
    strip->expanded_ = expanded;
    auto* body = root->AddComponent<ui::Button>();
    body->transition = ui::Selectable::Transition::None;
    body->onClick.AddListener(strip, [strip] {
        if (strip->onTap_) strip->onTap_();
    });

    engine::GameObject* compact = ui::CreateUI("Compact", root->transform());
    ui::RectOf(compact)->Stretch();
    AddCreative(compact->transform(), c, false);
    strip->compact_ = compact;
    if (expanded) {
        // The compact creative is built even when it starts hidden, so ShowCompact only has to
        // switch it on.
        compact->SetActive(false);
        engine::GameObject* art = ui::CreateUI("Expanded", root->transform());
        ui::RectOf(art)->Stretch();
        AdArt::Box("Art", art->transform(), c.brandColor);
        // Drawn after the art, so the mark sits on it.
        AddCreative(art->transform(), c, true);
        strip->expandedArt_ = art;
    }
    // The badge, the test label and the collapse button are added after the creatives so that they
    // are drawn on top of them, whichever creative is showing.
    AdArt::AdBadge(root->transform(), 16);
    if (testAd) AdArt::TestAdLabel(root->transform(), 16);
    if (expanded) {
        ui::Button* collapse =
            AdArt::Button(kCollapseName, root->transform(), "\u25BC", 20, kCollapseBackground, AdArt::kPaper);
        collapse->onClick.AddListener(strip, [strip] {
            if (strip->onCollapse_) strip->onCollapse_();
        });
        strip->collapse_ = collapse->gameObject();
    }
    return strip;
}

// The first height sizes the strip itself and the expanded creative; the second sizes the plain
// strip's parts, the badges and the collapse button.
void BannerStrip::SetHeights(float pixels, float compactPixels) {
    heightPixels_ = pixels;
    compactPixels_ = compactPixels;
    Layout();
    if (auto* canvas = GetComponentInParent<ui::Canvas>()) canvas->ForceUpdateLayout();
}

// Swaps the creatives but leaves the heights alone, so the strip shrinks only when SetHeights is
// called with the smaller one. A repeated call, or one on a strip built plain, does nothing.
void BannerStrip::ShowCompact() {
    if (!expanded_) return;
    expanded_ = false;
    if (expandedArt_) engine::Destroy(expandedArt_.Get());
    if (collapse_) engine::Destroy(collapse_.Get());
    if (compact_) compact_->SetActive(true);
}

void BannerStrip::Update() {
    const auto* canvas = GetComponentInParent<ui::Canvas>();
    // Layout turns pixels into canvas units with the scale factor, so a new factor would change
    // the height on screen until it runs again. Comparing with the factor last used skips that
    // work in other frames.
    if (canvas && canvas->scaleFactor() != laidOutScale_) Layout();
}

void BannerStrip::Layout() {
    const auto* canvas = GetComponentInParent<ui::Canvas>();
    // A missing canvas or a zero factor counts as 1, which avoids a division by zero. At a factor
    // of 1.5, 150 pixels become 100 canvas units. laidOutScale_ keeps the raw factor, so Update
    // notices when a real one arrives.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    laidOutScale_ = canvas ? canvas->scaleFactor() : 0.f;
    const float h = heightPixels_ / scale;
    const float c = compactPixels_ / scale;
    Transform* root = transform();
    ui::RectOf(gameObject())->SetSizeDelta({0, h});

    // The plain strip: mark on the left, brand over headline, the call to action on the right.
    const float margin = 0.14f * c, mark = 0.72f * c, action = 2.5f * c;
    // With c = 100 the margin is 14, the mark 72 and the action 250, so the text begins 100 from
    // the left and ends 278 short of the right edge.
    const float textLeft = 2 * margin + mark, textRight = action + 2 * margin;
    PlaceAt(root, "Compact/Mark", {0, 0.5f}, {0, 0.5f}, {margin, 0}, {mark, mark});
    SetFont(root, "Compact/Mark/BrandMark/Letter", 0.5f * c);
    // For a strip 100 high, the brand takes 50 to 90 measured from the bottom and the headline 8
    // to 48, so the two never overlap.
    Stretch(root, "Compact/Brand", textLeft, 0.5f * c, textRight, 0.1f * c);
    SetFont(root, "Compact/Brand", 0.27f * c);
    Stretch(root, "Compact/Headline", textLeft, 0.08f * c, textRight, 0.52f * c);
    SetFont(root, "Compact/Headline", 0.21f * c);
    PlaceAt(root, "Compact/Action", {1, 0.5f}, {1, 0.5f}, {-margin, 0}, {action, 0.52f * c});
    SetFont(root, "Compact/Action/Label", 0.22f * c);

    // The expanded creative: coloured art with the mark on top, the words and the action below.
    Stretch(root, "Expanded/Art", 0, 0.42f * h, 0, 0);
    // The art covers the top 0.58 of the height, so a centre 0.29 below the top edge puts the mark
    // in its middle.
    PlaceAt(root, "Expanded/Mark", {0.5f, 1}, {0.5f, 0.5f}, {0, -0.29f * h}, {0.3f * h, 0.3f * h});
    SetFont(root, "Expanded/Mark/BrandMark/Letter", 0.19f * h);
    // The bands stack without overlap. With h = 200, measured from the bottom: action 8 to 32,
    // headline 34 to 60, brand 62 to 82, art from 84 up.
    Stretch(root, "Expanded/Brand", 40, 0.31f * h, 40, 0.59f * h);
    SetFont(root, "Expanded/Brand", 0.065f * h);
    Stretch(root, "Expanded/Headline", 40, 0.17f * h, 40, 0.7f * h);
    SetFont(root, "Expanded/Headline", 0.05f * h);
    PlaceAt(root, "Expanded/Action", {0.5f, 0}, {0.5f, 0}, {0, 0.04f * h}, {5 * c, 0.12f * h});
    SetFont(root, "Expanded/Action/Label", 0.05f * h);

    // These follow c rather than h, so they keep their size when the strip collapses.
    PlaceAt(root, "AdBadge", {0, 1}, {0, 1}, {0, 0}, {0.38f * c, 0.24f * c});
    SetFont(root, "AdBadge/Label", 0.17f * c);
    PlaceAt(root, "TestAdLabel", {0.5f, 1}, {0.5f, 1}, {0, 0}, {1.7f * c, 0.26f * c});
    SetFont(root, "TestAdLabel/Label", 0.18f * c);
    PlaceAt(root, kCollapseName, {1, 1}, {1, 1}, {-0.1f * c, -0.1f * c}, {0.5f * c, 0.5f * c});
    // The path spells the button's name out, so it has to change together with kCollapseName.
    SetFont(root, "Collapse/Label", 0.3f * c);
}

}  // namespace sdk::ads
