/*
 * Builds the object trees for the fade overlay, the alert popup, the waiting popup and the
 * notification banner, and hands their builder functions to the prefab registry. A builder takes a
 * parent transform, puts its tree together in code and returns the root object. The two popups
 * share one plan: a root object, a scene canvas under it, and a content rectangle that the popup
 * component receives as the part to animate. The popup or banner component goes on near the end,
 * once the widgets it needs exist, and then gets pointers to them. Sibling order matters
 * throughout, because later siblings draw over earlier ones.
 */
#include "game/scenes/ShellPrefabs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/AutomaticRotation.h"
#include "game/shell/FadeEffect.h"
#include "game/shell/HandleKeyCode.h"
#include "game/shell/NotificationMove.h"
#include "game/shell/SimpleAlertPopup.h"
#include "game/shell/WaitingPopup.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

// The overlay's picture: black, so the fade tints it only in alpha.
std::shared_ptr<engine::Sprite> BlackSprite() {
    // Made on the first call and kept for the life of the program, so later overlays reuse one
    // small texture. The four by four pixels are one flat colour, so stretching them over a screen
    // shows no edges.
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        texture->Fill(engine::Color32(0, 0, 0, 255));
        texture->Apply();
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
    }();
    return sprite;
}

// The image fills its parent and is no raycast target, so the overlay itself does not catch the
// pointer while it fades.
GameObject* BuildBlackUI(Transform* parent) {
    GameObject* go = ui::CreateUI("BlackUI", parent);
    ui::RectOf(go)->Stretch();
    auto* image = go->AddComponent<ui::Image>();
    image->sprite = BlackSprite();
    image->raycastTarget = false;
    return go;
}

// What the transition effects move and scale: the whole canvas's content, around the screen's centre.
ui::RectTransform* EffectContent(Transform* canvas) {
    GameObject* go = ui::CreateUI("Content", canvas);
    ui::RectTransform* rt = ui::RectOf(go);
    rt->Stretch();
    return rt;
}

// A skinned text button whose first child holds its label (code renames buttons through it); the
// art comes first inside that child, so it still draws under the label.
ui::Button* LabelledButton(const std::string& name, Transform* parent, const std::string& label,
                           engine::Color color, const char* textKey) {
    ui::Button* button = UiKit::TextButton(name, parent, label, color);
    // The component sits on the label's own object, so it stays with the label when that is moved
    // under the face below.
    if (ui::Text* text = button->gameObject()->GetComponentInChildren<ui::Text>())
        text->gameObject()->AddComponent<vantor::LanguageTextUI>(textKey);
    Transform* t = button->transform();
    // The alert's row does not control child sizes, so this size holds. Two buttons and the gap
    // take 360 + 40 + 360 = 760 of the row's 840 units.
    ui::RectOf(button)->SetSizeDelta({360, 150});
    // A copy, taken before the face exists. The loop below changes the button's child list while
    // it runs, and the face must not be among the parts moved into itself.
    std::vector<Transform*> parts(t->children().begin(), t->children().end());
    GameObject* face = ui::CreateUI(name + "_face", t);
    ui::RectOf(face)->Stretch();
    face->transform()->SetAsFirstSibling();
    // Passing false keeps the local layout values. As the face covers the whole button, the parts
    // stay where they were, and moving them in their old order keeps the art under the label.
    for (Transform* part : parts) part->SetParent(face->transform(), false);
    return button;
}

// Lays out title, body and buttons on one card. The body holds two forms at once, a single message
// text and a column of tip lines, which both start out blank.
GameObject* BuildAlert(Transform* parent) {
    GameObject* root = GameObject::Create("SimpleAlertPopup", parent);
    ui::Canvas* canvas = UiKit::SceneCanvas(root->transform());
    ui::RectTransform* content = EffectContent(canvas->transform());

    ui::RectTransform* card = UiKit::Place("Card", content, {0, 0}, {920, 860});
    UiKit::Panel("Panel", card, "panel", Palette::surface);

    ui::RectTransform* titleArea = UiKit::Place("TitleArea", card, {0, -50}, {-80, 130});
    // Anchored to both ends of the card's top edge, so the size is relative to the card: 920 - 80
    // = 840 wide and 130 high. It begins 50 below the top and ends at 180.
    titleArea->SetAnchors({0, 1}, {1, 1});
    titleArea->SetPivot({0.5f, 1});
    titleArea->SetAnchoredPosition({0, -50});
    ui::Text* title = UiKit::Label("Title", titleArea, "Notice", TypeScale::title, Palette::textDark);
    // The asset's own title, kept when an alert gives none; a given title replaces it.
    title->text = vantor::LanguageManage::Get().getText("Alert_Title");

    ui::RectTransform* body = UiKit::Place("Body", card, {0, 0}, {0, 0});
    // The insets are left, bottom, right, top. The title ends 180 below the card's top and the
    // buttons reach 60 + 150 = 210 above its bottom, so 200 and 240 keep the body clear of both.
    // That leaves 780 by 420.
    body->Stretch(70, 240, 70, 200);
    ui::Text* message = UiKit::Label("Message", body, "", TypeScale::body, Palette::textDark);

    // The tip form's lines, filled and shown one by one.
    GameObject* lines = ui::CreateUI("Lines", body);
    ui::RectOf(lines)->Stretch();
    auto* column = lines->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = 16;
    column->childForceExpandHeight = false;
    column->childAlignment = ui::TextAnchor::MiddleCenter;
    for (int i = 0; i < ShellPrefabs::kTipLines; ++i) {
        ui::Text* line = UiKit::Label("Line" + std::to_string(i), lines->transform(), "", TypeScale::body,
                                      Palette::textDark, ui::TextAnchor::MiddleLeft);
        // Inactive until filled, so an alert with a plain message shows no tip lines. The popup is
        // given just the container and reaches the lines as its children.
        line->gameObject()->SetActive(false);
    }

    ui::RectTransform* row = UiKit::Place("Buttons", card, {0, 60}, {-80, 150});
    row->SetAnchors({0, 0}, {1, 0});
    row->SetPivot({0.5f, 0});
    row->SetAnchoredPosition({0, 60});
    auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    layout->spacing = 40;
    layout->childAlignment = ui::TextAnchor::MiddleCenter;
    // The group places the buttons but neither resizes them nor spreads them out, so one or two
    // visible buttons stay together in the middle.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    ui::Button* cancel = LabelledButton("Cancel", row, "Cancel", Palette::lockGrey, "Button_Cancel");
    ui::Button* ok = LabelledButton("OK", row, "OK", Palette::primary, "Button_OK");
    ui::Button* confirm = LabelledButton("Confirm", row, "Confirm", Palette::success, "Button_Confirm");
    // Cancel and OK are the pair shown at first. With Confirm as well the row would need 3 * 360 +
    // 2 * 40 = 1160 units, more than its 840.
    confirm->gameObject()->SetActive(false);
    // On a keyboard, Return answers yes: whichever of the two is shown.
    for (ui::Button* yes : {ok, confirm}) yes->gameObject()->AddComponent<HandleKeyCode>()->bunTarget = yes;

    // Last, so the scene finds its finished canvas when it wakes.
    auto* popup = root->AddComponent<SimpleAlertPopup>();
    popup->SceneEffectTransform = content;
    popup->txtTitle = title;
    popup->txtContent = message;
    popup->trfContentContainer = lines->transform();
    popup->btnOk = ok;
    popup->btnCancel = cancel;
    popup->btnConfirm = confirm;
    return root;
}

// The blocker, the card and the spinner are layered in that order, and the popup component goes on
// the root last.
GameObject* BuildWaiting(Transform* parent) {
    GameObject* root = GameObject::Create("WaitingPopup", parent);
    ui::Canvas* canvas = UiKit::SceneCanvas(root->transform());
    // Nothing under the wait is touched while it lasts.
    ui::Image* blocker =
        UiKit::Image("Blocker", canvas->transform(), Skin::Instance().white(), engine::Color::clear());
    // A child of the canvas and not of the content, so it keeps covering the screen while a
    // transition moves or scales the card.
    ui::RectOf(blocker)->Stretch();
    ui::RectTransform* content = EffectContent(canvas->transform());

    ui::RectTransform* holder = UiKit::Place("Holder", content, {0, 0}, {280, 280});
    ui::Image* card = UiKit::Panel("Panel", holder, "card", Palette::surface);
    card->raycastTarget = false;
    ui::Image* spinner = UiKit::Image("Spinner", holder, Skin::Instance().ring(), Palette::primary);
    spinner->type = ui::Image::Type::Filled;
    spinner->fillMethod = ui::Image::FillMethod::Radial360;
    // Three quarters of the ring, an arc of 270 degrees. The gap is what makes the turning
    // visible, as a full ring would look still.
    spinner->fillAmount = 0.75f;
    spinner->raycastTarget = false;
    // An inset of 50 on each side of the 280 holder leaves a ring 180 across.
    ui::RectOf(spinner)->Stretch(50, 50, 50, 50);
    // Turns on real time: a wait often comes with the game's clock stopped.
    spinner->gameObject()->AddComponent<AutomaticRotation>()->unscaledTime = true;

    auto* popup = root->AddComponent<WaitingPopup>();
    // The screen under the wait stays as it is.
    popup->hideOtherPop = false;
    popup->SceneEffectTransform = content;
    return root;
}

GameObject* BuildNotification(Transform* parent) {
    // Above every scene, and never in the pointer's way.
    ui::Canvas* canvas = UiKit::ScreenCanvas("Notification_Move", 100);
    // Here the canvas object is itself the root, unlike the popups, whose canvas is a child.
    GameObject* root = canvas->gameObject();
    // A null parent is allowed and leaves the canvas where it was created.
    if (parent) root->transform()->SetParent(parent, false);

    ui::RectTransform* strip = UiKit::Place("Strip", canvas->transform(), {0, -140}, {0, 110});
    strip->SetAnchors({0, 1}, {1, 1});
    strip->SetPivot({0.5f, 1});
    strip->SetAnchoredPosition({0, -140});
    // Clips the text to the strip, so the part that has not scrolled in yet, or has already left,
    // is not drawn.
    strip->gameObject()->AddComponent<ui::RectMask2D>();
    ui::Image* band = UiKit::Image("Band", strip, Skin::Instance().white(), Palette::Hex(0x2A2F4A, 0.8f));
    band->raycastTarget = false;
    ui::RectOf(band)->Stretch();

    // Starts just past the right edge, so it scrolls in from there.
    ui::Text* text =
        UiKit::Label("Content", strip, "", TypeScale::body, Palette::textLight, ui::TextAnchor::MiddleLeft);
    // Keeps a long message on one line instead of wrapping it inside the strip.
    text->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    ui::RectTransform* textRect = ui::RectOf(text);
    textRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    textRect->SetPivot({0, 0.5f});
    textRect->SetSizeDelta({4000, 110});
    // With the pivot at the text's left end and the anchor in the strip's middle, x is the
    // distance from the centre to the first letter. On a canvas 1080 wide, 540 is exactly the
    // right edge.
    textRect->SetAnchoredPosition({540, 0});

    auto* banner = root->AddComponent<NotificationMove>();
    banner->txtContent = text;
    return root;
}

}  // namespace

// Passes functions, not finished objects. The keys come from the classes that own the assets, so
// both sides share one spelling of a path.
void ShellPrefabs::Register() {
    engine::Prefab::Register(FadeEffect::kOverlayPool, BuildBlackUI);
    engine::Prefab::Register(SimpleAlertPopup::kAssetPath, BuildAlert);
    engine::Prefab::Register(WaitingPopup::kAssetPath, BuildWaiting);
    engine::Prefab::Register(NotificationMove::kAssetPath, BuildNotification);
}
