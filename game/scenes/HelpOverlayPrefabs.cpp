/*
 * Puts together a help panel that starts hidden: a cover over the whole canvas, a card on it, and
 * a title, key rows and closing hint inside the card. PlayRows and HomeRows supply the row data,
 * and Build hands each entry to Row with its index, which alone decides how far down the card it
 * sits. Build sizes the card from the same height constants that Row uses for its offsets, so the
 * two must change together. The finished tree goes to a HelpOverlay on the host, which the cover's
 * click closes.
 */
#include "game/scenes/HelpOverlayPrefabs.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/HelpOverlay.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

// Near the screen's width: the longest descriptions need it at their full size.
constexpr float kCardWidth = 1040.f;
constexpr float kCardInset = 30.f;
constexpr float kRowHeight = 96.f;
// Wide enough for the longest gesture name in either language ("Kéo chuột phải").
constexpr float kCapWidth = 310.f;
constexpr float kCapInset = 12.f;
constexpr float kColumnGap = 24.f;
// Also the offset at which the first row starts, so the title area has to end above it.
constexpr float kTitleHeight = 190.f;
constexpr float kFooterHeight = 130.f;

void Row(Transform* card, int index, const HelpRow& row) {
    // The line is anchored to both card edges, so its width is an inset: 1040 - 60 leaves 980.
    // Being 12 shorter than the row pitch keeps a gap between neighbours.
    ui::RectTransform* line =
        UiKit::Place("Row" + std::to_string(index), card, {0, 0}, {-2 * kCardInset, kRowHeight - 12});
    line->SetAnchors({0, 1}, {1, 1});
    line->SetPivot({0.5f, 1});
    // Offsets run down from the card's top: row 0 at -190, row 1 at -286, row 2 at -382.
    line->SetAnchoredPosition({0, -kTitleHeight - static_cast<float>(index) * kRowHeight});

    ui::RectTransform* cap = UiKit::Place("Cap", line, {0, 0}, {kCapWidth, kRowHeight - 16});
    cap->SetAnchors({0, 0.5f}, {0, 0.5f});
    cap->SetPivot({0, 0.5f});
    cap->SetAnchoredPosition({0, 0});
    UiKit::Panel("CapArt", cap, "pill", Palette::surfaceAlt);
    ui::Text* keys = UiKit::Label("Keys", cap, row.keys, TypeScale::button, Palette::primaryDark);
    ui::RectOf(keys)->Stretch(kCapInset, 0, kCapInset, 0);
    // A language key replaces the literal text and takes the smaller caption size. This has to
    // come before the best-fit limits below, which take their maximum from the font size chosen
    // here.
    if (!row.keysKey.empty()) {
        UiKit::Localized(keys, row.keysKey);
        keys->fontSize = TypeScale::caption.pixelSize;
    }
    // Long gesture names shrink inside the cap rather than spill out of it.
    keys->resizeTextForBestFit = true;
    keys->resizeTextMinSize = 24;
    keys->resizeTextMaxSize = keys->fontSize;

    ui::RectTransform* what = UiKit::Place("What", line, {0, 0}, {0, 0});
    // The text starts 334 from the left, past the cap and the gap, which leaves 646 of the line's
    // 980.
    what->Stretch(kCapWidth + kColumnGap, 0, 0, 0);
    ui::Text* text = UiKit::Label("Text", what, row.textKey, TypeScale::body, Palette::textDark,
                                  ui::TextAnchor::MiddleLeft);
    UiKit::Localized(text, row.textKey);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 28;
    text->resizeTextMaxSize = TypeScale::body.pixelSize;
}

}  // namespace

// Each entry fills either the literal keys or the language key and leaves the other empty. The
// single letters repeat the bindings in PlayKeys::Update by hand, so a key changed there must be
// changed here too.
std::vector<HelpRow> HelpOverlayPrefabs::PlayRows() {
    return {
        {"", "Help_Key_Wheel", "Help_Zoom_Pointer"},
        {"", "Help_Key_Right_Drag", "Help_Pan"},
        {"+  \xE2\x88\x92", "", "Help_Zoom"},
        {"H", "", "Help_Hint"},
        {"B", "", "Help_Border"},
        {"P", "", "Help_Preview"},
        {"M", "", "Help_Expand"},
        {"C", "", "Help_Clear"},
        {"T", "", "Help_Theme"},
        {"R", "", "Help_Rotate"},
        {"F11", "", "Help_Fullscreen"},
        {"F1  ?", "", "Help_Keys"},
        {"Esc", "", "Help_Back"},
    };
}

std::vector<HelpRow> HelpOverlayPrefabs::HomeRows() {
    return {
        {"1", "", "Tab_Library"},
        {"2", "", "Tab_Daily"},
        {"3", "", "Tab_Collections"},
        {"4", "", "Tab_My_Puzzles"},
        {"", "Help_Key_Wheel", "Help_Scroll"},
        {"F11", "", "Help_Fullscreen"},
        {"F1  ?", "", "Help_Keys"},
        {"Esc", "", "Help_Back"},
    };
}

HelpOverlay* HelpOverlayPrefabs::Build(GameObject* host, Transform* canvasRoot,
                                       const std::vector<HelpRow>& rows) {
    GameObject* root = ui::CreateUI("HelpOverlay", canvasRoot);
    ui::RectOf(root)->Stretch();

    // The cover takes every press under the list, and a click on it closes the list.
    ui::Image* dim = UiKit::Image("Dim", root->transform(), Skin::Instance().white(), Palette::overlayDim);
    ui::RectOf(dim)->Stretch();
    auto* closer = dim->gameObject()->AddComponent<ui::Button>();
    closer->targetGraphic = dim;
    // Without a transition the cover keeps its dim colour while it is hovered or pressed.
    closer->transition = ui::Selectable::Transition::None;

    // The 13 play rows give 190 + 1248 + 130 = 1568 and the 8 home rows 1088. The cap of 1800 does
    // not squeeze the rows, so 15 rows (1760) are the most that fit above the footer.
    const float height = kTitleHeight + static_cast<float>(rows.size()) * kRowHeight + kFooterHeight;
    ui::RectTransform* card =
        UiKit::Place("Card", root->transform(), {0, 0}, {kCardWidth, std::min(height, 1800.f)});
    ui::Image* art = UiKit::Panel("Panel", card, "panel", Palette::surface);
    // Clicks on the card itself keep the list open; only the cover around it closes it.
    art->raycastTarget = true;

    // Starts 40 below the card's top and is 130 high, so it ends at 170, 20 short of the first
    // row.
    ui::RectTransform* titleArea = UiKit::Place("TitleArea", card, {0, 0}, {-80, 130});
    titleArea->SetAnchors({0, 1}, {1, 1});
    titleArea->SetPivot({0.5f, 1});
    titleArea->SetAnchoredPosition({0, -40});
    ui::Text* title = UiKit::Label("Title", titleArea, "Help_Title", TypeScale::title, Palette::textDark);
    UiKit::Localized(title, "Help_Title");

    for (size_t i = 0; i < rows.size(); ++i) Row(card, static_cast<int>(i), rows[i]);

    // Spans 36 to 116 above the card's bottom edge, inside the 130 kept for it.
    ui::RectTransform* footer = UiKit::Place("Footer", card, {0, 0}, {-80, 80});
    footer->SetAnchors({0, 0}, {1, 0});
    footer->SetPivot({0.5f, 0});
    footer->SetAnchoredPosition({0, 36});
    ui::Text* hint = UiKit::Label("Close", footer, "Help_Close", TypeScale::caption, Palette::textMuted);
    UiKit::Localized(hint, "Help_Close");

    root->SetActive(false);
    auto* overlay = host->AddComponent<HelpOverlay>();
    overlay->panel = root;
    // The button lives under the canvas and the overlay on the host, so either may go first. The
    // click looks the overlay up through this reference and does nothing once it is gone.
    engine::Ref<HelpOverlay> ref = overlay;
    closer->onClick.AddListener(overlay, [ref] {
        if (HelpOverlay* h = ref.Get()) h->Close();
    });
    return overlay;
}
