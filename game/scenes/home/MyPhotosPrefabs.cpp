/*
 * Builds the page that lists the player's own photos, the tile its grid is filled with, and the
 * banner on the library list that opens it. Build lays out the hidden page, adds a MyPhotosPanel
 * and gives it the parts it works with, and only then builds the banner, which needs that panel
 * for its count label and its click. The library list should already have its rows by then, since
 * the banner is placed by looking them up. The count follows PhotoLibrary through its change
 * event, independently of the page.
 */
#include "game/scenes/home/MyPhotosPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/ImageView.h"
#include "game/home/MyPhotosPanel.h"
#include "game/home/PhotoDrop.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/PhotoLibrary.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/HomeBanner.h"
#include "game/scenes/home/HomeTiles.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace MyPhotosPrefabs {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using UiKit::Anchored;
using UiKit::Localized;

namespace {

// Heights of the strips at the top of the page. The list starts below both, at 280, so changing
// either one moves it too.
constexpr float kHeader = 170.f;
constexpr float kHintHeight = 110.f;
constexpr float kBannerHeight = 220.f;
// Three a row, as in the library, with room for the title under the picture.
constexpr Vector2 kPhotoCell{330, 394};

// Expects a non-null scene. If the library list, its ScrollRect or its content is missing, no
// banner is made: the page still exists, but txtCount stays unset and this way of opening it is
// absent.
void BuildBanner(SelectImageScene* scene, engine::Ref<MyPhotosPanel> panel) {
    ui::RectTransform* list = scene->allImage.Get();
    auto* scroll = list ? list->gameObject()->GetComponent<ui::ScrollRect>() : nullptr;
    ui::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;

    GameObject* row = ui::CreateUI("PhotosRow", content);
    ui::RectOf(row)->SetSizeDelta({1032, kBannerHeight});
    auto* element = row->AddComponent<ui::LayoutElement>();
    element->SetPreferredHeight(kBannerHeight);
    // Minimum and preferred height are the same, so a layout can't squeeze the row when space is
    // short.
    element->SetMinHeight(kBannerHeight);
    // Under the other banners, above the grid's title.
    Transform* after = content->Find("ClassicRow");
    if (!after) after = content->Find("MysteryRow");
    // Inserting at the found index plus one pushes later rows down: with ClassicRow at 2, this row
    // becomes 3. If neither row exists, it stays where CreateUI put it.
    if (after) row->transform()->SetSiblingIndex(after->GetSiblingIndex() + 1);

    const HomeBanner::Parts banner = HomeBanner::Build(row->transform(), "Photos", Palette::success, Icons::image,
                                                       "MyPhotos_Title", "MyPhotos_Subtitle", 180);
    ui::Image* art = banner.art;
    ui::Button* button = banner.button;
    // How many photos there are, on the banner's right.
    ui::Text* count = UiKit::Label("Count", art->transform(), "", TypeScale::heading, Palette::textLight,
                                   ui::TextAnchor::MiddleRight);
    Anchored(count->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {120, 80}, {-130, 0});
    if (MyPhotosPanel* p = panel.Get()) p->txtCount = count;
    // Shows an empty label instead of a zero when there are no photos. The library's event can
    // outlive this label, so the lambda holds a Ref and checks it before writing.
    auto showCount = [countRef = engine::Ref<ui::Text>(count)] {
        const std::size_t n = PhotoLibrary::Shared().photos().size();
        if (ui::Text* t = countRef.Get()) t->text = n > 0 ? std::to_string(n) : std::string();
    };
    // The event only reports later changes, so the first value has to be written by hand.
    showCount();
    PhotoLibrary::changed.AddListener(count, showCount);
    button->onClick.AddListener([panel] {
        if (MyPhotosPanel* p = panel.Get()) p->Open();
    });
}

}  // namespace

// Makes a new prefab on each call and doesn't register it under a path, unlike the shared tiles;
// the panel holds it directly.
std::shared_ptr<engine::Prefab> PhotoTilePrefab() {
    return std::make_shared<engine::Prefab>("PhotoTile", [](Transform* parent) {
        // The 330x394 cell leaves a square picture: 330 - 20 is 310 wide, and 394 less 10 above
        // and 74 below is 310 tall.
        ImageView* view =
            HomeTiles::PictureTile("PhotoTile", parent, {kPhotoCell, true, HomeTiles::Caption::Below});
        // The tile's own corner badges are for the catalog's daily marks, which photos never get.
        ui::Button* del =
            UiKit::IconButton(MyPhotosPanel::kDeleteName, view->transform(), Icons::close, Palette::danger);
        // Centred 40 units in from the corner with a half-size of 48, the button sticks out 8
        // units past the top and right edges. The grid's gaps of 21 and 36 keep it off the
        // neighbouring tiles.
        Anchored(del->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {96, 96}, {-40, -40});
        return view->gameObject();
    });
}

// Returns the panel and also publishes it as MyPhotosPanel::current, so a second call replaces the
// earlier one there.
MyPhotosPanel* Build(SelectImageScene* scene, Transform* pages) {
    PhotoDrop::Install();
    GameObject* page = ui::CreateUI("MyPhotos", pages);
    ui::RectOf(page)->Stretch();
    // Hidden from here on: the panel wakes up with its fields set, when it is first slid in.
    page->SetActive(false);

    ui::Button* back = UiKit::IconButton("Back", page->transform(), Icons::back, Palette::textDark);
    Anchored(back->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {130, 130}, {95, -80});
    ui::Text* title =
        UiKit::Label("Title", page->transform(), "MyPhotos_Title", TypeScale::title, Palette::textLight);
    // Stretched across the page less 400 units, the title keeps 200 free on each side; the back
    // button ends at 160, so they don't meet. Both are centred 80 below the top and 130 tall,
    // which fits the 170 header.
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {-400, 130}, {0, -80});
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::body.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    Localized(title, "MyPhotos_Title");

    // How photos get here: there is no file picker, so the panel says it.
    ui::Image* hintCard =
        UiKit::Panel("Hint", page->transform(), "pill", Palette::Hex(0xFFFFFF, 0.25f), false);
    // The card is 90 tall and hangs from 170 down to 260, leaving a gap of 20 before the list.
    Anchored(hintCard->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, kHintHeight - 20},
             {0, -kHeader});
    hintCard->raycastTarget = false;
    ui::Text* hint =
        UiKit::Label("Text", hintCard->transform(), "MyPhotos_Hint", TypeScale::caption, Palette::textLight);
    ui::RectOf(hint)->Stretch(30, 0, 30, 0);
    Localized(hint, "MyPhotos_Hint");

    ui::ScrollRect* list = UiKit::VerticalList("List", page->transform(), 28);
    ui::RectOf(list)->Stretch(0, 0, 0, kHeader + kHintHeight);
    GameObject* gridObj = ui::CreateUI("Grid", list->content->transform());
    ui::RectOf(gridObj)->SetSizeDelta({1032, 0});
    auto* grid = gridObj->AddComponent<ui::GridLayoutGroup>();
    // Three cells and two gaps, 3 x 330 + 2 x 21, come to exactly the 1032 width set above; change
    // the cell, spacing or column count and that width must follow.
    grid->cellSize = kPhotoCell;
    grid->spacing = {21, 36};
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = ui::TextAnchor::UpperLeft;
    grid->padding = {0, 0, 0, 60};
    // The grid starts with no height and grows with its rows, which gives the list something to
    // scroll. Four photos make two rows, 2 x 394 + 36 = 824 before padding.
    gridObj->AddComponent<ui::ContentSizeFitter>()->verticalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;

    GameObject* empty = ui::CreateUI("Empty", page->transform());
    Anchored(empty, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 360}, {0, 80});
    ui::Text* glyph = UiKit::Icon("Icon", empty->transform(), Icons::image, TypeScale::display,
                                  Palette::Hex(0xFFFFFF, 0.85f));
    // The icon keeps the top 210 of the 360 units and the text below gets the bottom 130, so 20
    // stay free between them.
    ui::RectOf(glyph)->Stretch(0, 150, 0, 0);
    ui::Text* emptyText =
        UiKit::Label("Text", empty->transform(), "MyPhotos_Empty", TypeScale::body, Palette::textLight);
    ui::RectOf(emptyText)->Stretch(0, 0, 0, 230);
    Localized(emptyText, "MyPhotos_Empty");
    empty->SetActive(false);

    auto* panel = page->AddComponent<MyPhotosPanel>();
    panel->btnPhoto = PhotoTilePrefab();
    panel->container = ui::RectOf(gridObj);
    panel->empty = empty;
    panel->btnBack = back;
    panel->selectImage = scene;
    MyPhotosPanel::current = panel;
    // Comes last because the banner writes its count label into the panel and its button opens
    // that same panel.
    BuildBanner(scene, panel);
    return panel;
}

}  // namespace MyPhotosPrefabs
