/*
 * Builds one screen that shows the skin's controls, badges and shapes above a long scrolling list,
 * and registers it as an engine scene. Build creates the whole tree at once from constants and
 * hands two widgets, the status text and the progress fill, to a driver component on the canvas.
 * From then on the driver works by itself: its update moves the progress bar and watches the back
 * key, while the text buttons report taps to it. Positions are written by hand, so a size changed
 * in one block may need its neighbours moved.
 */
#include "game/scenes/UiGalleryScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace {

using namespace engine;
using UiKit::Place;

// Keeps the gallery alive: animates the progress bar and counts taps.
class GalleryDriver : public Behaviour {
public:
    // Both are set by Build after the driver is added, and are tested before each use, so the
    // driver also runs without them.
    Ref<ui::Image> progress;
    Ref<ui::Text> status;
    int taps = 0;

    void Update() override {
        if (Input::backKeyDown()) World::Current().RequestQuit();
        // Maps the sine's range of -1 to 1 onto a fill of 0 to 1. The bar is half full at time 0
        // and one full swing takes 2 * pi / 0.8, about 7.9 seconds.
        if (progress) progress->fillAmount = 0.5f + 0.5f * std::sin(Time::time * 0.8f);
    }
    // One counter serves all the buttons that report here. If the first tap is on Play the text
    // reads "Tapped Play (1)", with the name in colour.
    void Tapped(const std::string& what) {
        ++taps;
        if (status) status->text = "Tapped <color=#FF8A34>" + what + "</color> (" + std::to_string(taps) + ")";
    }
};

void Build() {
    const Skin& skin = Skin::Instance();
    // The scene makes its own event system, since it does not go through the game's start-up
    // scenes; without one the controls would get no input.
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    ui::Canvas* canvas = UiKit::ScreenCanvas("GalleryCanvas");
    Transform* root = canvas->transform();
    auto* driver = canvas->gameObject()->AddComponent<GalleryDriver>();

    ui::Image* bg = UiKit::Image("Background", root, skin.background());
    ui::RectOf(bg)->Stretch();
    // Keeps the backdrop from being hit, so a tap between controls lands on nothing.
    bg->raycastTarget = false;

    // Top bar: back, title, coins, settings.
    auto* bar = Place("TopBar", root, {0, 0}, {0, 170});
    // Spans the full width at the top edge, so items in the bar hang from its left or right end
    // and adapt to the screen's width.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, -20});
    auto* back = UiKit::IconButton("Back", bar, Icons::back, Palette::primary);
    ui::RectOf(back)->SetAnchors({0, 0.5f}, {0, 0.5f});
    ui::RectOf(back)->SetSizeDelta({130, 130});
    ui::RectOf(back)->SetAnchoredPosition({100, 0});
    ui::Text* title = UiKit::Label("Title", bar, "UI gallery", TypeScale::heading, Palette::textLight,
                                   ui::TextAnchor::MiddleLeft);
    // Leaves room at both ends. The back button reaches 100 + 65 = 165 from the left, and the coin
    // box reaches 340 + 150 = 490 from the right, so the title starts at 190 and stops at 500.
    ui::RectOf(title)->Stretch(190, 0, 500, 0);
    auto* coins = Place("Coins", bar, {0, 0}, {300, 96});
    coins->SetAnchors({1, 0.5f}, {1, 0.5f});
    coins->SetAnchoredPosition({-340, 0});
    UiKit::Panel("CoinsBack", coins, "pill", Palette::Hex(0x000000, 0.25f));
    auto* coinImg = UiKit::Image("Coin", coins, skin.coin());
    ui::RectOf(coinImg)->SetAnchors({0, 0.5f}, {0, 0.5f});
    ui::RectOf(coinImg)->SetSizeDelta({84, 84});
    ui::RectOf(coinImg)->SetAnchoredPosition({48, 0});
    ui::Text* coinText = UiKit::Label("CoinText", coins, "1,250", TypeScale::button, Palette::textLight);
    // The coin is 84 wide and centred at 48, so it ends at 90, where the text begins.
    ui::RectOf(coinText)->Stretch(90, 0, 10, 0);
    auto* settings = UiKit::IconButton("Settings", bar, Icons::settings, Palette::primary);
    ui::RectOf(settings)->SetAnchors({1, 0.5f}, {1, 0.5f});
    ui::RectOf(settings)->SetSizeDelta({130, 130});
    ui::RectOf(settings)->SetAnchoredPosition({-100, 0});

    // A panel with every kind of control.
    auto* panelRt = Place("Controls", root, {0, 0}, {1000, 800});
    panelRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    panelRt->SetPivot({0.5f, 1});
    panelRt->SetAnchoredPosition({0, -210});
    UiKit::Panel("ControlsPanel", panelRt, "panel");

    ui::Text* status = UiKit::Label("Status", panelRt, "Tap anything", TypeScale::body, Palette::textMuted);
    ui::RectOf(status)->SetAnchors({0, 1}, {1, 1});
    ui::RectOf(status)->SetPivot({0.5f, 1});
    ui::RectOf(status)->SetSizeDelta({-60, 70});
    ui::RectOf(status)->SetAnchoredPosition({0, -30});
    driver->status = status;

    // A local table type: label, colour, shape and position are all that differ between the four
    // buttons.
    struct ButtonSpec {
        const char* label;
        Color color;
        bool pill;
        Vector2 pos;
    };
    for (const ButtonSpec& b : {ButtonSpec{"Play", Palette::primary, false, {-250, 200}},
                                ButtonSpec{"Claim x3", Palette::accent, true, {250, 200}},
                                ButtonSpec{"Done", Palette::success, true, {-250, 60}},
                                ButtonSpec{"Disabled", Palette::primary, false, {250, 60}}}) {
        ui::Button* button = UiKit::TextButton(b.label, panelRt, b.label, b.color, b.pill);
        ui::RectOf(button)->SetSizeDelta({420, 120});
        // Offsets from the panel's middle. A button 420 wide at x 250 spans 40 to 460, inside the
        // panel's half width of 500.
        ui::RectOf(button)->SetAnchoredPosition(b.pos);
        // Copied into the listener, because the tap comes long after the table entry is gone.
        std::string what = b.label;
        // Held as a Ref and tested at the tap, so a listener that outlives the driver does
        // nothing.
        Ref<GalleryDriver> d = driver;
        button->onClick.AddListener(button, [d, what] {
            if (d) d->Tapped(what);
        });
        // Compares the text and not the pointer, as the label is a plain character pointer.
        if (std::string(b.label) == "Disabled") button->interactable = false;
    }

    // Icon buttons in a row.
    const char* glyphs[] = {Icons::hint, Icons::eye, Icons::puzzle, Icons::grid, Icons::palette,
                            Icons::trophy, Icons::calendar, Icons::play};
    // The count must match the glyph array above.
    for (int i = 0; i < 8; ++i) {
        ui::Button* b = UiKit::IconButton(std::string("Icon") + std::to_string(i), panelRt, glyphs[i], Palette::primary);
        ui::RectOf(b)->SetSizeDelta({104, 104});
        // Centres run from -420 to -420 + 7 * 120 = 420. Buttons 104 wide leave gaps of 16 and end
        // at 472, inside the panel.
        ui::RectOf(b)->SetAnchoredPosition({-420.f + 120.f * i, -70});
    }

    // Tabs in a group, and a checkbox.
    GameObject* tabs = ui::CreateUI("Tabs", panelRt);
    ui::RectOf(tabs)->SetSizeDelta({900, 90});
    ui::RectOf(tabs)->SetAnchoredPosition({0, -190});
    auto* group = tabs->AddComponent<ui::ToggleGroup>();
    const char* tabNames[] = {"Pictures", "Daily", "Collections"};
    for (int i = 0; i < 3; ++i) {
        ui::Toggle* t = UiKit::TabToggle(tabNames[i], tabs->transform(), tabNames[i]);
        ui::RectOf(t)->SetSizeDelta({280, 84});
        // Centres at -300, 0 and 300; tabs 280 wide leave 20 between them and take 880 of the 900
        // units.
        ui::RectOf(t)->SetAnchoredPosition({-300.f + 300.f * i, 0});
        t->SetGroup(group);
        // Selects the first tab without raising its change event, so setting up the screen does
        // not look like a choice by the player.
        t->SetIsOnWithoutNotify(i == 0);
    }
    ui::Toggle* check = UiKit::CheckToggle("Rotation", panelRt, "Rotate pieces");
    ui::RectOf(check)->SetSizeDelta({420, 90});
    ui::RectOf(check)->SetAnchoredPosition({-250, -300});
    ui::Image* progress = UiKit::ProgressBar("Progress", panelRt, Palette::success);
    // ProgressBar returns the fill image, so the bar as a whole is sized and placed through its
    // parent. The driver needs the fill itself.
    ui::RectOf(progress->transform()->parent())->SetSizeDelta({420, 48});
    ui::RectOf(progress->transform()->parent())->SetAnchoredPosition({250, -300});
    driver->progress = progress;

    // Badges and shapes.
    auto* badges = Place("Badges", root, {0, 0}, {1000, 150});
    badges->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The controls panel ends 210 + 800 = 1010 below the top. This strip is 150 high and centred
    // at 1110, so it starts at 1035.
    badges->SetAnchoredPosition({0, -1110});
    struct Badge {
        const char* name;
        Color color;
    };
    const Badge shapes[] = {{"coin", Color::white()},        {"badge_tick", Color::white()}, {"badge_lock", Color::white()},
                            {"badge_new", Color::white()},   {"circle", Palette::accent},    {"ring", Palette::primary},
                            {"knob", Color::white()},        {"shadow", Color::white()}};
    // The left edge of the next shape. A position is a centre, so half the width is added: the
    // first shape sits at -430, then x moves on by 100 + 16 to -364 and the second sits at -314.
    float x = -480;
    for (const Badge& shape : shapes) {
        // The one wide shape gets a wider slot, which also moves the shapes after it further
        // right.
        float w = std::string(shape.name) == "badge_new" ? 170.f : 100.f;
        ui::Image* img = UiKit::Image(shape.name, badges, skin.Get(shape.name), shape.color);
        ui::RectOf(img)->SetSizeDelta({w, 100});
        ui::RectOf(img)->SetAnchoredPosition({x + w / 2, 0});
        img->preserveAspect = true;
        x += w + 16;
    }

    // A list of 400 entries: a masked thumbnail, a title, a coin price.
    auto* listRt = ui::RectOf(UiKit::VerticalList("List", root, 18));
    listRt->SetAnchors({0, 0}, {1, 0});
    listRt->SetPivot({0.5f, 0});
    listRt->SetSizeDelta({-80, 640});
    listRt->SetAnchoredPosition({0, 40});
    // Added after the list's own children, so it must be moved to the front of the order or it
    // would draw over the rows.
    UiKit::Panel("ListBack", listRt, "panel", Palette::surfaceAlt)->transform()->SetAsFirstSibling();
    // Rows must go under the scrolled content; placed on the list itself they would stay still.
    Transform* content = listRt->GetComponent<ui::ScrollRect>()->content.Get();
    // Thumbnails of the packaged pictures where there are some, colour swatches otherwise.
    std::vector<std::shared_ptr<Sprite>> pictures;
    // Tries 24 names, from "Sprites/5_1" to "Sprites/28_1", and skips those that do not load.
    for (int type = 5; type <= 28; ++type)
        if (auto sprite = Resources::Load<Sprite>("Sprites/" + std::to_string(type) + "_1")) pictures.push_back(sprite);
    // Builds all 400 rows at once, with no reuse while scrolling, so the scene carries the full
    // weight of a long list.
    for (int i = 0; i < 400; ++i) {
        std::string n = std::to_string(i + 1);
        auto* row = Place("Row" + n, content, {0, 0}, {940, 150});
        UiKit::Panel("RowCard" + n, row, "card");
        GameObject* thumb = ui::CreateUI("Thumb" + n, row);
        ui::RectOf(thumb)->SetAnchors({0, 0.5f}, {0, 0.5f});
        ui::RectOf(thumb)->SetSizeDelta({120, 120});
        ui::RectOf(thumb)->SetAnchoredPosition({85, 0});
        auto* maskImg = thumb->AddComponent<ui::Image>();
        maskImg->sprite = skin.cardMask();
        maskImg->type = ui::Image::Type::Sliced;
        // The rounded shape clips the picture under it but is not drawn itself.
        thumb->AddComponent<ui::Mask>()->showMaskGraphic = false;
        // Swatches run from primary to accent over 20 rows: row 1 gets 0, row 20 gets 19 / 19 = 1,
        // and row 21 starts again. Pictures repeat as well, and the modulo is reached only when
        // the list is not empty, so it never divides by zero.
        ui::Image* pic =
            pictures.empty()
                ? UiKit::Image("Pic" + n, thumb->transform(), skin.white(),
                               Color::Lerp(Palette::primary, Palette::accent, (i % 20) / 19.f))
                : UiKit::Image("Pic" + n, thumb->transform(), pictures[static_cast<size_t>(i) % pictures.size()]);
        ui::RectOf(pic)->Stretch();
        ui::Text* title = UiKit::Label("RowTitle" + n, row, "Picture " + n, TypeScale::body, Palette::textDark,
                                       ui::TextAnchor::MiddleLeft);
        // The thumbnail spans 25 to 145 from the left and the price icon reaches 150 + 32 = 182
        // from the right, so the title keeps clear of both.
        ui::RectOf(title)->Stretch(180, 0, 200, 0);
        // Counting from zero makes rows 1, 4, 7 and so on locked. They show the lock badge, and
        // the cost text below stays empty by the same test.
        auto* price = UiKit::Image("Price" + n, row, i % 3 == 0 ? skin.lockBadge() : skin.coinSmall());
        ui::RectOf(price)->SetAnchors({1, 0.5f}, {1, 0.5f});
        ui::RectOf(price)->SetSizeDelta({64, 64});
        ui::RectOf(price)->SetAnchoredPosition({-150, 0});
        ui::Text* cost = UiKit::Label("Cost" + n, row, i % 3 == 0 ? "" : "30", TypeScale::button, Palette::coinDark,
                                      ui::TextAnchor::MiddleRight);
        ui::RectOf(cost)->Stretch(0, 0, 40, 0);
    }
}

}  // namespace

// Build works on the current world through the engine's own calls, so the world passed in is not
// used.
void RegisterUiGalleryScene() { World::RegisterScene("ui-gallery", [](World&) { Build(); }); }
