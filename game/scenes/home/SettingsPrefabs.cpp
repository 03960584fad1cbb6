/*
 * Builds the home scene's settings and trophies panels, the pair of buttons for them, the coin
 * wallet and the tutorial popup as object trees made in code. Small helpers place rectangles and
 * make pills, rows, sections and cards; the Build functions stack these parts, then add the
 * controlling component and hand it pointers to the controls it drives. Siblings are created in
 * drawing order, so moving a block can put it over or under another. The panels and the popup
 * start inactive. The tutorial functions share one board geometry, taken from the piece table and
 * the constants for board and tray, and the popup also fills in fields of the scene.
 */
#include "game/scenes/home/SettingsPrefabs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"
#include "game/catalog/PieceSizes.h"
#include "game/home/PictureSource.h"
#include "game/home/ScrollController.h"
#include "game/home/SelectImageScene.h"
#include "game/home/SettingButton.h"
#include "game/home/SettingPanel.h"
#include "game/home/ToggleCustom.h"
#include "game/home/TroppyPanel.h"
#include "game/home/TutorialAnim.h"
#include "game/home/TutorialPopup.h"
#include "game/home/WalletView.h"
#include "game/play/TileMoveTut.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/PiecePrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/MoveCircle.h"
#include "game/shell/SpriteController.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

// Font Awesome 4.7 glyphs that only these screens use.
namespace Glyph {
constexpr char chevronRight[] = "\uF054";
constexpr char question[] = "\uF059";  // question-circle
constexpr char shield[] = "\uF132";
constexpr char fileText[] = "\uF15C";
constexpr char rotate[] = "\uF01E";       // repeat: a turning arrow
constexpr char handPointer[] = "\uF25A";  // hand-pointer-o
constexpr char clock[] = "\uF017";        // clock-o
}  // namespace Glyph

// Used twice: as the height of the bar in Header and as the top inset of the list in Body, so the
// list starts exactly where the bar ends.
constexpr float kHeaderHeight = 240;
// Section adds this to its height and also insets the card by it, so a caption never eats into the
// height the caller asked for.
constexpr float kSectionTitle = 80;
constexpr float kSectionInset = 24;
// Taller than a link row because a switch row carries a second line of explanation. Cards are
// sized as row count times this value.
constexpr float kSwitchRow = 164;
constexpr float kLinkRow = 140;

// Works on a copy, so a palette constant passed in keeps its own alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// --- Placing and small parts ------------------------------------------------------------------

ui::RectTransform* Anchor(ui::RectTransform* rt, Vector2 anchor, Vector2 pivot, Vector2 position,
                          Vector2 size) {
    // With both anchors on one point the size delta is the real size, and the position is the
    // pivot's offset from that point. For example, anchor {1, 0.5} with pivot {0.5, 0.5} and x
    // -120 puts the centre 120 units in from the right edge.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A band across the top of `parent`, `top` below its upper edge.
ui::RectTransform* TopBand(ui::RectTransform* rt, float top, float height, float sideInset = 0) {
    // The anchors span the parent's width, so the width here is a difference from it: a side inset
    // of 60 gives -120, 60 units free on each side. Y grows upwards, hence the negated `top`; a
    // negative `top` starts the band above the parent.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({-2 * sideInset, height});
    rt->SetAnchoredPosition({0, -top});
    return rt;
}

// Insets from a span of the parent given by its anchors (Stretch is the span of the whole parent).
ui::RectTransform* Inset(ui::RectTransform* rt, Vector2 anchorMin, Vector2 anchorMax, float left,
                         float bottom, float right, float top) {
    // The pivot is read rather than set, and the position is worked out for it, so a later change
    // of pivot would invalidate the insets. With a centred pivot, insets of left 170, bottom -4,
    // right 230 and top 18 give a size delta of {-400, -14} and a position of {-30, -11}. A
    // negative inset lets the rectangle reach past its span.
    rt->SetAnchors(anchorMin, anchorMax);
    const Vector2 p = rt->pivot();
    rt->SetSizeDelta({-(left + right), -(bottom + top)});
    rt->SetAnchoredPosition({left * (1 - p.x) - right * p.x, bottom * (1 - p.y) - top * p.y});
    return rt;
}

// The visible image of a UiKit::Panel (its first child), which fades and tints.
ui::Image* ArtOf(ui::Image* panel) {
    // Goes by child order and checks nothing, so pass only what UiKit::Panel or Pill returned, and
    // add no child in front of the art.
    return panel->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
}

// A text from the language table, re-texted when the player picks another language.
ui::Text* Words(const std::string& name, Transform* parent, const char* key, engine::TextStyle style,
                Color color, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    // Created empty: the component added next holds the key and supplies the wording, so callers
    // pass a key and not a text.
    ui::Text* text = UiKit::Label(name, parent, "", style, color, alignment);
    text->gameObject()->AddComponent<vantor::LanguageTextUI>(key);
    return text;
}

// A flat pill exactly `height` tall whose ends stay round (the sprite's corners scaled to fit).
ui::Image* Pill(const std::string& name, Transform* parent, float height, Color color) {
    // `height` only chooses the corner scale. The returned rectangle is not sized to it, so the
    // caller has to give it a matching height, as the language track and the wallet do.
    const Skin& skin = Skin::Instance();
    ui::Image* hit = UiKit::Panel(name, parent, "pill", color);
    // A pill is decoration here; touches are taken by the row or choice it lies in.
    hit->raycastTarget = false;
    ui::Image* art = ArtOf(hit);
    const float m = skin.SliceMultiplierForHeight("pill", height);
    art->pixelsPerUnitMultiplier = m;
    // The art is pushed outside the rectangle by the sprite's padding, so the visible pill fills
    // the rectangle itself. The multiplier shrinks the padding along with the corners: at a
    // multiplier of 2, a padding of 20 takes up 10 units.
    const SkinInsets pad = skin.Padding("pill");
    ui::RectOf(art)->Stretch(-pad.left / m, -pad.bottom / m, -pad.right / m, -pad.top / m);
    return hit;
}

// A round badge of a glyph on a light disc of its colour.
void GlyphBadge(Transform* parent, const char* glyph, Color color, Vector2 position, float size) {
    // `position` counts from the middle of the parent's left edge. RowLabel's x of 88 and size of
    // 96 make the disc span 40 to 136, clear of the label that starts at 170.
    ui::Image* disc = UiKit::Image("Badge", parent, Skin::Instance().circle(), WithAlpha(color, 0.14f));
    disc->raycastTarget = false;
    Anchor(ui::RectOf(disc), {0, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    UiKit::Icon("Glyph", disc->transform(), glyph, TypeScale::iconSmall, color);
}

// A press highlight over a row: invisible until pressed, rounded like the card under it.
ui::Image* RowHighlight(Transform* row) {
    // The colour given here is the pressed look; PressLook supplies the tints that hide it in the
    // other states. The callers create it before the badge and label, so it lies beneath them.
    ui::Image* glow = UiKit::Image("Highlight", row, Skin::Instance().cardMask(), Palette::surfaceAlt);
    glow->type = ui::Image::Type::Sliced;
    // The 6 units at the top keep the glow clear of the 3-unit hairline that Row draws along the
    // same edge.
    ui::RectOf(glow)->Stretch(14, 6, 14, 6);
    return glow;
}

// Makes the control's target graphic visible only while it is pressed: clear hides it, white shows
// it in its own colour. The selected state is clear too, so the glow does not stay on after a tap.
// The whole block is replaced, so set any other colour settings after this call.
void PressLook(ui::Selectable* control) {
    ui::Selectable::ColorBlock block;
    block.normalColor = Color::clear();
    block.highlightedColor = Color::clear();
    block.selectedColor = Color::clear();
    block.pressedColor = Color::white();
    block.disabledColor = Color::clear();
    control->colors = block;
}

// --- Full-screen panels ----------------------------------------------------------------------

// A panel that covers its parent, built hidden; the screen behind it takes no touches or drags.
GameObject* ScreenPanel(const std::string& name, Transform* parent) {
    GameObject* root = ui::CreateUI(name, parent);
    // Hidden before any component is added, so the whole panel is put together on an inactive
    // object.
    root->SetActive(false);
    ui::RectOf(root)->Stretch();
    // First child, so the header, the list and the sheets added later draw over it.
    ui::Image* background = UiKit::Image("Background", root->transform(), Skin::Instance().background());
    ui::RectOf(background)->Stretch();
    root->AddComponent<ScrollController>();
    return root;
}

// The title bar with the back button at its left.
ui::Button* Header(Transform* root, const char* titleKey) {
    GameObject* bar = ui::CreateUI("Header", root);
    TopBand(ui::RectOf(bar), 0, kHeaderHeight);
    ui::Text* title = Words("Title", bar->transform(), titleKey, TypeScale::title, Palette::textLight);
    // The back button is centred at 110 and 136 wide, so it ends at 178; the 200 on the left
    // clears it, and the same on the right keeps the title centred on the screen.
    ui::RectOf(title)->Stretch(200, 0, 200, 0);
    ui::Button* back = UiKit::IconButton("Back", bar->transform(), Icons::back, Palette::primary);
    Anchor(ui::RectOf(back), {0, 0.5f}, {0.5f, 0.5f}, {110, 0}, {136, 136});
    return back;
}

// The scrolling column under the header; sections go into its content.
ui::ScrollRect* Body(Transform* root) {
    ui::ScrollRect* list = UiKit::VerticalList("Body", root, 28);
    ui::RectOf(list)->Stretch(0, 0, 0, kHeaderHeight);
    return list;
}

// A caption over a white card; returns the card, `height` tall.
ui::RectTransform* Section(Transform* content, const std::string& name, const char* titleKey, float height) {
    GameObject* section = ui::CreateUI(name, content);
    // The height has to be set here because the card inside only stretches to fit. The settings
    // card of three switch rows gives 80 + 3 * 164 = 572. With a null `titleKey` there is no
    // caption, and the card takes the full height.
    ui::RectOf(section)->SetSizeDelta({0, (titleKey ? kSectionTitle : 0) + height});
    if (titleKey) {
        ui::Text* title = Words("Title", section->transform(), titleKey, TypeScale::caption,
                                Palette::textLight, ui::TextAnchor::MiddleLeft);
        // The caption starts 24 units further in than the card's edge, in line with the card's
        // contents rather than its corner.
        TopBand(ui::RectOf(title), 0, kSectionTitle, kSectionInset + 24);
    }
    GameObject* card = ui::CreateUI("Card", section->transform());
    ui::RectOf(card)->Stretch(kSectionInset, 0, kSectionInset, titleKey ? kSectionTitle : 0);
    UiKit::Panel("CardArt", card->transform(), "card", Palette::surface)->raycastTarget = false;
    return ui::RectOf(card);
}

// Row `index` of a card, from the top, with a hairline above every row but the first.
ui::RectTransform* Row(ui::RectTransform* card, const std::string& name, int index, float height) {
    // Rows are placed by index alone and nothing checks that they fit: the card must have been
    // made at least (index + 1) * height tall. Index 2 at a height of 164 starts 328 below the
    // card's top. Rows of one card need the same height, or they overlap.
    GameObject* row = ui::CreateUI(name, card);
    TopBand(ui::RectOf(row), static_cast<float>(index) * height, height);
    if (index > 0) {
        ui::Image* line =
            UiKit::Image("Line", row->transform(), Skin::Instance().white(), Palette::surfaceAlt);
        line->raycastTarget = false;
        TopBand(ui::RectOf(line), 0, 3, 40);
    }
    return ui::RectOf(row);
}

// A row's glyph badge, its name and (optionally) a line of explanation under it.
void RowLabel(Transform* row, const char* glyph, Color color, const char* key, const char* hintKey,
              float rightRoom) {
    GlyphBadge(row, glyph, color, {88, 0}, 96);
    ui::Text* label =
        Words("Label", row, key, TypeScale::body, Palette::textDark, ui::TextAnchor::MiddleLeft);
    // Without an explanation the name takes the full height of the row and so sits on its middle
    // line, level with the badge.
    if (!hintKey) {
        ui::RectOf(label)->Stretch(170, 0, rightRoom, 0);
        return;
    }
    // The name over the middle line, its explanation under it.
    Inset(ui::RectOf(label), {0, 0.5f}, {1, 1}, 170, -4, rightRoom, 18);
    ui::Text* hint =
        Words("Hint", row, hintKey, TypeScale::caption, Palette::textMuted, ui::TextAnchor::UpperLeft);
    // In a switch row, 164 tall, each half is 82, and the insets leave 68 units for the name and
    // 68 for the hint. `rightRoom` applies to both, so neither runs under the control at the
    // right.
    Inset(ui::RectOf(hint), {0, 0}, {1, 0.5f}, 170, 10, rightRoom, 4);
}

// --- Settings ---------------------------------------------------------------------------------

// One look of a switch: its track and its knob at one end.
GameObject* SwitchLook(const std::string& name, Transform* parent, Color track, bool knobRight) {
    // The 84 matches the height of the area SwitchRow makes for the looks, which is what keeps the
    // ends round.
    ui::Image* look = Pill(name, parent, 84, track);
    ui::Image* knob = UiKit::Image("Knob", look->transform(), Skin::Instance().knob());
    knob->raycastTarget = false;
    // 42 is half of the track's 84, so the knob's centre coincides with the centre of the rounded
    // end, measured from whichever side it is on.
    const float x = knobRight ? -42.f : 42.f;
    Anchor(ui::RectOf(knob), {knobRight ? 1.f : 0.f, 0.5f}, {0.5f, 0.5f}, {x, -2}, {92, 92});
    return look->gameObject();
}

// A row that is one switch: a tap anywhere on it flips the switch at its right.
ToggleCustom* SwitchRow(ui::RectTransform* card, const std::string& name, int index, const char* glyph,
                        Color color, const char* key, const char* hintKey) {
    // The toggle sits on the row itself, not on the small switch, which is how a tap beside the
    // switch still counts. The glow is the toggle's target graphic, while the two looks show its
    // state.
    ui::RectTransform* row = Row(card, name, index, kSwitchRow);
    ui::Image* glow = RowHighlight(row);
    // The switch is centred 120 from the right edge and is 152 wide, so it reaches 196 inwards;
    // 230 leaves a gap of 34 after the text.
    RowLabel(row, glyph, color, key, hintKey, 230);
    GameObject* knobArea = ui::CreateUI("Switch", row);
    Anchor(ui::RectOf(knobArea), {1, 0.5f}, {0.5f, 0.5f}, {-120, 0}, {152, 84});
    // Off first: the toggle finds its "off" look as its first child.
    GameObject* off = SwitchLook("Off", knobArea->transform(), Palette::Hex(0xD5DAE7), false);
    GameObject* on = SwitchLook("On", knobArea->transform(), Palette::success, true);
    auto* toggle = row->gameObject()->AddComponent<ToggleCustom>();
    toggle->targetGraphic = glow;
    PressLook(toggle);
    // The Pill's outer image, with the visible art and the knob under it, stands for the on state;
    // the off look is handed over as a whole object.
    toggle->graphic = on->GetComponent<ui::Image>();
    toggle->deactiveObj = off;
    return toggle;
}

// One half of the language choice: plain text while off, a lit pill while on.
ToggleCustom* LanguageChoice(Transform* track, const std::string& name, const char* key, float x,
                             ui::ToggleGroup* group) {
    GameObject* go = ui::CreateUI(name, track);
    Anchor(ui::RectOf(go), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {440, 104});
    auto* hit = go->AddComponent<ui::Image>();
    // An invisible image gives the choice a surface to tap, since the pill inside does not take
    // touches.
    hit->color = Color::clear();
    GameObject* off = ui::CreateUI("Off", go->transform());
    ui::RectOf(off)->Stretch();
    Words("Label", off->transform(), key, TypeScale::button, Palette::textMuted);
    ui::Image* on = Pill("On", go->transform(), 104, Palette::primary);
    // The same key appears in both looks, so the word stays in place and only its colour and
    // backing change.
    Words("Label", on->transform(), key, TypeScale::button, Palette::textLight);
    auto* toggle = go->AddComponent<ToggleCustom>();
    toggle->targetGraphic = hit;
    // The on and off looks show the state by themselves, and a tint would act on the clear hit
    // image, so no transition is wanted.
    toggle->transition = ui::Selectable::Transition::None;
    toggle->graphic = on;
    toggle->deactiveObj = off;
    // Joining the group ties the two languages together, so that picking one releases the other.
    toggle->SetGroup(group);
    return toggle;
}

// A row that opens something: glyph, name and a chevron.
ui::Button* LinkRow(ui::RectTransform* card, const std::string& name, int index, const char* glyph,
                    Color color, const char* key) {
    ui::RectTransform* row = Row(card, name, index, kLinkRow);
    ui::Image* glow = RowHighlight(row);
    // The chevron is centred 80 from the right edge and is 80 wide, so it reaches 120 inwards; 140
    // keeps the name off it.
    RowLabel(row, glyph, color, key, nullptr, 140);
    ui::Text* chevron =
        UiKit::Icon("Chevron", row, Glyph::chevronRight, TypeScale::iconSmall, Palette::textMuted);
    Anchor(ui::RectOf(chevron), {1, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {80, 80});
    // The button covers the whole row and reuses the press glow. No listener is added here: the
    // caller gets the button and hands it to the panel component.
    auto* button = row->gameObject()->AddComponent<ui::Button>();
    button->targetGraphic = glow;
    PressLook(button);
    return button;
}

// The rate sheet: it slides up from below over a dimmed backdrop (the sheet's parent).
void BuildRateSheet(Transform* root, SettingPanel* panel) {
    // Leaves the backdrop inactive and fills in the three rate fields of `panel`, which must
    // therefore exist before this is called. It has to run after the header and list are made, so
    // the sheet covers them.
    GameObject* backdrop = ui::CreateUI("RateUsBackdrop", root);
    ui::RectOf(backdrop)->Stretch();
    UiKit::Image("Dim", backdrop->transform(), Skin::Instance().white(), Palette::overlayDim);
    ui::RectOf(backdrop->transform()->GetChild(0)->gameObject())->Stretch();

    GameObject* sheet = ui::CreateUI("RateUsPanel", backdrop->transform());
    // Anchor and pivot are both at the bottom centre, so y is the height of the sheet's lower edge
    // above the screen's, and sliding the sheet means changing that one number. It starts at the
    // panel's own hidden position.
    ui::RectTransform* rect =
        Anchor(ui::RectOf(sheet), {0.5f, 0}, {0.5f, 0}, {0, SettingPanel::kRatePanelHiddenY}, {1080, 940});
    // The bottom corners stay below the screen's edge.
    GameObject* art = ui::CreateUI("Art", sheet->transform());
    // The face reaches 90 units below the sheet's rectangle.
    ui::RectOf(art)->Stretch(0, -90, 0, 0);
    UiKit::Panel("Face", art->transform(), "panel", Palette::surface);

    ui::Image* handle = Pill("Handle", sheet->transform(), 14, Palette::surfaceAlt);
    Anchor(ui::RectOf(handle), {0.5f, 1}, {0.5f, 1}, {0, -30}, {130, 14});

    GameObject* stars = ui::CreateUI("Stars", sheet->transform());
    Anchor(ui::RectOf(stars), {0.5f, 1}, {0.5f, 0.5f}, {0, -150}, {600, 120});
    // Five plain icons, not buttons. They stand 116 apart around the middle one: (i - 2) * 116
    // runs from -232 to 232, and at 110 wide they leave gaps of 6.
    for (int i = 0; i < 5; ++i) {
        ui::Text* star = UiKit::Icon("Star" + std::to_string(i), stars->transform(), Icons::star,
                                     TypeScale::iconLarge, Palette::coin);
        Anchor(ui::RectOf(star), {0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(i - 2) * 116.f, 0},
               {110, 110});
    }
    ui::Text* title =
        Words("Title", sheet->transform(), "Rate_Us_Title", TypeScale::heading, Palette::textDark);
    TopBand(ui::RectOf(title), 250, 100, 60);
    ui::Text* body =
        Words("Content", sheet->transform(), "Rate_Us_Content", TypeScale::body, Palette::textMuted);
    TopBand(ui::RectOf(body), 360, 90, 80);

    ui::Button* now = UiKit::TextButton("RateNow", sheet->transform(), "", Palette::accent, true);
    Anchor(ui::RectOf(now), {0.5f, 1}, {0.5f, 0.5f}, {0, -580}, {680, 150});
    // The button is made with an empty text, and its label gets the language key here. The `true`
    // includes inactive objects in the search, which matters because the settings panel is hidden
    // while it is built.
    if (auto* label = now->GetComponentInChildren<ui::Text>(true))
        label->gameObject()->AddComponent<vantor::LanguageTextUI>("Rate_Now");

    GameObject* later = ui::CreateUI("NotNow", sheet->transform());
    Anchor(ui::RectOf(later), {0.5f, 1}, {0.5f, 0.5f}, {0, -740}, {520, 110});
    // Makes the full 520 by 110 area tappable instead of just the letters. The word is the
    // button's target graphic, so the press feedback shows on it.
    auto* laterHit = later->AddComponent<ui::Image>();
    laterHit->color = Color::clear();
    ui::Text* laterText =
        Words("Label", later->transform(), "Rate_Later", TypeScale::button, Palette::textMuted);
    auto* notNow = later->AddComponent<ui::Button>();
    notNow->targetGraphic = laterText;

    backdrop->SetActive(false);
    // The panel receives the sheet but not the backdrop, so the sheet must stay a direct child of
    // the backdrop for the panel to reach it as the parent.
    panel->rateUsPanel = rect;
    panel->btnRateUsNow = now;
    panel->btnNotRateUs = notNow;
}

// --- Trophies ---------------------------------------------------------------------------------

// One figure of the record: a glyph, the number and what it counts.
ui::Text* StatCard(Transform* row, const std::string& name, float x, const char* glyph, Color color,
                   const char* key, bool coinSprite) {
    // Returns the number's text so the panel can write the count into it; it reads "0" until then.
    // With `coinSprite` set, `glyph` and `color` are not used, and the coins card passes a null
    // glyph.
    GameObject* card = ui::CreateUI(name, row);
    Anchor(ui::RectOf(card), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {316, 330});
    UiKit::Panel("Art", card->transform(), "card", Palette::surface)->raycastTarget = false;
    if (coinSprite) {
        // The inventory's coin, the one every count of coins shows.
        vantor::SpriteManager* inventory = vantor::SpriteController::Get().InventorySprite();
        // Falls back to the skin's coin when there is no inventory sprite set.
        ui::Image* coin = UiKit::Image("Coin", card->transform(),
                                       inventory ? inventory->GetSprite("coin") : Skin::Instance().coin());
        coin->raycastTarget = false;
        Anchor(ui::RectOf(coin), {0.5f, 1}, {0.5f, 0.5f}, {0, -66}, {84, 84});
    } else {
        ui::Text* icon = UiKit::Icon("Glyph", card->transform(), glyph, TypeScale::icon, color);
        Anchor(ui::RectOf(icon), {0.5f, 1}, {0.5f, 0.5f}, {0, -66}, {100, 100});
    }
    ui::Text* value = UiKit::Label("Value", card->transform(), "0", TypeScale::title, Palette::textDark);
    TopBand(ui::RectOf(value), 112, 96, 10);
    ui::Text* caption = Words("Caption", card->transform(), key, TypeScale::caption, Palette::textMuted,
                              ui::TextAnchor::UpperCenter);
    TopBand(ui::RectOf(caption), 210, 104, 16);
    return value;
}

// One milestone: a medal, its goal, a bar and the count towards it.
TroppyPanel::GoalView GoalRow(ui::RectTransform* card, int index, const TroppyPanel::Goal& goal) {
    // Must equal `rowHeight` in BuildTroppyPanel, which sizes the milestones card; a change to one
    // alone leaves a gap or pushes the last rows out of the card.
    constexpr float kHeight = 172;
    // The goal's key serves both as part of the object's name and as the language key of its
    // label.
    ui::RectTransform* row = Row(card, std::string("Goal_") + goal.key, index, kHeight);
    TroppyPanel::GoalView view{goal, {}, {}, {}};
    // Grey is the starting colour; the reached and ahead colours that BuildTroppyPanel sets are
    // the panel's to apply.
    ui::Image* medal = UiKit::Image("Medal", row, Skin::Instance().circle(), Palette::lockGrey);
    medal->raycastTarget = false;
    Anchor(ui::RectOf(medal), {0, 0.5f}, {0.5f, 0.5f}, {92, 0}, {108, 108});
    UiKit::Icon("Star", medal->transform(), Icons::star, TypeScale::icon, Palette::textLight);
    view.medal = medal;

    ui::Text* label =
        Words("Label", row, goal.key, TypeScale::body, Palette::textDark, ui::TextAnchor::MiddleLeft);
    Inset(ui::RectOf(label), {0, 0.5f}, {1, 1}, 180, 0, 170, 16);
    GameObject* bar = ui::CreateUI("Bar", row);
    ui::RectOf(bar)->SetAnchors({0, 0.5f}, {1, 0.5f});
    ui::RectOf(bar)->SetPivot({0.5f, 0.5f});
    // Leaves 180 free at the left for the medal and 170 at the right for the count: the bar is the
    // row's width less 350, moved right by (180 - 170) / 2 = 5. Its centre is 34 below the middle
    // line, so it spans 17 to 51 beneath it.
    ui::RectOf(bar)->SetSizeDelta({-(180 + 170), 34});
    ui::RectOf(bar)->SetAnchoredPosition({(180 - 170) / 2.f, -34});
    view.fill = UiKit::ProgressBar("Progress", bar->transform(), Palette::coin);
    // ProgressBar hands back the fill, so the bar around it is reached as the first child and
    // stretched to the area made for it.
    ui::RectOf(bar->transform()->GetChild(0)->gameObject())->Stretch();
    ui::Text* count =
        UiKit::Label("Count", row, "0", TypeScale::caption, Palette::textMuted, ui::TextAnchor::MiddleRight);
    Anchor(ui::RectOf(count), {1, 0.5f}, {1, 0.5f}, {-44, -34}, {150, 60});
    view.count = count;
    return view;
}

// --- Tutorial ---------------------------------------------------------------------------------

// The tutorial's picture is cut as a 36-piece board, shown 800 units wide.
constexpr int kTutorialSize = 0;
// Piece sprites are measured in pixels and the screen in units; the functions below convert by
// kBoardSide / (perSide * tileSize). With six cells to a side, one cell is about 133 units.
constexpr float kBoardSide = 800;
// The board's centre relative to the screen's. The card, picture, bevels, holes, target ring and
// sparkles all use it, so the board can be moved by this value alone.
constexpr float kBoardY = 150;
// Centre line of the tray, of the pieces waiting in it and of the result card that later takes its
// place.
constexpr float kTrayY = -560;

// `x` and `y` are cell indices, while `trayX` is an offset in units from the screen's middle. The
// first entry of the table is special: its place gets the ring and its piece is where the hand
// starts, and it waits in the middle of the tray.
struct TutorialCell {
    int x, y;
    float trayX;
};
// The three places to fill (column, row from the bottom), and where each piece waits in the tray.
constexpr std::array<TutorialCell, 3> kCells{{{1, 4, 0.f}, {4, 3, -310.f}, {2, 1, 310.f}}};

// A packaged picture, the same on every run (the first one of the catalog file).
std::shared_ptr<engine::Sprite> TutorialPicture() {
    // Uses the catalog that is already loaded, or loads one for this call without storing it in
    // CatalogLookups.
    std::shared_ptr<Config> catalog = CatalogLookups::configData;
    if (!catalog) catalog = Config::Load("Data/config");
    // Pictures that are not packaged, or whose sprite fails to load, are passed over. If none is
    // left, or there is no catalog, the skin's background stands in and the tutorial can still be
    // played.
    if (catalog)
        for (const ImageData& picture : catalog->UnorderedPictures())
            if (picture.isFileLocal)
                if (auto sprite = PictureSource::LoadPackagedPicture(picture, false)) return sprite;
    return Skin::Instance().background();
}

// The bevels of every piece of the board in one picture, laid over the tutorial's picture so it
// reads as a puzzle; fading it leaves the picture whole. Made once while a tutorial shows it.
std::shared_ptr<engine::Sprite> BoardBevels() {
    // The cache does not own the sprite: it lives as long as some image shows it, and is built
    // again for the next popup after that. This spares the pixel loop below while one is in use.
    static std::weak_ptr<engine::Sprite> made;
    if (auto sprite = made.lock()) return sprite;
    const PeiceData& pieces = PiecePrefabs::Sprites(kTutorialSize);
    const int side = PieceSizes::kTable[kTutorialSize].perSide;
    const int tile = PieceSizes::kTable[kTutorialSize].tileSize;
    const int board = side * tile;
    // An incomplete set of bevels gives no picture at all rather than a patchy one;
    // BuildTutorialPopup then switches the image off.
    if (pieces.depth.size() != static_cast<size_t>(side * side)) return nullptr;
    auto out = std::make_shared<engine::Texture2D>(board, board);
    std::span<uint8_t> dst = out->mutableData();
    // Both buffers are stored top row first; (x, y) counts from the lower left.
    auto at = [](int width, int height, int x, int y) {
        // Turns coordinates counted from the bottom into a byte offset in a buffer stored from the
        // top, at four bytes a pixel. In a 4 by 4 picture, x 1 and y 0 is in the last stored row:
        // (3 * 4 + 1) * 4 = 52.
        return (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
               4;
    };
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            // Pieces are stored column by column: with six to a side, column 1, row 4 is 1 * 6 + 4
            // = 10. The holes and TutorialPiece use the same order.
            const auto& shade = pieces.depth[static_cast<size_t>(x * side + y)];
            if (!shade || !shade->texture()) continue;
            const engine::Texture2D& atlas = *shade->texture();
            const std::span<const uint8_t> src = atlas.data();
            const engine::Rect r = shade->rect();
            const int rx = static_cast<int>(r.x), ry = static_cast<int>(r.y);
            const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
            // Keeps the reads below inside the atlas: a sprite whose rectangle sticks out of it is
            // left out whole.
            if (rx < 0 || ry < 0 || rx + w > atlas.width() || ry + h > atlas.height()) continue;
            // The sprite's pivot is its cell's lower-left corner.
            const int ox = x * tile - static_cast<int>(shade->pivot().x * r.width + 0.5f);
            // Adding 0.5 rounds the pivot to the nearest pixel. For example, a 40-pixel sprite
            // with its pivot at 0.25 begins 10 pixels before its cell, so with 20-pixel tiles,
            // cell 2 starts drawing at 30. Sprites can reach into neighbouring cells this way,
            // which is why the pixels are blended and not copied.
            const int oy = y * tile - static_cast<int>(shade->pivot().y * r.height + 0.5f);
            for (int j = 0; j < h; ++j) {
                const int by = oy + j;
                // Parts of a sprite that fall outside the board are clipped, both here and across
                // the row below.
                if (by < 0 || by >= board) continue;
                for (int i = 0; i < w; ++i) {
                    const int bx = ox + i;
                    if (bx < 0 || bx >= board) continue;
                    const uint8_t* sp = &src[at(atlas.width(), atlas.height(), rx + i, ry + j)];
                    // Saves work, and also guarantees that `a` is above zero in the division
                    // below.
                    if (sp[3] == 0) continue;
                    uint8_t* dp = &dst[at(board, board, bx, by)];
                    // Straight alpha, the source over what earlier pieces left.
                    const float sa = sp[3] / 255.f, da = dp[3] / 255.f * (1 - sa), a = sa + da;
                    // The colours are weighted by coverage and divided by the total. Half-opaque
                    // over half-opaque gives sa 0.5, da 0.25 and a 0.75, so the new pixel counts
                    // for two thirds of the colour. The added 0.5 rounds to the nearest byte.
                    for (int c = 0; c < 3; ++c)
                        dp[c] = static_cast<uint8_t>(
                            std::clamp((sp[c] * sa + dp[c] * da) / a + 0.5f, 0.f, 255.f));
                    dp[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
                }
            }
        }
    }
    // Comes after the last pixel is written, so the texture takes up the finished picture.
    out->Apply();
    auto sprite =
        engine::Sprite::Create(out, engine::Rect(0, 0, static_cast<float>(board), static_cast<float>(board)));
    made = sprite;
    return sprite;
}

// Where the centre of a board cell is on the tutorial screen.
Vector2 CellCentre(int x, int y) {
    // With six cells to a side, cell (1, 4) lies 1.5 cells left of the board's middle and 1.5
    // above it, which gives {-200, 350} once kBoardY is added.
    const float tile = static_cast<float>(PieceSizes::kTable[kTutorialSize].tileSize);
    const float board = tile * static_cast<float>(PieceSizes::kTable[kTutorialSize].perSide);
    const float s = kBoardSide / board;
    return {((x + 0.5f) * tile - board / 2) * s, ((y + 0.5f) * tile - board / 2) * s + kBoardY};
}

// A graphic of the introduction: transparent until the popup fades it in.
template <class G>
G* Hidden(G* graphic) {
    // Only the alpha is cleared, so the colour chosen at creation survives for the fade. The
    // object stays active, and it takes no touches even when fully visible. Returning the argument
    // lets the call wrap a creation.
    graphic->color.a = 0;
    graphic->raycastTarget = false;
    return graphic;
}

// One piece of the board, drawn as the tray draws it: the picture through the cell's mask, with
// its bevel on top, at the board's scale.
GameObject* TutorialPiece(Transform* parent, const std::string& name, int x, int y,
                          const std::shared_ptr<engine::Sprite>& picture) {
    // Returns a root that catches the finger, with a scaled content object inside it. The content
    // is laid out in sprite pixels and shrunk or enlarged as a whole, so the mask, picture and
    // bevel stay aligned with each other.
    const PeiceData& sprites = PiecePrefabs::Sprites(kTutorialSize);
    const int side = PieceSizes::kTable[kTutorialSize].perSide;
    const float tile = static_cast<float>(PieceSizes::kTable[kTutorialSize].tileSize);
    const float board = tile * static_cast<float>(side);
    const float s = kBoardSide / board;
    const size_t index = static_cast<size_t>(x * side + y);
    // A missing mask or bevel becomes null instead of an out-of-range read. Without a mask the
    // sprite size falls back to one plain tile.
    const auto mask = index < sprites.lstSpr.size() ? sprites.lstSpr[index] : nullptr;
    const auto depth = index < sprites.depth.size() ? sprites.depth[index] : nullptr;
    const Vector2 spriteSize = mask ? Vector2{mask->rect().width, mask->rect().height} : Vector2{tile, tile};

    GameObject* root = ui::CreateUI(name, parent);
    // Held by its cell's centre, so the finger sits in the middle of the piece.
    ui::RectOf(root)->SetSizeDelta({tile * s * 1.3f, tile * s * 1.3f});
    // The clear image is what the finger grabs. It is 1.3 cells wide, about 173 units with six
    // cells to a side, a little more than the cell itself.
    auto* hit = root->AddComponent<ui::Image>();
    hit->color = Color::clear();

    GameObject* content = ui::CreateUI("Content", root->transform());
    ui::RectOf(content)->SetSizeDelta(spriteSize);
    // From here down the sizes are in sprite pixels; this scale turns them into screen units.
    content->transform()->SetLocalScale({s, s, 1});
    GameObject* maskObj = ui::CreateUI("Mask", content->transform());
    ui::RectOf(maskObj)->SetSizeDelta(spriteSize);
    auto* maskImage = maskObj->AddComponent<ui::Image>();
    maskImage->sprite = mask;
    maskImage->raycastTarget = false;
    // The mask's shape cuts the picture out but is not drawn itself.
    maskObj->AddComponent<ui::Mask>()->showMaskGraphic = false;
    ui::Image* image = UiKit::Image("Picture", maskObj->transform(), picture);
    image->raycastTarget = false;
    // The cell's centre is the sprite's; the picture's centre is (board/2) from its corner.
    ui::RectOf(image)->SetSizeDelta({board, board});
    // The full picture is moved so that this cell's centre lands on the mask's centre. For cell
    // (1, 4) of six by six, that is 1.5 tiles to the right and 1.5 down.
    ui::RectOf(image)->SetAnchoredPosition({board / 2 - (x + 0.5f) * tile, board / 2 - (y + 0.5f) * tile});
    // Placed beside the mask object and not inside it, so the bevel is not clipped, and made after
    // it, so it draws on top.
    if (depth) {
        ui::Image* bevel = UiKit::Image("Depth", content->transform(), depth);
        bevel->raycastTarget = false;
        ui::RectOf(bevel)->SetSizeDelta(spriteSize);
    }
    return root;
}

}  // namespace

// Builds the hidden settings screen from a header and a scrolling column of three sections, and
// returns its component. The controls are created first and handed over once they exist; no
// listeners are attached here, so what each control does is up to SettingPanel.
SettingPanel* BuildSettingPanel(Transform* parent, SelectImageScene* /*scene*/) {
    GameObject* root = ScreenPanel("SettingPanel", parent);
    ui::Button* back = Header(root->transform(), "Settings");
    ui::ScrollRect* list = Body(root->transform());
    Transform* body = list->content.Get();

    // The count has to match the number of SwitchRow calls below, as the card does not grow with
    // its rows. The link rows of the last section follow the same rule.
    ui::RectTransform* game = Section(body, "Game", "Setting_Section_Game", 3 * kSwitchRow);
    ToggleCustom* sound =
        SwitchRow(game, "Sound", 0, Icons::volume, Palette::primary, "Setting_Sound", "Setting_Sound_Hint");
    ToggleCustom* rotate =
        SwitchRow(game, "Rotate", 1, Glyph::rotate, Palette::accent, "Setting_Rotate", "Setting_Rotate_Hint");
    ToggleCustom* multi = SwitchRow(game, "MultiSelect", 2, Icons::grid, Palette::success,
                                    "Setting_Multi_Select", "Setting_Multi_Select_Hint");

    ui::RectTransform* language = Section(body, "Language", "Setting_Language", 170);
    ui::Image* track = Pill("Track", language, 120, Palette::surfaceAlt);
    // The card is 170 tall, and 25 off the top and bottom leave the 120 that the pill's corners
    // were scaled for.
    ui::RectOf(track)->Stretch(44, 25, 44, 25);
    auto* group = track->gameObject()->AddComponent<ui::ToggleGroup>();
    // The two choices are 440 wide and centred at -225 and 225, so they meet with a gap of 10 in
    // the middle.
    ToggleCustom* english = LanguageChoice(track->transform(), "English", "Language_English", -225, group);
    ToggleCustom* vietnamese =
        LanguageChoice(track->transform(), "Vietnamese", "Language_Vietnamese", 225, group);

    ui::RectTransform* about = Section(body, "About", "Setting_Section_About", 4 * kLinkRow);
    ui::Button* rate = LinkRow(about, "RateUs", 0, Icons::star, Palette::coinDark, "Setting_Rate_Us");
    ui::Button* help = LinkRow(about, "Help", 1, Glyph::question, Palette::primary, "Setting_Help");
    ui::Button* privacy = LinkRow(about, "Privacy", 2, Glyph::shield, Palette::success, "Setting_Privacy");
    ui::Button* terms = LinkRow(about, "Terms", 3, Glyph::fileText, Palette::textMuted, "Setting_Terms");

    auto* panel = root->AddComponent<SettingPanel>();
    panel->togSound = sound;
    panel->togRotate = rotate;
    panel->togMultiSelect = multi;
    panel->togEnglish = english;
    panel->togVietnamese = vietnamese;
    panel->btnRateus = rate;
    panel->btnHelp = help;
    panel->btnPrivacy = privacy;
    panel->btnTermOfService = terms;
    panel->btnBack = back;
    panel->scrollList = list;
    // Built last so that the sheet and its dimming lie over the header and the list.
    BuildRateSheet(root->transform(), panel);
    return panel;
}

// Builds the hidden trophies screen: a cup, three figures and a card of milestones in one
// scrolling column. The texts start at zero; TroppyPanel gets them, the goal rows and the medal
// colours, and is the one to fill them in.
TroppyPanel* BuildTroppyPanel(Transform* parent, SelectImageScene* /*scene*/) {
    GameObject* root = ScreenPanel("TroppyPanel", parent);
    ui::Button* back = Header(root->transform(), "Trophies");
    ui::ScrollRect* list = Body(root->transform());
    Transform* body = list->content.Get();

    GameObject* hero = ui::CreateUI("Hero", body);
    // Items of the column are given their own heights, here and for the figures, since their
    // contents only anchor to them and do not stretch them.
    ui::RectOf(hero)->SetSizeDelta({0, 400});
    ui::Image* halo = UiKit::Image("Halo", hero->transform(), Skin::Instance().circle(),
                                   WithAlpha(Palette::surface, 0.22f));
    halo->raycastTarget = false;
    // Halo and cup share a centre; at 300 against 236 the halo shows as a rim 32 units wide.
    Anchor(ui::RectOf(halo), {0.5f, 1}, {0.5f, 0.5f}, {0, -160}, {300, 300});
    ui::Image* cup = UiKit::Image("Cup", hero->transform(), Skin::Instance().circle(), Palette::coin);
    cup->raycastTarget = false;
    Anchor(ui::RectOf(cup), {0.5f, 1}, {0.5f, 0.5f}, {0, -160}, {236, 236});
    ui::Text* trophy =
        UiKit::Icon("Trophy", cup->transform(), Icons::trophy, TypeScale::iconLarge, Palette::textLight);
    // Enlarges the glyph beyond the biggest icon size of the type scale.
    trophy->transform()->SetLocalScale({1.4f, 1.4f, 1});
    ui::Text* subtitle =
        Words("Subtitle", hero->transform(), "Trophy_Subtitle", TypeScale::body, Palette::textLight);
    TopBand(ui::RectOf(subtitle), 310, 80, 60);

    GameObject* stats = ui::CreateUI("Stats", body);
    ui::RectOf(stats)->SetSizeDelta({0, 340});
    // The cards are 316 wide and their centres 338 apart, which leaves 22 between them.
    ui::Text* pictures = StatCard(stats->transform(), "Pictures", -338, Icons::image, Palette::primary,
                                  "Trophy_Pictures", false);
    ui::Text* pieces =
        StatCard(stats->transform(), "Pieces", 0, Icons::puzzle, Palette::accent, "Trophy_Pieces", false);
    ui::Text* coins = StatCard(stats->transform(), "Coins", 338, nullptr, Palette::coin, "Coins", true);

    // The same value as `kHeight` in GoalRow. Multiplied by the number of goals it gives the card
    // its height, so a goal added to kGoals gets its room by itself.
    const float rowHeight = 172;
    ui::RectTransform* goals = Section(body, "Milestones", "Trophy_Milestones",
                                       rowHeight * static_cast<float>(TroppyPanel::kGoals.size()));

    auto* panel = root->AddComponent<TroppyPanel>();
    panel->btnBack = back;
    panel->scrollList = list;
    panel->txtPictures = pictures;
    panel->txtPieces = pieces;
    panel->txtCoins = coins;
    panel->medalReached = Palette::coin;
    panel->medalAhead = Palette::Hex(0xC9CFDD);
    int index = 0;
    // Rows and views are added in the order of kGoals, so `goals[i]` of the panel is the i-th goal
    // and the i-th row from the top.
    for (const TroppyPanel::Goal& goal : TroppyPanel::kGoals)
        panel->goals.push_back(GoalRow(goals, index++, goal));
    return panel;
}

// Both panels have to be built before this, since the component stores the pointers it is given.
// The two buttons are 136 wide and pinned to opposite ends of a 290-wide root, 18 apart; the
// caller places the root.
SettingButton* BuildSettingButton(Transform* parent, SelectImageScene* scene, SettingPanel* setting,
                                  TroppyPanel* troppy, ui::RectTransform* target) {
    GameObject* root = ui::CreateUI("SettingButton", parent);
    ui::RectOf(root)->SetSizeDelta({290, 136});
    ui::Button* trophies = UiKit::IconButton("Troppy", root->transform(), Icons::trophy, Palette::coinDark);
    Anchor(ui::RectOf(trophies), {0, 0.5f}, {0, 0.5f}, {0, 0}, {136, 136});
    ui::Button* settings = UiKit::IconButton("Setting", root->transform(), Icons::settings, Palette::primary);
    Anchor(ui::RectOf(settings), {1, 0.5f}, {1, 0.5f}, {0, 0}, {136, 136});

    auto* buttons = root->AddComponent<SettingButton>();
    buttons->btnSetting = settings;
    buttons->btnTRoppy = trophies;
    buttons->selectImage = scene;
    buttons->setting = setting;
    buttons->troppy = troppy;
    buttons->target = target;
    return buttons;
}

// Shows "0" until WalletView writes the balance. The root has a size but no position, so the
// caller anchors it; the tutorial popup makes a wallet of its own this way.
WalletView* BuildWallet(Transform* parent) {
    GameObject* root = ui::CreateUI("Wallet", parent);
    ui::RectOf(root)->SetSizeDelta({290, 110});
    // 110 less 7 at the top and bottom is the 96 the pill was made for.
    ui::RectOf(Pill("Pill", root->transform(), 96, Palette::surface))->Stretch(0, 7, 0, 7);
    ui::Image* coin = UiKit::Image("Coin", root->transform(), Skin::Instance().coin());
    coin->raycastTarget = false;
    // Centred at 52 and 104 wide, the coin covers the first 104 units, and the amount's text
    // starts right after it.
    Anchor(ui::RectOf(coin), {0, 0.5f}, {0.5f, 0.5f}, {52, 0}, {104, 104});
    ui::Text* amount = UiKit::Label("Amount", root->transform(), "0", TypeScale::button, Palette::textDark);
    ui::RectOf(amount)->Stretch(104, 0, 24, 0);

    auto* wallet = root->AddComponent<WalletView>();
    wallet->txtWallet = amount;
    return wallet;
}

// Builds the whole tutorial at once, inactive: the introduction, the loading cover, the playable
// board, the completion parts and a wallet. They are siblings under one root and draw in that
// order. Later stages are switched off, and introduction graphics are made transparent, for the
// popup and the scene to bring in. `scene` may be null, in which case its fields are simply not
// filled in.
TutorialPopup* BuildTutorialPopup(Transform* parent, SelectImageScene* scene) {
    const Skin& skin = Skin::Instance();
    GameObject* root = ui::CreateUI("TutorialPopup", parent);
    root->SetActive(false);
    ui::RectOf(root)->Stretch();
    ui::Image* backdrop = UiKit::Image("Backdrop", root->transform(), skin.background());
    ui::RectOf(backdrop)->Stretch();
    root->AddComponent<ScrollController>();
    const std::shared_ptr<engine::Sprite> picture = TutorialPicture();
    const PeiceData& sprites = PiecePrefabs::Sprites(kTutorialSize);
    const int side = PieceSizes::kTable[kTutorialSize].perSide;
    // Units per sprite pixel, the same scale as in TutorialPiece, so a piece and its hole come out
    // equally large.
    const float s = kBoardSide / static_cast<float>(side * PieceSizes::kTable[kTutorialSize].tileSize);

    // The introduction: title, the board with its picture and three empty places, the tray.
    GameObject* intro = ui::CreateUI("Intro", root->transform());
    ui::RectOf(intro)->Stretch();
    ui::Text* title =
        Hidden(Words("Title", intro->transform(), "Tutorial_Title", TypeScale::title, Palette::textLight));
    TopBand(ui::RectOf(title), 120, 110, 60);
    ui::Text* subtitle =
        Hidden(Words("Subtitle", intro->transform(), "Tutorial_Drag", TypeScale::body, Palette::textLight));
    TopBand(ui::RectOf(subtitle), 236, 80, 60);
    // The card is 880 against the picture's 800, which leaves a border of 40 all round.
    ui::RectTransform* boardArea = UiKit::Place("BoardArea", intro->transform(), {0, kBoardY}, {880, 880});
    // The panel's visible image is its first child, so that is the one to make transparent; hiding
    // the outer image would leave the card in view.
    ui::Image* card = Hidden(ArtOf(UiKit::Panel("BoardCard", boardArea, "panel", Palette::surface)));
    ui::Image* photo = Hidden(UiKit::Image("Picture", intro->transform(), picture));
    Anchor(ui::RectOf(photo), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBoardY}, {kBoardSide, kBoardSide});
    ui::Image* bevels = Hidden(UiKit::Image("Bevels", intro->transform(), BoardBevels()));
    Anchor(ui::RectOf(bevels), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBoardY}, {kBoardSide, kBoardSide});
    // Without the piece sprites the picture stays plain rather than under a blank square.
    if (!bevels->sprite) bevels->gameObject()->SetActive(false);
    std::array<ui::Image*, 3> holes{};
    for (size_t i = 0; i < kCells.size(); ++i) {
        const auto [x, y, trayX] = kCells[i];
        const size_t index = static_cast<size_t>(x * side + y);
        const auto mask = index < sprites.lstSpr.size() ? sprites.lstSpr[index] : nullptr;
        // Each hole is the mask of its own piece, so the outline in the picture matches the piece
        // that belongs there. The order of `holes` is that of kCells, which the pieces rely on
        // below.
        holes[i] = Hidden(UiKit::Image("Place" + std::to_string(i), intro->transform(), mask,
                                       WithAlpha(Palette::textDark, 0.62f)));
        // The width is used for both sides, so the masks are taken to be square. The 200 pixels
        // only stand in when there is no mask.
        const float spriteSide = mask ? mask->rect().width : 200.f;
        Anchor(ui::RectOf(holes[i]), {0.5f, 0.5f}, {0.5f, 0.5f}, CellCentre(x, y),
               {spriteSide * s, spriteSide * s});
    }
    ui::Image* tray = Hidden(UiKit::Image("Tray", intro->transform(), skin.card(), Palette::surface));
    tray->type = ui::Image::Type::Sliced;
    const SkinInsets pad = skin.Padding("card");
    Anchor(ui::RectOf(tray), {0.5f, 0.5f}, {0.5f, 0.5f},
           {(pad.left - pad.right) / 2, kTrayY + (pad.bottom - pad.top) / 2},
           {980 + pad.left + pad.right, 300 + pad.bottom + pad.top});

    // The loading cover over all of it, as the game's first screen looks.
    GameObject* cover = ui::CreateUI("Loading", root->transform());
    ui::RectOf(cover)->Stretch();
    ui::Image* coverArt = UiKit::Image("Cover", cover->transform(), skin.white(), Palette::primary);
    ui::RectOf(coverArt)->Stretch();
    GameObject* coverContent = ui::CreateUI("CoverContent", cover->transform());
    ui::RectOf(coverContent)->Stretch();
    // Lets the logo, name and loading text fade together, separately from the coloured cover
    // behind them.
    auto* coverGroup = coverContent->AddComponent<ui::CanvasGroup>();
    ui::Image* logo = UiKit::Image("Logo", coverContent->transform(), skin.circle(), Palette::surface);
    Anchor(ui::RectOf(logo), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 220}, {300, 300});
    ui::Text* logoGlyph =
        UiKit::Icon("Glyph", logo->transform(), Icons::puzzle, TypeScale::iconLarge, Palette::primary);
    logoGlyph->transform()->SetLocalScale({1.6f, 1.6f, 1});
    ui::Text* name =
        Words("Name", coverContent->transform(), "Home_Title", TypeScale::title, Palette::textLight);
    Anchor(ui::RectOf(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1000, 120});
    ui::Text* loading = UiKit::Label("Text", coverContent->transform(), "", TypeScale::body,
                                     Palette::textLight, ui::TextAnchor::MiddleLeft);
    // Left-aligned from a fixed start, so the word stays put while its dots come and go.
    Anchor(ui::RectOf(loading), {0.5f, 0}, {0, 0.5f}, {-150, 260}, {420, 80});

    // The board the player plays: three pieces in the tray, the hand that shows the way.
    GameObject* board = ui::CreateUI("Board", root->transform());
    ui::RectOf(board)->Stretch();
    ui::Image* ring = UiKit::Image("Target", board->transform(), skin.ring(), Palette::coin);
    ring->raycastTarget = false;
    // Marks the place of the first piece, the one the hand leads to.
    Anchor(ui::RectOf(ring), {0.5f, 0.5f}, {0.5f, 0.5f}, CellCentre(kCells[0].x, kCells[0].y), {240, 240});
    auto* ringPulse = ring->gameObject()->AddComponent<TutorialAnim>();
    ringPulse->motion = TutorialAnim::Motion::Pulse;
    ringPulse->period = 1.2f;
    GameObject* pieces = ui::CreateUI("Pieces", board->transform());
    ui::RectOf(pieces)->Stretch();
    GameObject* hand = ui::CreateUI("Hand", board->transform());
    // A small rectangle that serves as a point: its position is the fingertip, and the glyph hangs
    // off it.
    ui::RectOf(hand)->SetSizeDelta({10, 10});
    auto* handGroup = hand->AddComponent<ui::CanvasGroup>();
    // The hand passes over the pieces, so it must let touches through or it would block the drag
    // it is showing.
    handGroup->blocksRaycasts = false;
    // The fingertip of the glyph sits on the hand's origin.
    ui::Text* finger =
        UiKit::Icon("Glyph", hand->transform(), Glyph::handPointer, TypeScale::iconLarge, Palette::textLight);
    Anchor(ui::RectOf(finger), {0.5f, 0.5f}, {0.5f, 0.5f}, {22, -62}, {120, 120});
    finger->transform()->SetLocalScale({1.5f, 1.5f, 1});
    ui::Text* fingerShade =
        UiKit::Icon("Shade", hand->transform(), Glyph::handPointer, TypeScale::iconLarge, Palette::shadow);
    Anchor(ui::RectOf(fingerShade), {0.5f, 0.5f}, {0.5f, 0.5f}, {28, -70}, {120, 120});
    fingerShade->transform()->SetLocalScale({1.5f, 1.5f, 1});
    // The shade is made after the finger, so it has to be moved behind it. It lies 6 to the right
    // and 8 below.
    fingerShade->transform()->SetAsFirstSibling();
    auto* point = hand->AddComponent<TutorialAnim>();
    // Off until needed, as its end points are only set further down; the popup receives it as
    // `anim`.
    point->SetEnabled(false);
    point->group = handGroup;

    // A checked reference for the listener below, which may run after the scene is gone.
    engine::Ref<SelectImageScene> sceneRef(scene);
    for (size_t i = 0; i < kCells.size(); ++i) {
        const auto [x, y, trayX] = kCells[i];
        GameObject* piece =
            TutorialPiece(pieces->transform(), "TutorialPiece" + std::to_string(i), x, y, picture);
        ui::RectOf(piece)->SetAnchoredPosition({trayX, kTrayY});
        auto* tut = piece->AddComponent<TileMoveTut>();
        // The piece's destination is the hole with the same index, so both loops must go through
        // kCells in the same order. The hand and the ring are shared by the three pieces.
        tut->palFocus = holes[i]->transform();
        tut->rect = ui::RectOf(piece);
        tut->hand = hand;
        tut->palTut = ring->gameObject();
        piece->AddComponent<TutorialPieceDrag>();
        // The hand travels from the first piece to the first hole, set after the loop.
        if (i == 0) point->from = piece->transform();
    }
    point->to = holes[0]->transform();
    // Keeps the hand above the pieces in the drawing order.
    hand->transform()->SetAsLastSibling();
    board->SetActive(false);

    // The completion: a banner over the title, the time on a card where the tray was, the button.
    GameObject* sparkles = ui::CreateUI("Effect", root->transform());
    Anchor(ui::RectOf(sparkles), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBoardY}, {10, 10});
    for (int i = 0; i < 10; ++i) {
        // Ten stars 36 degrees apart, in radians. The radius of 490 puts their centres outside the
        // board card, whose sides are 440 from the middle; odd ones are smaller.
        const float angle = static_cast<float>(i) * 36.f * 3.14159265f / 180.f;
        ui::Text* star = UiKit::Icon("Star" + std::to_string(i), sparkles->transform(), Icons::star,
                                     i % 2 ? TypeScale::iconSmall : TypeScale::icon, Palette::coin);
        Anchor(ui::RectOf(star), {0.5f, 0.5f}, {0.5f, 0.5f}, {490 * std::cos(angle), 490 * std::sin(angle)},
               {90, 90});
    }
    // Sits on the parent, so the ring of stars pulses and turns as one.
    auto* sparkle = sparkles->AddComponent<TutorialAnim>();
    sparkle->motion = TutorialAnim::Motion::Pulse;
    sparkle->period = 0.5f;
    sparkle->pulseScale = 1.08f;
    sparkle->spinSpeed = 40.f;
    sparkles->SetActive(false);

    GameObject* band = ui::CreateUI("DoneBanner", root->transform());
    // Starts 80 above the screen's top edge, which hides the panel's upper rounded corners, and
    // ends 380 below it.
    TopBand(ui::RectOf(band), -80, 460, 0);
    UiKit::Panel("Art", band->transform(), "panel", Palette::primary)->raycastTarget = false;
    band->SetActive(false);

    // A sibling made after the banner, not a child of it, so it draws on top and can be shown and
    // pulsed on its own.
    GameObject* excellent = ui::CreateUI("Excellent", root->transform());
    TopBand(ui::RectOf(excellent), 110, 200, 40);
    Words("Text", excellent->transform(), "Tutorial_Excellent", TypeScale::display, Palette::textLight);
    for (int dir : {-1, 1}) {
        // Each star circles a little round its place, the two turning opposite ways.
        GameObject* place = ui::CreateUI(dir < 0 ? "StarLeft" : "StarRight", excellent->transform());
        Anchor(ui::RectOf(place), {0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(dir) * 420.f, 6},
               {110, 110});
        ui::Text* star =
            UiKit::Icon("Star", place->transform(), Icons::star, TypeScale::iconLarge, Palette::coin);
        Anchor(ui::RectOf(star), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
        // The motion is on the star and not on `place`, which keeps a fixed centre for the circle.
        auto* orbit = star->gameObject()->AddComponent<MoveCircle>();
        orbit->dicrection = static_cast<float>(dir);
        orbit->wid = 10;
        orbit->hei = 10;
    }
    auto* cheer = excellent->AddComponent<TutorialAnim>();
    cheer->motion = TutorialAnim::Motion::Pulse;
    cheer->period = 1.6f;
    cheer->pulseScale = 1.05f;
    excellent->SetActive(false);

    GameObject* result = ui::CreateUI("Result", root->transform());
    // Shares its centre with the tray. At 250 tall it ends 30 units above the button below.
    Anchor(ui::RectOf(result), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kTrayY}, {760, 250});
    UiKit::Panel("Art", result->transform(), "card", Palette::surface)->raycastTarget = false;
    ui::Text* clock =
        UiKit::Icon("Clock", result->transform(), Glyph::clock, TypeScale::icon, Palette::primary);
    Anchor(ui::RectOf(clock), {0, 0.5f}, {0.5f, 0.5f}, {120, 0}, {110, 110});
    ui::Text* timeLabel = Words("Label", result->transform(), "Tutorial_Time", TypeScale::caption,
                                Palette::textMuted, ui::TextAnchor::LowerLeft);
    ui::RectOf(timeLabel)->Stretch(220, 130, 40, 40);
    ui::Text* time = UiKit::Label("Time", result->transform(), "00:00:00", TypeScale::title,
                                  Palette::textDark, ui::TextAnchor::UpperLeft);
    ui::RectOf(time)->Stretch(220, 30, 40, 124);
    result->SetActive(false);

    GameObject* doneRoot = ui::CreateUI("DoneButton", root->transform());
    Anchor(ui::RectOf(doneRoot), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -800}, {680, 170});
    ui::Image* doneHit = UiKit::Panel("Face", doneRoot->transform(), "button", Palette::success);
    ui::Image* doneArt = ArtOf(doneHit);
    // Only the art becomes transparent; the outer image still takes touches, so the button works
    // as soon as its object is active.
    doneArt->color.a = 0;
    auto* done = doneRoot->AddComponent<ui::Button>();
    done->targetGraphic = doneArt;
    ui::Text* doneIcon = Hidden(
        UiKit::Icon("Icon", doneRoot->transform(), Icons::play, TypeScale::iconSmall, Palette::textLight));
    Anchor(ui::RectOf(doneIcon), {0, 0.5f}, {0.5f, 0.5f}, {86, 4}, {80, 80});
    ui::Text* doneText = Hidden(Words("Label", doneRoot->transform(), "Tutorial_Done", TypeScale::button,
                                      Palette::textLight, ui::TextAnchor::MiddleLeft));
    ui::RectOf(doneText)->Stretch(140, 8, 200, 0);
    // Taken from the scene's constant, so the label follows any change to the reward.
    ui::Text* doneReward = Hidden(
        UiKit::Label("Reward", doneRoot->transform(), "+" + std::to_string(SelectImageScene::kTutorialReward),
                     TypeScale::button, Palette::textLight, ui::TextAnchor::MiddleRight));
    ui::RectOf(doneReward)->Stretch(440, 8, 44, 0);
    doneRoot->SetActive(false);

    // The coin counter, above the banner, from the moment the board appears.
    WalletView* wallet = BuildWallet(root->transform());
    Anchor(ui::RectOf(wallet), {1, 1}, {1, 1}, {-36, -36}, {290, 110});
    wallet->gameObject()->SetActive(false);

    // Added once the parts exist. The numbers in the image fields do not follow the order of
    // creation or drawing, so match them by what is assigned here.
    auto* popup = root->AddComponent<TutorialPopup>();
    popup->imgBgrFake = coverArt;
    popup->parentFake = cover;
    popup->textLoading = loading;
    popup->coverContent = coverGroup;
    const std::string word = vantor::LanguageManage::Get().getText("Loading");
    // A missing key comes back as a text with a known prefix. That and an empty text are rejected,
    // so the popup keeps its own default instead of showing the marker.
    if (!word.empty() && word.rfind(vantor::LanguageManage::kMissingPrefix, 0) != 0)
        popup->loadingText = word;
    popup->img2 = title;
    popup->img8 = subtitle;
    popup->img3 = card;
    popup->img9 = bevels;
    popup->img10 = tray;
    popup->img4 = photo;
    popup->img5 = holes[0];
    popup->img6 = holes[1];
    popup->img7 = holes[2];
    popup->parentPal = board;
    popup->parentPiece = pieces->transform();
    popup->anim = point;
    popup->selectImage = scene;

    // Each piece in its place tells the scene, for as long as this popup lives.
    TileMoveTut::ActionDoneTut.AddListener(popup, [sceneRef] {
        if (SelectImageScene* s2 = sceneRef.Get()) s2->ActionDoneTut();
    });

    // The scene gets the completion parts, along with the bevels and the tray, which the popup
    // holds as well; both act on the same objects.
    if (scene) {
        scene->tutorialPopup = root;
        scene->panelPiece = result;
        scene->bgDone = band;
        scene->imgPiece = bevels;
        scene->btnPanel = tray;
        scene->btnDoneTut = done;
        scene->imgBtnDoneTut = doneArt;
        scene->textBtn1 = doneText;
        scene->textBtn2 = doneReward;
        scene->iconBtn = doneIcon;
        scene->timeText = time;
        scene->excellentObject = excellent;
        scene->coinCurrentcy = wallet->gameObject();
        scene->effect1 = sparkles;
    }
    return popup;
}
