/*
 * Builds the picture tiles of the home screen from one recipe and registers three ready-made
 * variants of it. PictureTile stacks a card that acts as the button, a masked frame holding the
 * picture and spinner, and the badges and caption the options ask for, then hands each part to the
 * tile's ImageView. Badges start hidden and captions start empty, so a fresh tile shows no state
 * until something drives that view. Register wraps the same call in prefab factories, which run
 * anew for each copy.
 */
#include "game/scenes/home/HomeTiles.h"

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/ImageView.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace HomeTiles {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

// Pins an object to one point of its parent: with both anchors equal, the size delta is the real
// size and the object doesn't stretch with the parent. The pivot is left alone, so the offset
// places whichever pivot the object already has.
ui::RectTransform* Corner(GameObject* go, Vector2 anchor, Vector2 size, Vector2 offset) {
    ui::RectTransform* r = ui::RectOf(go);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(offset);
    return r;
}

}  // namespace

ImageView* PictureTile(const std::string& name, Transform* parent, const TileOptions& o) {
    const Skin& skin = Skin::Instance();
    GameObject* root = ui::CreateUI(name, parent);
    ui::RectOf(root)->SetSizeDelta(o.size);
    // The card face is the button's target graphic; the picture sits inside it.
    ui::Image* card = root->AddComponent<ui::Image>();
    card->sprite = skin.card();
    card->type = ui::Image::Type::Sliced;
    auto* button = root->AddComponent<ui::Button>();
    button->targetGraphic = card;

    // A caption below takes 64 units off the bottom of the frame on top of the 10-unit border. A
    // 310x380 tile thus keeps a 290x296 picture area (380 - 10 - 74), while a caption over the
    // picture takes no room.
    const float captionHeight = o.caption == Caption::Below ? 64.f : 0.f;
    GameObject* frame = ui::CreateUI("Frame", root->transform());
    ui::RectOf(frame)->Stretch(10, 10 + captionHeight, 10, 10);
    ui::Image* maskImage = frame->AddComponent<ui::Image>();
    maskImage->sprite = skin.cardMask();
    maskImage->type = ui::Image::Type::Sliced;
    maskImage->raycastTarget = false;
    // The mask image only gives the clip its rounded shape; it isn't drawn itself, so the card
    // shows through until a picture is there.
    frame->AddComponent<ui::Mask>()->showMaskGraphic = false;

    ui::Image* picture = UiKit::Image("Picture", frame->transform(), nullptr);
    ui::RectOf(picture)->Stretch();
    picture->raycastTarget = false;
    // The picture fills the whole frame and is stretched if its proportions differ from the
    // frame's.
    picture->preserveAspect = false;

    // The spinner: a ring that the tile turns while the picture is on its way.
    ui::Image* spinner = UiKit::Image("Loading", frame->transform(), skin.ring(), Palette::primary);
    Corner(spinner->gameObject(), {0.5f, 0.5f}, {90, 90}, {0, 0});
    spinner->raycastTarget = false;

    auto* view = root->AddComponent<ImageView>();
    view->img = picture;
    view->loading = spinner;

    // The badges hang on the root, not the frame, so the rounded mask can't cut them. Like every
    // graphic laid over the card, they ignore raycasts, leaving the card to take the press.
    ui::Image* lock = UiKit::Image("Lock", root->transform(), skin.lockBadge());
    Corner(lock->gameObject(), {1, 1}, {84, 84}, {-46, -46});
    lock->raycastTarget = false;
    lock->gameObject()->SetActive(false);
    view->lockIcon = lock;
    ui::Image* fresh = UiKit::Image("New", root->transform(), skin.newBadge());
    Corner(fresh->gameObject(), {0, 1}, {140, 64}, {78, -38});
    fresh->raycastTarget = false;
    fresh->gameObject()->SetActive(false);
    view->newIcon = fresh;

    // Without this option the view's progressObj, txtProgress and tickObj are never assigned here,
    // so code using them must cope with tiles that have none. Both parts are raised by
    // captionHeight to stay on the picture: the badge's offset goes from 44 to 108 with a caption
    // below.
    if (o.progress) {
        GameObject* badge = ui::CreateUI("Progress", root->transform());
        Corner(badge, {0.5f, 0}, {150, 56}, {0, 44 + captionHeight});
        ui::Image* pill = badge->AddComponent<ui::Image>();
        pill->sprite = skin.pill();
        pill->type = ui::Image::Type::Sliced;
        pill->color = Palette::Hex(0x000000, 0.55f);
        pill->raycastTarget = false;
        ui::Text* percent = UiKit::Label("Percent", badge->transform(), "", TypeScale::badge, Palette::textLight);
        ui::RectOf(percent)->Stretch();
        percent->raycastTarget = false;
        ui::Image* tick = UiKit::Image("Tick", root->transform(), skin.tickBadge());
        Corner(tick->gameObject(), {1, 0}, {84, 84}, {-46, 46 + captionHeight});
        tick->raycastTarget = false;
        badge->SetActive(false);
        tick->gameObject()->SetActive(false);
        view->progressObj = badge;
        view->txtProgress = percent;
        view->tickObj = tick->gameObject();
    }
    if (o.caption != Caption::None) {
        const bool over = o.caption == Caption::Over;
        ui::Text* caption = UiKit::Label("Caption", root->transform(), "", over ? TypeScale::heading : TypeScale::caption,
                                         over ? Palette::textLight : Palette::textDark);
        ui::RectTransform* r = ui::RectOf(caption);
        if (over) {
            // A dark band under the title keeps white text readable on any picture.
            ui::Image* band = UiKit::Image("CaptionBand", frame->transform(), skin.white(), Palette::Hex(0x000000, 0.35f));
            // The band covers the lower 40% of the frame, 160 of 400 units on the 960x420 tile.
            // Being a child of the frame, it gets the same rounded corners as the picture.
            ui::RectTransform* br = ui::RectOf(band);
            br->SetAnchors({0, 0}, {1, 0.4f});
            br->SetSizeDelta({0, 0});
            band->raycastTarget = false;
            r->Stretch(40, 28, 40, 20);
        } else {
            // Hung from the bottom edge by its bottom pivot, the caption spans 8 to 72 units up,
            // just short of the frame, which begins at 74. The -20 makes it 20 units narrower than
            // the tile.
            r->SetAnchors({0, 0}, {1, 0});
            r->SetPivot({0.5f, 0});
            r->SetSizeDelta({-20, captionHeight});
            r->SetAnchoredPosition({0, 8});
            // Titles differ in length; a long one shrinks instead of losing its last word.
            caption->resizeTextForBestFit = true;
            caption->resizeTextMinSize = 24;
            caption->resizeTextMaxSize = TypeScale::caption.pixelSize;
            caption->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
        }
        caption->raycastTarget = false;
        view->txtMess = caption;
    }
    return view;
}

void Register() {
    // Empty options keep the TileOptions defaults: 310x310, with progress parts and no caption.
    engine::Prefab::Register(kPictureTile, [](Transform* parent) {
        return PictureTile("PictureTile", parent, {})->gameObject();
    });
    // The options are filled by position, so they must follow the field order of TileOptions:
    // size, progress, caption.
    engine::Prefab::Register(kCategoryTile, [](Transform* parent) {
        return PictureTile("CategoryTile", parent, {{310, 380}, false, Caption::Below})->gameObject();
    });
    engine::Prefab::Register(kCollectionTile, [](Transform* parent) {
        return PictureTile("CollectionTile", parent, {{960, 420}, false, Caption::Over})->gameObject();
    });
}

}  // namespace HomeTiles
