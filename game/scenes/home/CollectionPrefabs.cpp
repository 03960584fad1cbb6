/*
 * Assembles the home screen's secondary panels in code out of UiKit parts, HomeTiles tiles and
 * layout components. A page builder hides its page, lays out the header and scrolling content, and
 * only then adds the panel component and hands it the widgets, the tile prefab and the picture
 * data held by the scene. The scene must therefore already hold that data when a builder runs. The
 * collection panel has to be built before the collection list and the saved-puzzles page, because
 * both take it as a parameter. The saved-game card is the exception in shape: it hides only itself
 * and wires its own tap.
 */
#include "game/scenes/home/CollectionPrefabs.h"

#include <array>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObject.h"
#include "game/home/ImageView.h"
#include "game/home/LastestGame.h"
#include "game/home/MyPuzzle.h"
#include "game/home/MysteryImage.h"
#include "game/home/PictureFit.h"
#include "game/home/SelectCategorie.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/home/UnlockCollection.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/HomeTiles.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace CollectionPrefabs {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

using UiKit::Anchored;
using UiKit::Localized;

// The back button is 130 units high and centred 80 below the top, so it ends at 145. Content
// starting at 170 clears it by 25.
constexpr float kHeader = 170.f;
// The library's grid: three columns across the 1032 units inside the list's padding.
constexpr Vector2 kPictureCell{330, 330};
// Chosen so that three cells fill the row exactly: 3 * 330 + 2 * 21 = 1032. Changing the cell size
// or the column count means working this out again.
constexpr float kCellGap = 21.f;
// A collection card's picture frame is 960 x 400, the size a banner is painted at.
constexpr Vector2 kCollectionCard{980, 420};
// The saved-puzzle card.
constexpr Vector2 kLastCard{600, 230};
// Below the home screen's top bar (190 units) when `parent` is the whole canvas.
constexpr float kLastCardTop = 230.f;

ui::RectTransform* Centred(GameObject* go, Vector2 size, Vector2 position = {}) {
    return Anchored(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

// A palette colour at another opacity.
Color Faded(Color c, float alpha) {
    // The colour arrives by value, so the palette's own constant keeps its opacity.
    c.a = alpha;
    return c;
}

// The page the panel is laid out in. It stays hidden from here on: no component of the panel
// wakes up before its fields are set, and the scene slides the page in when it is wanted.
ui::RectTransform* Page(Transform* parent) {
    parent->gameObject()->SetActive(false);
    // The cast gives null when `parent` is not a RectTransform, and the builders use the result
    // unchecked, so a page must be a UI object.
    return dynamic_cast<ui::RectTransform*>(parent);
}

// Pointers to two components living under the page. The builders pass them on to the panel's
// fields, and the struct itself owns nothing.
struct Header {
    ui::Button* back;
    ui::Text* title;
};

// The back button and the title, placed like the preview's so the pages line up as they slide.
Header BuildHeader(Transform* page, const std::string& key) {
    ui::Button* back = UiKit::IconButton("Back", page, Icons::back, Palette::textDark);
    Anchored(back->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {130, 130}, {95, -80});
    ui::Text* title = UiKit::Label("Title", page, key, TypeScale::title, Palette::textLight);
    // Stretched across the page but 400 units narrower, which leaves 200 free on each side. The
    // back button's right edge is at 95 + 65 = 160, so the title stays 40 clear of it and is still
    // centred on the page.
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {-400, 130}, {0, -80});
    // Catalog titles differ in length: a long one shrinks rather than wrapping under the button.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::body.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    // Only a title with a key follows the language. Without one the text is left for the panel to
    // fill in, through the `txtItemType` field it is given.
    if (!key.empty()) Localized(title, key);
    return {back, title};
}

// The scrolling column under the header.
ui::ScrollRect* Body(Transform* page, float top = kHeader) {
    ui::ScrollRect* list = UiKit::VerticalList("List", page, 28);
    ui::RectOf(list)->Stretch(0, 0, 0, top);
    return list;
}

// A grid of equal cells in a column, as tall as its rows.
ui::RectTransform* Grid(Transform* column, Vector2 cell, int columns) {
    // A short last row starts at the left, as in the library; a single column is centred.
    GameObject* go = ui::CreateUI("Grid", column);
    // The height starts at zero because the fitter below sets it from the rows. Seven pictures in
    // three columns make three rows, 3 * 330 + 2 * 36 = 1062 units before padding.
    ui::RectOf(go)->SetSizeDelta({1032, 0});
    auto* grid = go->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {kCellGap, 36};
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    // One 980-wide card centred in the 1032-wide grid leaves 26 units on each side.
    grid->childAlignment = columns == 1 ? ui::TextAnchor::UpperCenter : ui::TextAnchor::UpperLeft;
    grid->padding = {0, 0, 0, 60};
    go->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return ui::RectOf(go);
}

// A fixed-height row of a column.
ui::RectTransform* Row(const std::string& name, Transform* column, float height) {
    GameObject* go = ui::CreateUI(name, column);
    ui::RectOf(go)->SetSizeDelta({1032, height});
    auto* element = go->AddComponent<ui::LayoutElement>();
    // Minimum and preferred height are the same, so a layout that is short of space cannot squeeze
    // the row below the height its contents were placed for.
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
    return ui::RectOf(go);
}

// The shared picture tile of the home lists.
std::shared_ptr<engine::Prefab> PictureTilePrefab() {
    // Registers the tile on first need, so the builders do not depend on some earlier step having
    // done it. The check comes before the load and avoids registering again when the tile is
    // already there.
    if (!engine::Resources::HasVirtual(std::type_index(typeid(engine::Prefab)), HomeTiles::kPictureTile))
        HomeTiles::Register();
    return engine::Resources::Load<engine::Prefab>(HomeTiles::kPictureTile);
}

// A tile whose button would only get in the way (the card is the button, or nothing is).
void Inert(ImageView* view) {
    // Only the button component is switched off. The tile stays active and keeps drawing its
    // picture.
    if (auto* button = view->GetComponent<ui::Button>()) button->SetEnabled(false);
}

// A wide collection card: the banner or the cover over the whole card, optionally the picture
// count and title on a dark band, and optionally the closed look (a dimmed picture, the lock and
// the price), which is the tile's lock overlay.
ImageView* CollectionCard(const std::string& name, Transform* parent, bool withCaption, bool withLock) {
    // The work is done on an ordinary picture tile, whose caption and lock badge are moved and
    // restyled rather than replaced. Code that knows only ImageView can go on using the card
    // through the same fields.
    const Skin& skin = Skin::Instance();
    ImageView* view = HomeTiles::PictureTile(
        name, parent,
        {kCollectionCard, false, withCaption ? HomeTiles::Caption::Over : HomeTiles::Caption::None});
    GameObject* root = view->gameObject();
    root->AddComponent<PictureFit>()->view = view;
    Transform* frame = root->transform()->Find("Frame");

    // The caption is restyled only when the card was asked to have one and the tile really
    // provides it.
    if (ui::Text* caption = view->txtMess.Get(); caption && withCaption) {
        // Two lines from the top of a fixed box at the bottom: the count (after room for its
        // icon), then the title.
        caption->fontSize = TypeScale::button.pixelSize;
        caption->fontStyle = ui::Text::FontStyle::Bold;
        caption->alignment = ui::TextAnchor::UpperLeft;
        // On a 980-wide card the box is 900 wide and runs from 26 to 156 units above the bottom
        // edge.
        Anchored(caption->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-80, 130}, {0, 26});
        ui::Text* icon = UiKit::Icon("CountIcon", root->transform(), Icons::image, TypeScale::iconSmall,
                                     Palette::textLight);
        // The 60-unit box is centred 126 above the bottom, so its top is at 156, level with the
        // top of the caption box. That puts the icon beside the first line, the count.
        Anchored(icon->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 60}, {76, 126});
    }
    if (withLock && frame) {
        ui::Image* overlay = UiKit::Image("LockOverlay", frame, skin.white(), Faded(Palette::shadow, 0.45f));
        ui::RectOf(overlay)->Stretch();
        // The overlay covers the whole frame. If it caught raycasts, taps on a closed card would
        // stop here instead of reaching the card's button.
        overlay->raycastTarget = false;
        // The tile's own lock badge, made the centre of the closed look.
        if (ui::Image* lock = view->lockIcon.Get()) {
            // Passing false keeps the badge's local values instead of preserving its place on
            // screen; the next line then lays it out afresh inside the overlay.
            lock->transform()->SetParent(overlay->transform(), false);
            Centred(lock->gameObject(), {150, 150}, {0, 50});
            // The badge is switched on for good, since from now on its visibility follows the
            // overlay that contains it.
            lock->gameObject()->SetActive(true);
        }
        ui::Image* price = UiKit::Panel("Price", overlay->transform(), "pill", Palette::surface, false);
        Anchored(price->gameObject(), {1, 1}, {1, 1}, {1, 1}, {230, 88}, {-24, -24});
        price->raycastTarget = false;
        ui::Image* coin = UiKit::Image("Coin", price->transform(), skin.coinSmall());
        Anchored(coin->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 60}, {48, 0});
        coin->raycastTarget = false;
        ui::Text* cost =
            UiKit::Label("Cost", price->transform(), std::to_string(UnlockCollection::kCostUnlock),
                         TypeScale::button, Palette::coinDark);
        // The coin is 60 wide and centred at 48, so it ends at 78. The price starts at 84 and has
        // 230 - 84 - 16 = 130 units of the pill.
        ui::RectOf(cost)->Stretch(84, 0, 16, 0);
        // From here on `lockIcon` means the whole closed look, so showing or hiding it takes the
        // dimming, the badge and the price together. This has to come after the badge was read
        // from the same field above, or the badge would be lost.
        view->lockIcon = overlay;
        // A new card starts out looking open; whoever fills it switches the overlay on for a
        // closed collection.
        overlay->gameObject()->SetActive(false);
    }
    return view;
}

// The flags are captured by value because the lambda runs when a card is instantiated, long after
// this call has returned.
std::shared_ptr<engine::Prefab> CollectionCardPrefab(bool withCaption, bool withLock) {
    return std::make_shared<engine::Prefab>("CollectionCard", [withCaption, withLock](Transform* parent) {
        return CollectionCard("CollectionCard", parent, withCaption, withLock)->gameObject();
    });
}

// A picture tile with a "?" over its picture; the panel hides the mark when the picture is no
// mystery any more.
std::shared_ptr<engine::Prefab> MysteryTilePrefab() {
    return std::make_shared<engine::Prefab>("MysteryTile", [](Transform* parent) {
        ImageView* view =
            HomeTiles::PictureTile("MysteryTile", parent, {kPictureCell, true, HomeTiles::Caption::None});
        if (Transform* frame = view->transform()->Find("Frame")) {
            // The disc takes its name from a constant of MysteryImage, which is how the panel and
            // this tile agree on the object to look for. A literal name here could drift away from
            // it.
            ui::Image* disc = UiKit::Image(MysteryImage::kMarkName, frame, Skin::Instance().circle(),
                                           Faded(Palette::primaryDark, 0.8f));
            Centred(disc->gameObject(), {132, 132});
            disc->raycastTarget = false;
            UiKit::Label("Question", disc->transform(), "?", TypeScale::title, Palette::textLight);
            // Under the spinner, which must stay visible while the picture loads.
            disc->transform()->SetSiblingIndex(1);
        }
        return view->gameObject();
    });
}

// The message of an empty list: a large glyph over a line of text, in the middle of the list.
GameObject* EmptyMarker(Transform* list, const char* glyph, const std::string& key) {
    // Parented to the list and not to its scrolling content, so the message neither moves with the
    // scroll nor takes a place in the column.
    GameObject* marker = ui::CreateUI("Empty", list);
    Centred(marker, {900, 360}, {0, 80});
    ui::Text* icon =
        UiKit::Icon("Icon", marker->transform(), glyph, TypeScale::display, Faded(Palette::textLight, 0.85f));
    // In the 360-unit marker the glyph gets the upper 360 - 150 = 210 units and the text, below,
    // the lower 360 - 230 = 130, which leaves 20 between them.
    ui::RectOf(icon)->Stretch(0, 150, 0, 0);
    ui::Text* text = UiKit::Label("Text", marker->transform(), key, TypeScale::body, Palette::textLight);
    ui::RectOf(text)->Stretch(0, 0, 0, 230);
    Localized(text, key);
    marker->SetActive(false);
    return marker;
}

}  // namespace

// The component is added last, onto a page that is already hidden, so its fields are complete
// before it can wake. The picture data is taken from the scene once, here; replacing it on the
// scene afterwards is not passed on by this builder.
SelectCategorie* BuildCategoryPanel(Transform* parent, SelectImageScene* scene) {
    ui::RectTransform* page = Page(parent);
    const Header header = BuildHeader(page, "");
    ui::ScrollRect* list = Body(page);
    ui::RectTransform* grid = Grid(list->content->transform(), kPictureCell, 3);

    auto* panel = page->gameObject()->AddComponent<SelectCategorie>();
    panel->txtItemType = header.title;
    panel->btnSelectImage = PictureTilePrefab();
    panel->btnBackPreview = header.back;
    panel->allImage = scene->allImage;
    panel->preview = scene->preview;
    panel->viewContainer = grid;
    panel->sprPreview = scene->sprPreview;
    panel->selectScene = scene;
    scene->selectCategorie = panel;
    return panel;
}

// Cards lead to the panel given as `unlock`, so that one has to exist first. The grid is a single
// column because a card is nearly as wide as the list.
SelectCollection* BuildCollectionList(Transform* parent, SelectImageScene* scene, UnlockCollection* unlock) {
    ui::RectTransform* page = Page(parent);
    const Header header = BuildHeader(page, "Tab_Collections");
    ui::ScrollRect* list = Body(page);
    ui::RectTransform* grid = Grid(list->content->transform(), kCollectionCard, 1);

    auto* panel = page->gameObject()->AddComponent<SelectCollection>();
    panel->txtItemType = header.title;
    panel->btnBackPreview = header.back;
    panel->preview = scene->preview;
    panel->viewContainer = grid;
    panel->sprPreview = scene->sprPreview;
    // These cards carry both the caption and the closed look, since open and closed collections
    // share the list.
    panel->btnSelectType = CollectionCardPrefab(true, true);
    panel->unlock = unlock;
    panel->selectScene = scene;
    scene->selectCollection = panel;
    return panel;
}

// Rows appear in the column in the order they are created: card, unlock row, heading, grid. The
// result is not stored on the scene, so the caller must keep the returned pointer and pass it to
// BuildCollectionList and BuildMyPuzzle.
UnlockCollection* BuildCollectionPanel(Transform* parent, SelectImageScene* scene) {
    const Skin& skin = Skin::Instance();
    ui::RectTransform* page = Page(parent);
    const Header header = BuildHeader(page, "");
    ui::ScrollRect* list = Body(page);
    Transform* column = list->content->transform();

    // Ten units taller than the card centred in it, which leaves 5 above and 5 below.
    ui::RectTransform* heroRow = Row("Hero", column, kCollectionCard.y + 10);
    // Built without a caption or a lock: on this page the name goes in the header and the price on
    // the unlock button.
    ImageView* hero = CollectionCard("Card", heroRow, false, false);
    Centred(hero->gameObject(), kCollectionCard);
    Inert(hero);

    // The unlock row is the button, so hiding the button also closes its gap in the column.
    ui::RectTransform* unlockRow = Row("Unlock", column, 250);
    ui::Image* art = UiKit::Panel("UnlockButton", unlockRow, "button_pill", Palette::accent, false);
    // The pill covers 16 to 166 units from the top of the 250-unit row. The hint at the bottom
    // covers 174 to 244, so the two do not touch.
    Anchored(art->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {660, 150}, {0, -16});
    auto* buy = unlockRow->gameObject()->AddComponent<ui::Button>();
    // The button reacts through the image on the panel's first child, not on the panel's root.
    // Nothing checks that this child exists, so the line depends on how UiKit::Panel arranges its
    // children.
    buy->targetGraphic = art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    GameObject* line = ui::CreateUI("Line", art->transform());
    ui::RectOf(line)->Stretch(30, 0, 30, 6);
    auto* row = line->AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = 18;
    row->childAlignment = ui::TextAnchor::MiddleCenter;
    // Widths come from the layout and heights from each item's own size. The texts, given zero
    // width below, receive the width of their words, while the lock and the coin state a preferred
    // width of 44 and 64. Without forced expansion the items stay together in the middle, however
    // long the translated label is.
    row->childControlWidth = true;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    ui::Text* lock =
        UiKit::Icon("Lock", line->transform(), Icons::lock, TypeScale::iconSmall, Palette::textLight);
    ui::RectOf(lock)->SetSizeDelta({44, 80});
    lock->gameObject()->AddComponent<ui::LayoutElement>()->SetPreferredWidth(44);
    ui::Text* label =
        UiKit::Label("Label", line->transform(), "Button_Unlock", TypeScale::button, Palette::textLight);
    ui::RectOf(label)->SetSizeDelta({0, 80});
    // Lets the label run past its box instead of breaking into a second line inside the pill.
    label->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    Localized(label, "Button_Unlock");
    ui::Image* coin = UiKit::Image("Coin", line->transform(), skin.coinSmall());
    ui::RectOf(coin)->SetSizeDelta({64, 64});
    coin->raycastTarget = false;
    coin->gameObject()->AddComponent<ui::LayoutElement>()->SetPreferredWidth(64);
    // Uses the same constant as the price on a closed card, so the two places cannot show
    // different amounts.
    ui::Text* cost = UiKit::Label("Cost", line->transform(), std::to_string(UnlockCollection::kCostUnlock),
                                  TypeScale::button, Palette::textLight);
    ui::RectOf(cost)->SetSizeDelta({0, 80});
    cost->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    ui::Text* hint =
        UiKit::Label("Hint", unlockRow, "Collection_Unlock_Content", TypeScale::caption, Palette::textLight);
    Anchored(hint->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-60, 70}, {0, 6});
    Localized(hint, "Collection_Unlock_Content");

    ui::RectTransform* titleRow = Row("PicturesTitle", column, 90);
    ui::Text* pictures = UiKit::Label("Text", titleRow, "Pictures", TypeScale::heading, Palette::textLight,
                                      ui::TextAnchor::MiddleLeft);
    ui::RectOf(pictures)->Stretch(12, 0, 0, 0);
    Localized(pictures, "Pictures");
    ui::RectTransform* grid = Grid(column, kPictureCell, 3);

    auto* panel = page->gameObject()->AddComponent<UnlockCollection>();
    panel->mainImg = hero;
    panel->txtItemType = header.title;
    panel->btnBackPreview = header.back;
    panel->allImage = scene->allImage;
    panel->preview = scene->preview;
    panel->viewContainer = grid;
    panel->sprPreview = scene->sprPreview;
    // The same-named field holds a wide card in the collection list; here it holds a picture tile,
    // because this grid shows the pictures of one collection.
    panel->btnSelectType = PictureTilePrefab();
    panel->btnUnlock = buy;
    panel->selectScene = scene;
    return panel;
}

// Laid out like the category panel, but with tiles that carry the question mark and with a
// material for drawing the pictures as mysteries.
MysteryImage* BuildMysteryPanel(Transform* parent, SelectImageScene* scene) {
    ui::RectTransform* page = Page(parent);
    const Header header = BuildHeader(page, "");
    ui::ScrollRect* list = Body(page);
    ui::RectTransform* grid = Grid(list->content->transform(), kPictureCell, 3);

    auto* panel = page->gameObject()->AddComponent<MysteryImage>();
    panel->txtItemType = header.title;
    panel->btnSelectImage = MysteryTilePrefab();
    panel->btnBackPreview = header.back;
    panel->allImage = scene->allImage;
    panel->preview = scene->preview;
    panel->viewContainer = grid;
    panel->sprPreview = scene->sprPreview;
    panel->selectScene = scene;
    // The scene's material wins when it is set; otherwise one is made from the shader, so the
    // panel does not depend on the scene having it.
    panel->mysteryMat =
        scene->mysteryMat ? scene->mysteryMat : engine::Material::FromShader("Custom/Mystery");
    scene->mysteryImage = panel;
    return panel;
}

MyPuzzle* BuildMyPuzzle(Transform* parent, SelectImageScene* scene, UnlockCollection* unlock) {
    ui::RectTransform* page = Page(parent);
    const Header header = BuildHeader(page, "Tab_My_Puzzles");

    GameObject* tabs = ui::CreateUI("Tabs", page);
    // The strip starts 180 units below the top and ends at 280. The lists start at 170 + 130 =
    // 300, so 20 units separate them.
    Anchored(tabs, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, -kHeader - 10});
    auto* group = tabs->AddComponent<ui::ToggleGroup>();
    GameObject* lists = ui::CreateUI("Lists", page);
    ui::RectOf(lists)->Stretch(0, 0, 0, kHeader + 130);

    // Added before the lists exist so that the loop can write straight into its arrays. This works
    // because the page is hidden, so the component does not wake half filled.
    auto* panel = page->gameObject()->AddComponent<MyPuzzle>();
    struct ListSpec {
        const char* name;
        const char* tabKey;
        const char* glyph;
        const char* emptyKey;
    };
    // An entry's position here is its index in the panel's arrays. The collections entry has to
    // sit at MyPuzzle::kCollections, since the loop uses that index to choose the card grid;
    // reordering the entries means changing both.
    const std::array<ListSpec, 3> specs{
        {{"Completed", "Completed", Icons::trophy, "Empty_Completed"},
         {"InProgress", "In_Progress", Icons::puzzle, "Empty_In_Progress"},
         {"Collections", "Tab_Collections", Icons::star, "Empty_Collections"}}};
    for (size_t i = 0; i < specs.size(); ++i) {
        const ListSpec& spec = specs[i];
        ui::Toggle* tab = UiKit::TabToggle(std::string(spec.name) + "Tab", tabs->transform(), spec.tabKey);
        // The centres fall at -340, 0 and 340. With tabs 320 wide that leaves 20 between
        // neighbours and 1000 units in total.
        Centred(tab->gameObject(), {320, 96}, {-340.f + 340.f * static_cast<float>(i), 0});
        // The page is hidden while it is built: look among inactive objects too.
        if (ui::Text* label = tab->gameObject()->GetComponentInChildren<ui::Text>(true))
            Localized(label, spec.tabKey);
        tab->SetGroup(group);
        // Only the first tab starts on, as a group with one choice expects. It is set without
        // notifying, so no handler runs while the other lists are still missing.
        tab->SetIsOnWithoutNotify(i == 0);

        ui::ScrollRect* list = UiKit::VerticalList(spec.name, lists->transform(), 28);
        // The three lists fill the same area on top of one another, so the panel has to show one
        // at a time.
        ui::RectOf(list)->Stretch();
        const bool collections = i == MyPuzzle::kCollections;
        ui::RectTransform* grid = Grid(list->content->transform(),
                                       collections ? kCollectionCard : kPictureCell, collections ? 1 : 3);
        // Toggle, list, empty message and grid share one index, which is how a chosen tab finds
        // its content.
        panel->lstToggle[i] = tab;
        panel->lstScroll[i] = list->gameObject();
        panel->lstEmpty[i] = EmptyMarker(list->transform(), spec.glyph, spec.emptyKey);
        panel->container[i] = grid;
    }
    panel->btnSelectImage = PictureTilePrefab();
    // Cards here have neither a caption nor a lock, unlike those of the collection list.
    panel->btnSelectType = CollectionCardPrefab(false, false);
    panel->selectImage = scene;
    panel->preview = scene->preview;
    panel->imgPreview = scene->sprPreview;
    panel->unlock = unlock;
    panel->listPanel = page;
    panel->btnBack = header.back;
    return panel;
}

LastestGame* BuildLastestGame(Transform* parent, SelectImageScene* scene) {
    const Skin& skin = Skin::Instance();
    ui::Image* art = UiKit::Panel("LastestGame", parent, "card", Palette::surface, false);
    GameObject* card = art->gameObject();
    // Only the card is switched off, before any component is added to it, so LastestGame cannot
    // wake without its fields.
    card->SetActive(false);
    Anchored(card, {1, 1}, {1, 1}, {1, 1}, kLastCard, {LastestGame::kHiddenX, -kLastCardTop});

    ImageView* picture = HomeTiles::PictureTile("Picture", card->transform(), {{190, 190}, false});
    // A 190-unit picture centred in the 230-unit card leaves 20 above and below, the same as its
    // left margin.
    Anchored(picture->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {190, 190}, {20, 0});
    Inert(picture);
    ui::Text* title = UiKit::Label("Continue", card->transform(), "Button_Continue", TypeScale::heading,
                                   Palette::textDark, ui::TextAnchor::MiddleLeft);
    // The left edge clears the picture, which ends at 20 + 190 = 210. The right inset of 130
    // clears the play disc, whose edge is 74 + 52 = 126 from the side. The title stands on the
    // percentage: its box begins 112 units above the bottom, exactly where the box below ends.
    ui::RectOf(title)->Stretch(236, 112, 130, 28);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::caption.pixelSize;
    title->resizeTextMaxSize = TypeScale::heading.pixelSize;
    Localized(title, "Button_Continue");
    ui::Text* percent = UiKit::Label("Percent", card->transform(), "", TypeScale::button, Palette::accent,
                                     ui::TextAnchor::MiddleLeft);
    ui::RectOf(percent)->Stretch(236, 30, 130, 118);
    ui::Image* disc = UiKit::Image("Play", card->transform(), skin.circle(), Palette::accent);
    Anchored(disc->gameObject(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {104, 104}, {-74, 0});
    // The disc is decoration: a tap on it should go to the card's button.
    disc->raycastTarget = false;
    ui::Text* play =
        UiKit::Icon("Icon", disc->transform(), Icons::play, TypeScale::iconSmall, Palette::textLight);
    // The triangle's weight sits left of its box; nudged so it looks centred in the disc.
    ui::RectOf(play)->Stretch(8, 0, 0, 0);

    auto* button = card->AddComponent<ui::Button>();
    button->targetGraphic = art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    auto* tile = card->AddComponent<LastestGame>();
    tile->txtPercent = percent;
    tile->selectImage = scene;
    tile->imgView = picture;
    // The callback holds a Ref instead of a bare pointer and checks it on each tap, so a tap that
    // finds the tile gone does nothing.
    engine::Ref<LastestGame> tileRef = tile;
    button->onClick.AddListener(tile, [tileRef] {
        if (LastestGame* t = tileRef.Get()) t->ShowImage();
    });
    scene->lastedGame = tile;
    return tile;
}

}  // namespace CollectionPrefabs
