/*
 * Builds the home screen's object tree in code and stores the parts that change later in the
 * SelectImageScene component. Register ties resource paths to builder functions, and Build runs
 * when the scene's prefab is made. Build calls the helpers in a fixed order, because siblings
 * added later draw on top and because later steps read what earlier ones left in the scene, such
 * as the tab toggles, the panel list and the coin target. Listeners reach the scene through a Ref
 * that they test on each call.
 */
#include "game/scenes/home/HomeScene.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PagedScroll.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/catalog/PieceSizes.h"
#include "game/home/HomeKeys.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/HelpOverlayPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/HomePanels.h"
#include "game/scenes/home/HomeTiles.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/Breathe.h"
#include "game/shell/FixedButton.h"
#include "game/shell/ReservedStrip.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

using UiKit::Anchored;
using UiKit::Localized;

// Both bar heights come from HomePanels, which insets its settings layer by the same values; a
// separate number here would leave that layer and the pages covering different areas.
constexpr float kTopBar = HomePanels::kTopBarHeight;
constexpr float kTabBar = HomePanels::kTabBarHeight;
// The piece-count picker: its frame, the clip inside the frame's corners, one cell and the gap.
constexpr float kPickerWidth = 1000.f;
constexpr float kPickerClipInset = 30.f;
constexpr float kPickerCell = 220.f;
constexpr float kPickerGap = 20.f;
// The loading pill just above the tab bar, with its margins: the room the pages leave it.
constexpr float kPreloadGap = 16.f;
constexpr float kPreloadHeight = 64.f;
// The pill's height plus a margin below and above it: 64 + 2 * 16 = 96 units.
constexpr float kPreloadStrip = kPreloadHeight + 2 * kPreloadGap;
constexpr float kPreviewSide = 760.f;
constexpr const char* kCoinPath = "Scenes/Home/Coin";

// A fixed-height row of a vertical list.
ui::RectTransform* Row(const std::string& name, Transform* parent, float height) {
    GameObject* go = ui::CreateUI(name, parent);
    auto* rt = ui::RectOf(go);
    rt->SetSizeDelta({1032, height});
    // Minimum and preferred height are both set, so the list's layout neither squeezes nor guesses
    // the row's height.
    auto* le = go->AddComponent<ui::LayoutElement>();
    le->SetPreferredHeight(height);
    le->SetMinHeight(height);
    return rt;
}

// The key serves as the label's first text and is then passed to Localized, so callers give a
// translation key and not finished words.
ui::Text* SectionTitle(const std::string& name, Transform* list, const std::string& key) {
    ui::RectTransform* row = Row(name, list, 90);
    ui::Text* t = UiKit::Label(name + "_text", row, key, TypeScale::heading, Palette::textLight,
                               ui::TextAnchor::MiddleLeft);
    ui::RectOf(t)->Stretch(12, 0, 0, 0);
    return Localized(t, key);
}

// Thin white lines over the preview showing how the picture will be cut at a piece count.
std::shared_ptr<engine::Sprite> GridOverlay(int perSide) {
    // Small: the lines are one pixel here and the preview scales them to a hairline.
    constexpr int n = 300;
    auto tex = std::make_shared<engine::Texture2D>(n, n);
    // The empty pixels are white with zero alpha, not black, so when the picture is scaled and
    // neighbours are blended the lines don't pick up a dark fringe.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) tex->SetPixel32(x, y, {255, 255, 255, 0});
    // Starting at 1 and stopping before perSide leaves the outer border without a line; a perSide
    // of 1 gives a blank overlay.
    for (int i = 1; i < perSide; ++i) {
        // Integer division rounds each line down to a whole pixel: with perSide 8 the first two
        // land on 37 and 75. As i stays below perSide, the result stays below n.
        const int at = i * n / perSide;
        for (int t = 0; t < n; ++t) {
            tex->SetPixel32(std::clamp(at, 0, n - 1), t, {255, 255, 255, 170});
            tex->SetPixel32(t, std::clamp(at, 0, n - 1), {255, 255, 255, 170});
        }
    }
    tex->Apply();
    return engine::Sprite::Create(tex, {0, 0, float(n), float(n)}, {0.5f, 0.5f}, 1.f);
}

// A tab of the bottom bar: an icon over a caption, lit when on.
ui::Toggle* Tab(const std::string& name, Transform* bar, const char* glyph, const std::string& key,
                ui::ToggleGroup* group) {
    GameObject* go = ui::CreateUI(name, bar);
    // A fully transparent image over the whole tab takes the taps, so the space around the icon
    // and caption works too. The lit pill is kept out of raycasts for the same reason.
    auto* hit = go->AddComponent<ui::Image>();
    hit->color = Color::clear();
    auto* le = go->AddComponent<ui::LayoutElement>();
    le->SetFlexibleWidth(1);
    ui::Image* lit = UiKit::Image(name + "_lit", go->transform(), Skin::Instance().pill(), Palette::Hex(0x4A7BFF, 0.16f));
    lit->type = ui::Image::Type::Sliced;
    lit->raycastTarget = false;
    ui::RectOf(lit)->Stretch(14, 18, 14, 18);
    ui::Text* icon = UiKit::Icon(name + "_icon", go->transform(), glyph, TypeScale::icon, Palette::primary);
    // Insets run left, bottom, right, top. In a tab 200 high the icon takes 70 to 180 from the
    // bottom and the caption 18 to 80.
    ui::RectOf(icon)->Stretch(0, 70, 0, 20);
    ui::Text* caption = UiKit::Label(name + "_caption", go->transform(), key, TypeScale::caption, Palette::textDark);
    ui::RectOf(caption)->Stretch(0, 18, 0, 120);
    Localized(caption, key);
    auto* toggle = go->AddComponent<ui::Toggle>();
    toggle->targetGraphic = hit;
    toggle->graphic = lit;
    toggle->SetGroup(group);
    return toggle;
}

// A dialog that rises from below the screen over a dimmed backdrop; the dialog is the backdrop's
// last child, as the scene's dialog toggle expects.
struct Dialog {
    // The object to switch on and off for the whole dialog; the box inside it is the parent for
    // the dialog's contents.
    GameObject* backdrop;
    ui::RectTransform* box;
};

// Makes the shared shell: backdrop, box, title and close button. The callers add their contents to
// the returned box. The shell ends inactive, and closing runs onClose instead of hiding anything
// here, so the scene stays in charge of the dialog's state.
Dialog BuildDialog(const std::string& name, Transform* parent, Vector2 size, const std::string& titleKey,
                   std::function<void()> onClose) {
    GameObject* backdrop = ui::CreateUI(name, parent);
    ui::RectOf(backdrop)->Stretch();
    // The dimming image stays a raycast target, unlike the decorations elsewhere, so a tap beside
    // the box lands on it and not on the pages underneath.
    auto* dim = backdrop->AddComponent<ui::Image>();
    dim->color = Palette::overlayDim;
    ui::Image* art = UiKit::Panel(name + "_box", backdrop->transform(), "panel", Palette::surface, false);
    ui::RectTransform* box = Anchored(art->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    ui::Text* title = UiKit::Label("Title", box, titleKey, TypeScale::title, Palette::textDark);
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 130}, {0, -40});
    Localized(title, titleKey);
    ui::Button* close = UiKit::IconButton("Close", box, Icons::close, Palette::textMuted);
    // Centred 30 inside the corner and 110 wide, the close button overhangs the box by 25 on both
    // sides.
    Anchored(close->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {110, 110}, {-30, -30});
    close->onClick.AddListener(std::move(onClose));
    backdrop->SetActive(false);
    return {backdrop, box};
}

// A text button with an icon at its left end; the label is moved right to make room. The label
// isn't localized here: both callers pass a number built from a scene constant.
ui::Button* CoinButton(const std::string& name, Transform* parent, const std::string& label, Color color,
                       const std::shared_ptr<engine::Sprite>& icon) {
    ui::Button* b = UiKit::TextButton(name, parent, label, color, true);
    if (ui::Text* t = b->gameObject()->GetComponentInChildren<ui::Text>(true)) ui::RectOf(t)->Stretch(120, 0, 40, 0);
    ui::Image* img = UiKit::Image(name + "_icon", b->transform(), icon);
    Anchored(img->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {84, 84}, {90, 0});
    img->raycastTarget = false;
    return b;
}

// Builds the first tab's page. The category strip and the picture grid are left empty: the scene
// receives their containers together with the tile prefabs for them.
void BuildLibrary(SelectImageScene* scene, Transform* pages) {
    ui::ScrollRect* list = UiKit::VerticalList("Library", pages, 28);
    ui::RectTransform* rt = ui::RectOf(list);
    rt->Stretch();
    scene->allImage = rt;
    // The library must be the first entry in the panel list. HomePanels::Build later appends the
    // calendar, the collections and my puzzles, which gives the same order as the tabs.
    scene->panel.push_back(list->gameObject());
    Transform* content = list->content->transform();

    // The carousel: today's picture first, then three categories, one page each.
    ui::RectTransform* carouselRow = Row("CarouselRow", content, 560);
    ui::ScrollRect* carousel = UiKit::HorizontalStrip("Carousel", carouselRow, 0);
    ui::RectOf(carousel)->Stretch();
    // Inertia is off so the strip doesn't coast on by itself after a swipe while PagedScroll
    // handles the pages.
    carousel->inertia = false;
    // With no padding and no spacing, tiles 1032 wide sit exactly one page apart: page 2 starts at
    // 2064. Any padding here would shift the pages against the row.
    if (auto* h = carousel->content->gameObject()->GetComponent<ui::HorizontalLayoutGroup>()) h->padding = {0, 0, 0, 0};
    auto* paged = carousel->gameObject()->AddComponent<ui::PagedScroll>();
    scene->topScroll = paged;
    for (int i = 0; i < 4; ++i) {
        // Each page is a tile of its own, so a page without a picture leaves the carousel.
        ImageView* view = HomeTiles::PictureTile("Top" + std::to_string(i), carousel->content->transform(),
                                                 {{1032, 560}, false, HomeTiles::Caption::Over});
        // The caption is optional on a tile, hence the test. On these wide tiles it moves to the
        // lower left and takes the title size.
        if (ui::Text* caption = view->txtMess.Get()) {
            caption->alignment = ui::TextAnchor::LowerLeft;
            caption->fontSize = TypeScale::title.pixelSize;
        }
        if (i == 0) {
            // The completed mark is the daily tile's last child.
            ui::Image* done = UiKit::Image("Done", view->transform(), Skin::Instance().tickBadge());
            Anchored(done->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {110, 110}, {-70, -70});
            done->raycastTarget = false;
            done->gameObject()->SetActive(false);
        }
        scene->ListTopImgView.push_back(view);
    }
    // Slots 0, 1 and 8 are assigned in this function, so the list must hold at least nine entries
    // before the first assignment. It is grown when short and never cut.
    if (scene->listScroll.size() < 9) scene->listScroll.resize(9);
    scene->listScroll[8] = carousel;

    SectionTitle("CategoriesTitle", content, "Categories");
    ui::RectTransform* stripRow = Row("CategoryRow", content, 420);
    ui::ScrollRect* strip = UiKit::HorizontalStrip("CategoryStrip", stripRow, 24);
    ui::RectOf(strip)->Stretch();
    scene->catelogyContainer = strip->content.Get();
    // Loading by path relies on HomeTiles::Register having run, which HomeScene::Register does
    // before it registers this scene's own path.
    scene->btnSelectType = engine::Resources::Load<engine::Prefab>(HomeTiles::kCategoryTile);
    scene->listScroll[1] = strip;

    // The way into the mystery pictures: a banner card of its own.
    ui::RectTransform* mysteryRow = Row("MysteryRow", content, 220);
    ui::Image* art = UiKit::Panel("Mystery", mysteryRow, "card", Palette::primaryDark);
    auto* mystery = art->gameObject()->AddComponent<ui::Button>();
    // The visible art is the Image on the panel's first child, so that is what the button tints.
    // The picker further down recolours its cells through the same child.
    mystery->targetGraphic = art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    ui::Text* q = UiKit::Icon("Icon", art->transform(), Icons::image, TypeScale::iconLarge, Palette::coin);
    Anchored(q->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {160, 160}, {120, 0});
    ui::Text* mtitle = UiKit::Label("Title", art->transform(), "Mystery_Puzzles", TypeScale::heading,
                                    Palette::textLight, ui::TextAnchor::MiddleLeft);
    ui::RectOf(mtitle)->Stretch(230, 0, 40, 0);
    Localized(mtitle, "Mystery_Puzzles");
    engine::Ref<SelectImageScene> sceneRef = scene;
    // The listener holds a Ref and not the raw pointer, and tests it at the tap, so a tap with no
    // scene behind it does nothing.
    mystery->onClick.AddListener([sceneRef] {
        if (SelectImageScene* s = sceneRef.Get()) s->showMystery();
    });

    SectionTitle("PicturesTitle", content, "Pictures");
    GameObject* gridObj = ui::CreateUI("Grid", content);
    ui::RectOf(gridObj)->SetSizeDelta({1032, 0});
    auto* grid = gridObj->AddComponent<ui::GridLayoutGroup>();
    // Three columns fill the list's width exactly: 3 * 330 + 2 * 21 = 1032. Change the cell, the
    // gap or the column count together.
    grid->cellSize = {330, 330};
    grid->spacing = {21, 21};
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    // The grid starts with zero height and takes it from its rows: four pictures make two rows, 2
    // * 330 + 21 = 681 units. Without the fitter the list would not grow with the pictures.
    gridObj->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scene->viewContainer = ui::RectOf(gridObj);
    scene->btnSelectImage = engine::Resources::Load<engine::Prefab>(HomeTiles::kPictureTile);
    scene->listScroll[0] = list;
}

// Builds the page for one chosen picture, from the top down at fixed offsets: the frame, the
// piece-count picker, then the reward beside the play button. It ends inactive, and the sprites
// for the picture and its cut lines are still unset.
void BuildPreview(SelectImageScene* scene, Transform* pages) {
    GameObject* root = ui::CreateUI("Preview", pages);
    ui::RectOf(root)->Stretch();
    scene->preview = ui::RectOf(root);
    engine::Ref<SelectImageScene> sceneRef = scene;

    ui::Button* back = UiKit::IconButton("Back", root->transform(), Icons::back, Palette::textDark);
    Anchored(back->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {130, 130}, {95, -80});
    scene->btnBackPreview = back;
    ui::Text* title = UiKit::Label("Title", root->transform(), "Preview_Title", TypeScale::title, Palette::textLight);
    // The width is the page's less 400, which keeps 200 free on either side; the back button
    // reaches 160 from the left.
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {-400, 130}, {0, -80});
    Localized(title, "Preview_Title");

    ui::Image* frameArt = UiKit::Panel("Frame", root->transform(), "card", Palette::surface, false);
    // The frame is 800 square and starts 160 down, so it ends at 960, 25 above the picker at 985.
    // A larger kPreviewSide would run into the picker.
    ui::RectTransform* frame =
        Anchored(frameArt->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kPreviewSide + 40, kPreviewSide + 40},
                 {0, -160});
    ui::Image* picture = UiKit::Image("Picture", frame, nullptr);
    ui::RectOf(picture)->Stretch(20, 20, 20, 20);
    picture->raycastTarget = false;
    scene->sprPreview = picture;
    scene->mysteryMat = engine::Material::FromShader("Custom/Mystery");
    // The overlay has the same inset as the picture and is added after it, so the lines fall on
    // top and in register. Neither takes raycasts, which leaves the press to the frame's
    // FixedButton.
    ui::Image* overlay = UiKit::Image("Grid", frame, nullptr);
    ui::RectOf(overlay)->Stretch(20, 20, 20, 20);
    overlay->raycastTarget = false;
    scene->grid = overlay;
    // Holding the picture shows it without the cut lines.
    auto* peek = frameArt->gameObject()->AddComponent<FixedButton>();
    peek->onPressedChanged.AddListener(peek, [gridRef = engine::Ref<ui::Image>(overlay)](bool held) {
        // Disabling the image component keeps its sprite, so releasing the press brings the same
        // lines back.
        if (ui::Image* g = gridRef.Get()) g->SetEnabled(!held);
    });
    // One overlay for each entry of the table, in table order. The picker makes its cells by the
    // same running index, so the two must keep the same order.
    for (const PieceSize& s : PieceSizes::kTable) scene->lstSprGrid.push_back(GridOverlay(s.perSide));

    GameObject* badge = ui::CreateUI("Progress", frame);
    Anchored(badge, {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-40, -40});
    ui::Image* pill = badge->AddComponent<ui::Image>();
    pill->sprite = Skin::Instance().pill();
    pill->type = ui::Image::Type::Sliced;
    pill->color = Palette::Hex(0x000000, 0.6f);
    scene->previewBadgeText = UiKit::Label("Percent", badge->transform(), "", TypeScale::body, Palette::textLight);
    badge->SetActive(false);
    scene->previewBadge = badge;
    ui::Image* done = UiKit::Image("Done", frame, Skin::Instance().tickBadge());
    Anchored(done->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {120, 120}, {-90, -90});
    done->gameObject()->SetActive(false);
    scene->previewDone = done->gameObject();

    // The piece-count picker: six cells in a frame of its own, the one in the middle is the choice.
    // The frame's clip sits inside its rounded corners, so a cell that slides out is cut by the
    // frame and never by the screen's edge; the padding lets the first and last cells centre.
    Color frameTint = Palette::surface;
    frameTint.a = 0.35f;
    // Frame and picker are siblings with the same anchors, size and offset, the frame first so
    // that it lies behind the cells. Move or resize both together.
    ui::Image* pickerFrame = UiKit::Panel("PickerFrame", root->transform(), "card", frameTint, false);
    Anchored(pickerFrame->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kPickerWidth, 220}, {0, -985});
    ui::ScrollRect* picker = UiKit::HorizontalStrip("Picker", root->transform(), kPickerGap);
    Anchored(picker->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kPickerWidth, 220}, {0, -985});
    ui::RectOf(picker->viewport.Get())->Stretch(kPickerClipInset, 0, kPickerClipInset, 0);
    // The clip is 1000 - 2 * 30 = 940 wide, so the padding is (940 - 220) / 2 = 360. The first
    // cell's centre is then at 360 + 110 = 470, the middle of the clip; the right padding does the
    // same for the last cell.
    const float sidePadding = (kPickerWidth - 2 * kPickerClipInset - kPickerCell) / 2;
    if (auto* h = picker->content->gameObject()->GetComponent<ui::HorizontalLayoutGroup>()) {
        // Above and below, 20 + 180 + 20 fills the strip's height of 220.
        h->padding = {sidePadding, sidePadding, 20, 20};
        h->childAlignment = ui::TextAnchor::MiddleLeft;
    }
    auto* paged = picker->gameObject()->AddComponent<ui::PagedScroll>();
    // Cells lie 240 apart, much closer than the strip is wide, so one swipe may pass several
    // counts here, unlike in the carousel.
    paged->onePagePerSwipe = false;
    scene->scrollView = paged;
    for (int i = 0; i < PieceSizes::kCount; ++i) {
        ui::Image* cell = UiKit::Panel("Count" + std::to_string(i), picker->content->transform(), "button",
                                       Palette::surface, false);
        ui::RectOf(cell)->SetSizeDelta({kPickerCell, 180});
        ui::Text* n = UiKit::Label("Number", cell->transform(), std::to_string(PieceSizes::At(i).pieces),
                                   TypeScale::title, Palette::primaryDark);
        ui::RectOf(n)->Stretch(0, 40, 0, 0);
        ui::Text* icon = UiKit::Icon("Icon", cell->transform(), Icons::puzzle, TypeScale::iconSmall, Palette::textMuted);
        ui::RectOf(icon)->Stretch(0, 0, 0, 120);
        auto* tap = cell->gameObject()->AddComponent<ui::Button>();
        // The page listener below sets the cells' colours; a button transition would tint them as
        // well and could undo the highlight.
        tap->transition = ui::Selectable::Transition::None;
        // A tap scrolls to the cell instead of setting the choice itself, so tapping and swiping
        // both go through the pager. The index is captured by value because the loop variable
        // changes.
        tap->onClick.AddListener([sceneRef, i] {
            if (SelectImageScene* s = sceneRef.Get())
                if (ui::PagedScroll* p = s->scrollView.Get()) p->GoToPage(i);
        });
    }
    // The chosen count is lit; the others stay white.
    paged->onPageChanged.AddListener(paged, [content = engine::Ref<ui::RectTransform>(picker->content.Get())](int page) {
        ui::RectTransform* cells = content.Get();
        if (!cells) return;
        // A cell's position among the children is its page number, so the strip's content must
        // hold nothing but the cells, in order. A page outside the range leaves them all unlit.
        for (int k = 0; k < cells->childCount(); ++k) {
            GameObject* cell = cells->GetChild(k)->gameObject();
            const bool on = k == page;
            if (auto* art = cell->transform()->childCount() > 0
                                ? cell->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>()
                                : nullptr)
                art->color = on ? Palette::primary : Palette::surface;
            // A cell has two texts, the number and the puzzle icon. When lit they share one
            // colour; when unlit the font tells them apart, so that each gets its own colour back.
            for (ui::Text* t : cell->GetComponentsInChildren<ui::Text>())
                t->color = on ? Palette::textLight : (t->font == engine::FontFace::Icons ? Palette::textMuted
                                                                                          : Palette::primaryDark);
        }
    });

    // The reward of this count, then the way into the game.
    GameObject* reward = ui::CreateUI("Reward", root->transform());
    // The reward spans 500 to 160 left of the centre line. The play button, 560 wide around +160,
    // starts 120 left of it, which leaves a gap of 40.
    Anchored(reward, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {340, 170}, {-330, -1250});
    ui::Image* coin = UiKit::Image("Coin", reward->transform(), Skin::Instance().coin());
    Anchored(coin->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {90, 90}, {70, 0});
    ui::Text* cost = UiKit::Label("Cost", reward->transform(), "5", TypeScale::title, Palette::coin,
                                  ui::TextAnchor::MiddleLeft);
    ui::RectOf(cost)->Stretch(135, 0, 0, 0);
    // Overflow lets a long amount run on in one line instead of wrapping inside the 205 units
    // beside the coin.
    cost->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    scene->txtCost = cost;
    ui::Button* play = UiKit::TextButton("Play", root->transform(), "Button_Play", Palette::accent, true);
    // Pivoted at its centre, so it breathes in place.
    Anchored(play->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {560, 170}, {160, -1250 - 85});
    play->gameObject()->AddComponent<Breathe>();
    if (ui::Text* t = play->gameObject()->GetComponentInChildren<ui::Text>(true)) Localized(t, "Button_Play");
    scene->btnPlay = play;
    // Hidden last, once the whole page is wired; the scene keeps the root as its preview.
    root->SetActive(false);
}

// Builds the unlock dialog and the one for too few coins. The second is added later to the same
// canvas, so it draws over the first if both are open. The action buttons get no listeners here;
// they are handed to the scene.
void BuildUnlockDialogs(SelectImageScene* scene, Transform* canvas) {
    engine::Ref<SelectImageScene> sceneRef = scene;
    Dialog unlock = BuildDialog("UnlockPanel", canvas, {900, 1180}, "Unlock_Title", [sceneRef] {
        if (SelectImageScene* s = sceneRef.Get()) s->unLockClicked();
    });
    ui::Image* frame = UiKit::Image("PictureFrame", unlock.box, Skin::Instance().cardMask());
    frame->type = ui::Image::Type::Sliced;
    // The picture ends 190 + 560 = 750 below the top of a box 1180 high, 430 from the bottom. The
    // coin button reaches up to 370, so 60 remain between them.
    Anchored(frame->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {560, 560}, {0, -190});
    // The mask clips the picture, its child, to the card's shape. Showing the mask's own graphic
    // keeps the card visible while no picture is set.
    frame->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;
    ui::Image* picture = UiKit::Image("Picture", frame->transform(), nullptr);
    ui::RectOf(picture)->Stretch();
    scene->unlockImg = picture;
    // The price shown comes from the scene's constant, so a change to the constant changes the
    // label too.
    ui::Button* coins = CoinButton("UnlockCoin", unlock.box, std::to_string(SelectImageScene::kUnlockCost),
                                   Palette::coinDark, Skin::Instance().coin());
    // The two buttons stack from the bottom: the video one takes 50 to 200, this one 220 to 370.
    Anchored(coins->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {620, 150}, {0, 220});
    scene->btnUnlockCoin = coins;
    ui::Button* video = UiKit::TextButton("UnlockVideo", unlock.box, "Watch_Video", Palette::primary, true);
    Anchored(video->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {620, 150}, {0, 50});
    if (ui::Text* t = video->gameObject()->GetComponentInChildren<ui::Text>(true)) Localized(t, "Watch_Video");
    scene->btnUnlockVideo = video;
    scene->unlockPanel = unlock.backdrop;

    Dialog ads = BuildDialog("WatchAdsPanel", canvas, {900, 760}, "Not_Enough_Coins", [sceneRef] {
        if (SelectImageScene* s = sceneRef.Get()) s->watchAdsClicked();
    });
    ui::Text* body = UiKit::Label("Body", ads.box, "Get_Coins_Content", TypeScale::body, Palette::textDark);
    Anchored(body->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-120, 260}, {0, -190});
    Localized(body, "Get_Coins_Content");
    // As with the unlock price, the amount offered is read from the scene's constant and not typed
    // in.
    ui::Button* watch = CoinButton("WatchAds", ads.box, "+" + std::to_string(SelectImageScene::kWatchAdsReward),
                                   Palette::primary, Skin::Instance().coin());
    Anchored(watch->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {620, 150}, {0, 70});
    scene->btnWatchAdsPanel = watch;
    scene->watchAdsPanel = ads.backdrop;
}

// The pill stands 200 + 16 = 216 above the canvas's bottom edge and ends at 280, inside the 96
// units reserved over the tab bar. It takes no raycasts itself.
void BuildPreloadPill(SelectImageScene* scene, Transform* canvas) {
    ui::Image* pill = UiKit::Panel("PanelLoad", canvas, "pill", Palette::Hex(0x000000, 0.55f), false);
    Anchored(pill->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, kPreloadHeight},
             {0, kTabBar + kPreloadGap});
    pill->raycastTarget = false;
    scene->textLoad = UiKit::Label("TextLoad", pill->transform(), "Loading : 0/20", TypeScale::caption,
                                   Palette::textLight);
    // The scene's own progress function is called for a count of zero straight away, so the label
    // doesn't depend on the literal above.
    SelectImageScene::ShowPreloadProgress(scene->textLoad.Get(), 0);
    scene->panelLoad = pill->gameObject();
}

}  // namespace

// Must run before the scene's path is loaded, because Build loads the tile and coin prefabs by
// path. The functions given here run when a prefab is made, not at registration.
void HomeScene::Register() {
    HomeTiles::Register();
    engine::Prefab::Register(kCoinPath, [](Transform* parent) {
        ui::Image* coin = UiKit::Image("Coin", parent, Skin::Instance().coin());
        ui::RectOf(coin)->SetSizeDelta({90, 90});
        // Flying coins pass over buttons, so they must not catch taps.
        coin->raycastTarget = false;
        return coin->gameObject();
    });
    engine::Prefab::Register(SelectImageScene::kPath, [](Transform* parent) { return Build(parent); });
}

GameObject* HomeScene::Build(Transform* parent) {
    GameObject* root = GameObject::Create("SelectImageScene", parent);
    auto* scene = root->AddComponent<SelectImageScene>();
    ui::Canvas* canvas = UiKit::SceneCanvas(root->transform());
    Transform* c = canvas->transform();

    // The first child of the canvas, so everything added later draws over it.
    ui::Image* bg = UiKit::Image("Background", c, Skin::Instance().background());
    ui::RectOf(bg)->Stretch();
    bg->raycastTarget = false;

    // Between the top bar and the tabs: the pages that slide over each other.
    GameObject* pagesObj = ui::CreateUI("Pages", c);
    ui::RectOf(pagesObj)->Stretch(0, kTabBar, 0, kTopBar);
    Transform* pages = pagesObj->transform();
    // Comes before HomePanels::Build, so that the library takes the first place in the panel list.
    BuildLibrary(scene, pages);

    // The top bar: the title, the coins, the settings.
    GameObject* top = ui::CreateUI("TopBar", c);
    Anchored(top, {0, 1}, {1, 1}, {0.5f, 1}, {0, kTopBar});
    // The title starts 48 from the left and is 668 narrower than the bar, so it ends 620 short of
    // the right edge, clear of the wallet and settings that HomePanels anchors there.
    ui::Text* title = UiKit::Label("Title", top->transform(), "Home_Title", TypeScale::title, Palette::textLight,
                                   ui::TextAnchor::MiddleLeft);
    // One line, beside the coins.
    Anchored(title->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-668, 110}, {48, 0});
    // Titles differ by language; a long one shrinks rather than running under the coins.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 40;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    Localized(title, "Home_Title");

    // The tab bar.
    ui::Image* barArt = UiKit::Panel("TabBar", c, "panel", Palette::surface, false);
    // The bar is 40 taller than its visible height and pushed 40 below the edge. The tabs' bottom
    // inset of 40 cancels this, leaving them exactly kTabBar high.
    Anchored(barArt->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, kTabBar + 40}, {0, -40});
    GameObject* tabs = ui::CreateUI("Tabs", barArt->transform());
    ui::RectOf(tabs)->Stretch(20, 40, 20, 0);
    auto* row = tabs->AddComponent<ui::HorizontalLayoutGroup>();
    row->childForceExpandWidth = true;
    row->childControlWidth = true;
    row->childControlHeight = true;
    auto* group = tabs->AddComponent<ui::ToggleGroup>();
    // The order must match the scene's panel list: library, daily, collections, my puzzles.
    // HomePanels::Build also picks the collections toggle by its index, 2.
    const std::pair<const char*, const char*> tabSpecs[] = {{Icons::home, "Tab_Library"},
                                                            {Icons::calendar, "Tab_Daily"},
                                                            {Icons::star, "Tab_Collections"},
                                                            {Icons::puzzle, "Tab_My_Puzzles"}};
    int i = 0;
    for (const auto& [glyph, key] : tabSpecs) {
        ui::Toggle* tab = Tab(std::string("Tab") + std::to_string(i++), tabs->transform(), glyph, key, group);
        // The toggles must be in the list before HomePanels::Build runs; with fewer than three it
        // skips the collections listener without a word.
        scene->lstToggle.push_back(tab);
    }

    // The preview first, so the panels that open it find it; it is drawn above them all.
    BuildPreview(scene, pages);
    // Besides adding the panels, this sets the wallet as the coins' target and creates the
    // settings layer, both of which are looked up further down.
    HomePanels::Build(scene, pages, c, top->transform());
    scene->preview->transform()->SetAsLastSibling();
    BuildUnlockDialogs(scene, c);
    BuildPreloadPill(scene, c);
    // While the warm-up shows its count, the pages end above the pill; the settings and trophies
    // panels slide over it like over the rest of the screen.
    if (GameObject* pill = scene->panelLoad.Get()) {
        auto* strip = pill->AddComponent<ReservedStrip>();
        strip->height = kPreloadStrip;
        // Just the pages' rectangle gives way to the pill, so the bars and the settings layer keep
        // their size.
        strip->yielding = {ui::RectOf(pagesObj)};
        // The layer is found by the name HomePanels gives it. Taking its index puts the pill right
        // beneath it: with the layer at 4, the pill becomes 4 and the layer 5. If the name isn't
        // found, the pill stays where it was added.
        if (Transform* layer = c->Find("SettingsLayer"))
            pill->transform()->SetSiblingIndex(layer->GetSiblingIndex());
    }

    // Coins fly in their own layer above everything, towards the wallet.
    GameObject* coins = ui::CreateUI("CoinLayer", c);
    // A point of zero size at the canvas's centre, so coin positions count from the middle of the
    // screen.
    Anchored(coins, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    scene->coinContainer = ui::RectOf(coins);
    scene->coinTemplate = engine::Resources::Load<engine::Prefab>(kCoinPath);
    // A fallback to the top bar, for when HomePanels::Build found no rectangle on the wallet and
    // set no target.
    if (!scene->target) scene->target = ui::RectOf(top);

    // The library page is already visible, so its tab is switched on without firing
    // onValueChanged; listeners would otherwise run before the scene is complete.
    if (!scene->lstToggle.empty()) scene->lstToggle[0]->SetIsOnWithoutNotify(true);

    // The desktop's keys: the tabs, and the list of keys above everything.
    root->AddComponent<HomeKeys>()->scene = scene;
    // Built last, so the list of keys also covers the coin layer.
    HelpOverlayPrefabs::Build(root, c, HelpOverlayPrefabs::HomeRows());
    return root;
}
