/*
 * Builds a full-screen page for one creative: a coloured top bar with the brand and a close
 * button, a hero band with the brand's mark, and three lines of text. The caller's callback is
 * handed to the page component, and the close button ends the page through its Close. The
 * component is added before the button because the button's listener needs it.
 */
#include "sdk/ads/AdvertiserPage.h"

#include <string>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "sdk/common/Overlay.h"

namespace sdk::ads {

namespace ui = engine::ui;

AdvertiserPage* AdvertiserPage::Show(const AdCreative& c, std::function<void()> onClosed) {
    engine::GameObject* root = CreateRoot(kRootName, AdArt::kPaper);
    if (!root) return nullptr;
    engine::Transform* r = root->transform();

    engine::GameObject* bar = AdArt::Box("TopBar", r, c.brandColor);
    AdArt::Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160});
    ui::Text* title =
        AdArt::Label("Title", bar->transform(), c.brand, 48, AdArt::kPaper, ui::TextAnchor::MiddleLeft, true);
    ui::RectOf(title)->Stretch(50, 0, 300, 0);

    engine::GameObject* hero = AdArt::Box("Hero", r, c.paleColor);
    // Starts where the 160-unit bar ends and reaches 860 units below the top edge. The first line
    // of text has its y at -920, so a change to either height means moving the text too.
    AdArt::Place(hero, {0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {0, 700});
    engine::GameObject* mark = ui::CreateUI("Mark", hero->transform());
    AdArt::Place(mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 280});
    AdArt::BrandMark(mark->transform(), c.mark, c.brandColor, AdArt::kPaper, 180);

    static const std::string kNote = "This is the advertiser's page. Close it to go back to the game.";
    AdArt::TextLines(r, 1.f, 140,
                     {{"Headline", c.headline, 64, true, AdArt::kInk, -920, 180},
                      {"Body", c.body, 42, false, AdArt::kMuted, -1120, 200},
                      {"Note", kNote, 34, false, AdArt::kMuted, -1400, 120}});

    auto* page = root->AddComponent<AdvertiserPage>();
    page->SetOnClosed(std::move(onClosed));
    ui::Button* close = AdArt::Button("Close", bar->transform(), "Close", 38, AdArt::kPaper, AdArt::kInk);
    AdArt::Place(close->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {220, 100});
    close->onClick.AddListener(page, [page] { page->Close(); });

    // Lays out the whole new tree before the page is returned to the caller.
    Overlay::Canvas()->ForceUpdateLayout();
    return page;
}

}  // namespace sdk::ads
