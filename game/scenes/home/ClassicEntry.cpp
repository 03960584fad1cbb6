/*
 * Adds the classic mode to the picture selection screen: a banner row in its list and a hidden
 * chooser with one card for each picture. A tap on the banner runs ShowChooser, which loads
 * pictures still missing, refreshes the in-progress marks and brings the chooser to the front; a
 * tap on a card opens the classic scene with that picture. The chooser keeps no table of its
 * cards: ShowChooser finds their parts again by object name, so the hierarchy built here and the
 * paths searched there have to agree.
 */
#include "game/scenes/home/ClassicEntry.h"

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIObject.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/ClassicScene.h"
#include "game/classic/JigsawFile.h"
#include "game/classic/SplitImage.h"
#include "game/home/SelectImageScene.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/classic/ClassicSceneBuilder.h"
#include "game/scenes/home/HomeBanner.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using UiKit::Anchored;
using UiKit::Localized;

constexpr const char* kChooser = "ClassicChooser";
// These names are set when a card is built and looked up when the chooser opens. "Frame", "Text",
// "Box" and "Pictures" are tied in the same way but written out in both places.
constexpr const char* kPictureName = "Picture";
constexpr const char* kProgressName = "InProgress";
constexpr const char* kCountName = "Pieces";
constexpr float kBannerHeight = 220.f;

// Adds no banner when the screen has no list, the list has no scroll view or the scroll view no
// content; the chooser still exists then, but nothing here opens it.
void BuildBanner(SelectImageScene* scene, engine::Ref<GameObject> chooser) {
    ui::RectTransform* list = scene->allImage.Get();
    auto* scroll = list ? list->gameObject()->GetComponent<ui::ScrollRect>() : nullptr;
    ui::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;

    GameObject* row = ui::CreateUI("ClassicRow", content);
    // 1032 is the 1080 reference width less the vertical list's padding of 24 on both sides. The
    // height is given as a size and as layout preferences, so it holds whether or not the list's
    // layout controls its children's heights.
    ui::RectOf(row)->SetSizeDelta({1032, kBannerHeight});
    auto* element = row->AddComponent<ui::LayoutElement>();
    element->SetPreferredHeight(kBannerHeight);
    element->SetMinHeight(kBannerHeight);
    // Right under the mystery banner.
    if (Transform* mystery = content->Find("MysteryRow"))
        row->transform()->SetSiblingIndex(mystery->GetSiblingIndex() + 1);

    ui::Button* button = HomeBanner::Build(row->transform(), "Classic", Palette::accent, Icons::puzzle,
                                           "Classic_Title", "Classic_Subtitle")
                             .button;
    // The Ref yields null once the chooser is gone, and ShowChooser returns at once on null.
    button->onClick.AddListener([chooser] { ClassicEntry::ShowChooser(chooser.Get()); });
}

// One picture of the chooser: the picture (loaded when the chooser first opens), its title and the
// in-progress mark.
void BuildCell(Transform* grid, const std::string& name) {
    // The card's object name is the picture's name. ShowChooser reads it back to find the file and
    // to compare it with the saved game, so it can't be changed to something more descriptive.
    ui::Image* card = UiKit::Panel(name, grid, "card", Palette::surface, false);
    auto* button = card->gameObject()->AddComponent<ui::Button>();
    button->targetGraphic = card->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    // The name is captured by copy, because the list it comes from need not last until the tap.
    button->onClick.AddListener([name] { ClassicScene::Open(name); });

    ui::Image* frame =
        UiKit::Image("Frame", card->transform(), Skin::Instance().cardMask(), Palette::surfaceAlt);
    frame->type = ui::Image::Type::Sliced;
    // In a 400 x 400 cell this leaves a frame of 360 x 290, with the bottom 90 units free for the
    // title.
    ui::RectOf(frame)->Stretch(20, 90, 20, 20);
    frame->raycastTarget = false;
    // Cuts the picture to the frame's rounded shape, while the frame itself stays visible behind a
    // picture that does not fill it.
    frame->gameObject()->AddComponent<ui::Mask>()->showMaskGraphic = true;
    // The missing sprite doubles as the "not loaded yet" sign that ShowChooser tests. The object
    // stays inactive meanwhile, so no blank white image shows.
    ui::Image* picture = UiKit::Image(kPictureName, frame->transform(), nullptr);
    ui::RectOf(picture)->Stretch();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    picture->gameObject()->SetActive(false);

    ui::Text* title = UiKit::Label("Title", card->transform(), ClassicPictures::TitleKey(name),
                                   TypeScale::body, Palette::textDark);
    ui::RectOf(title)->Stretch(20, 10, 20, 0);
    // 360 wide and from 8 to 88 above the card's bottom, which ends just under the frame at 90.
    Anchored(title->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-40, 80}, {0, 8});
    Localized(title, ClassicPictures::TitleKey(name));

    // How many pieces the picture makes, once it is loaded.
    ui::Image* count =
        UiKit::Panel(kCountName, frame->transform(), "pill", Palette::Hex(0x000000, 0.55f), false);
    Anchored(count->gameObject(), {1, 0}, {1, 0}, {1, 0}, {150, 56}, {-12, 12});
    count->raycastTarget = false;
    ui::Text* glyph =
        UiKit::Icon("Icon", count->transform(), Icons::puzzle, TypeScale::badge, Palette::textLight);
    ui::RectOf(glyph)->Stretch(14, 0, 96, 0);
    ui::Text* pieces = UiKit::Label("Text", count->transform(), "", TypeScale::caption, Palette::textLight,
                                    ui::TextAnchor::MiddleRight);
    ui::RectOf(pieces)->Stretch(50, 0, 18, 0);
    count->gameObject()->SetActive(false);

    ui::Image* pill = UiKit::Panel(kProgressName, card->transform(), "pill", Palette::accent, false);
    Anchored(pill->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {250, 64}, {0, -44});
    pill->raycastTarget = false;
    ui::Text* mark =
        UiKit::Label("Text", pill->transform(), "In_Progress", TypeScale::caption, Palette::textLight);
    Localized(mark, "In_Progress");
    pill->gameObject()->SetActive(false);
}

GameObject* BuildChooser(Transform* canvas) {
    GameObject* root = ui::CreateUI(kChooser, canvas);
    ui::RectOf(root)->Stretch();
    auto* dim = root->AddComponent<ui::Image>();
    dim->color = Palette::overlayDim;
    auto* away = root->AddComponent<ui::Button>();
    away->transition = ui::Selectable::Transition::None;
    // The close handlers hold a Ref and not the bare pointer, so a call after the chooser is
    // destroyed does nothing.
    engine::Ref<GameObject> self = root;
    away->onClick.AddListener([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });

    ui::Image* box = UiKit::Panel("Box", root->transform(), "panel", Palette::surface, false);
    Anchored(box->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 1500});
    // Taps on the box stay in it.
    box->gameObject()->AddComponent<ui::Button>()->transition = ui::Selectable::Transition::None;
    ui::Text* title =
        UiKit::Label("Title", box->transform(), "Classic_Choose", TypeScale::title, Palette::textDark);
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-300, 130}, {0, -40});
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::body.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    Localized(title, "Classic_Choose");
    ui::Button* close = UiKit::IconButton("Close", box->transform(), Icons::close, Palette::textMuted);
    Anchored(close->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {110, 110}, {-70, -100});
    close->onClick.AddListener([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });

    GameObject* gridObj = ui::CreateUI("Pictures", box->transform());
    // The grid is 960 - 80 = 880 wide, and two cells with their gap take 840. Three rows take 3 *
    // 400 + 2 * 40 = 1280 of the 1290 height, so six pictures fit; there is no scrolling.
    Anchored(gridObj, {0, 1}, {1, 1}, {0.5f, 1}, {-80, 1290}, {0, -190});
    auto* grid = gridObj->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {400, 400};
    grid->spacing = {40, 40};
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = ui::TextAnchor::UpperCenter;
    for (const std::string& name : ClassicPictures::All()) BuildCell(gridObj->transform(), name);
    // Hidden only once the cards are in place. They are built this one time; later openings just
    // update them.
    root->SetActive(false);
    return root;
}

}  // namespace

GameObject* ClassicEntry::Build(SelectImageScene* scene, Transform* canvas) {
    // The mode's own scene may not have been registered by whoever built this screen.
    if (!engine::Resources::HasVirtual(typeid(engine::Prefab), ClassicScene::kPath))
        ClassicSceneBuilder::Register();
    // The chooser has to exist first, since the banner's click handler captures it.
    GameObject* chooser = BuildChooser(canvas);
    BuildBanner(scene, chooser);
    return chooser;
}

// Pictures load at the first opening, not when the screen is built. One that fails to load keeps a
// null sprite and stays hidden, and is tried again at the next opening.
void ClassicEntry::ShowChooser(GameObject* chooser) {
    if (!chooser) return;
    const std::string saved = JigsawFile::SavedPictureName();
    // If the path does not resolve, the loop is skipped and the chooser still opens.
    Transform* grid = chooser->transform()->Find("Box/Pictures");
    for (int i = 0; grid && i < grid->childCount(); ++i) {
        Transform* cell = grid->GetChild(i);
        const std::string& name = cell->gameObject()->name;
        if (Transform* picture = cell->Find(std::string("Frame/") + kPictureName)) {
            auto* image = picture->gameObject()->GetComponent<ui::Image>();
            if (image && !image->sprite) {
                image->sprite = engine::Resources::Load<engine::Sprite>(ClassicPictures::PathOf(name));
                picture->gameObject()->SetActive(image->sprite != nullptr);
                Transform* count = cell->Find(std::string("Frame/") + kCountName);
                if (image->sprite && image->sprite->texture() && count) {
                    const auto& tex = image->sprite->texture();
                    // Whole tiles only, as each division drops the remainder: a texture 5.4 tiles
                    // wide and 3.2 high counts 5 x 3 = 15 pieces. One smaller than a tile counts
                    // 0, and its pill stays hidden.
                    const int pieces =
                        (tex->width() / SplitImage::kTileSize) * (tex->height() / SplitImage::kTileSize);
                    if (auto* text = count->Find("Text")
                                         ? count->Find("Text")->gameObject()->GetComponent<ui::Text>()
                                         : nullptr)
                        text->text = std::to_string(pieces);
                    count->gameObject()->SetActive(pieces > 0);
                }
            }
        }
        if (Transform* mark = cell->Find(kProgressName))
            mark->gameObject()->SetActive(!saved.empty() && saved == name);
    }
    // Last among its siblings, the chooser is drawn over whatever else was added to the canvas
    // after it was built.
    chooser->transform()->SetAsLastSibling();
    chooser->SetActive(true);
}
