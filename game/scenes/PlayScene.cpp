/*
 * Builds the jigsaw play screen in code and starts a game on it. Open first calls HandOver, which
 * loads the packaged picture and puts it, with the size index and address, in ResourceManager;
 * only then does it navigate to the scene's path, where Register has placed Build as the factory.
 * Build reads that shared state, creates the camera, the board and the canvas parts, and passes
 * pointers to them to GameplayController, JigsawGame, the themes and the keys. The helpers in the
 * unnamed namespace each make one part of the screen and return the pieces that need wiring. Back
 * in Open, the new scene gets the options of this one game and up to two suggested next pictures.
 */
#include "game/scenes/PlayScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/geometry/Tile.h"
#include "game/play/CameraController.h"
#include "game/play/CameraMovement.h"
#include "game/play/ExpandPiece.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/SelfPlay.h"
#include "game/play/TileMovementUI.h"
#include "game/progress/JigsawGameData.h"
#include "game/resources/BoardPicture.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/PiecePrefabs.h"
#include "game/shell/MySceneManager.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "game/services/OnlineServices.h"
#include "game/scenes/HelpOverlayPrefabs.h"
#include "game/scenes/PlayKeys.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/Themes.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/ButtonLightMask.h"
#include "game/shell/FadeAndDestroy.h"
#include "game/utility/PlatformUtility.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

using UiKit::Anchored;

// Heights in canvas units. The bar starts 30 below the canvas top and the tools row hangs 4 below
// the bar, so the bar covers 30 to 200 and the tools 204 to 334.
constexpr float kButtonRow = 130.f;
constexpr float kTopBar = 170.f;

// Makes an opaque white square to be tinted through the renderer's colour. At one pixel per unit
// it is 4 units a side, so a scale of 300 gives 1200. The pivot decides where it grows from: {0,
// 0} keeps the lower left corner in place.
std::shared_ptr<engine::Sprite> PlainSprite(Vector2 pivot) {
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel32(x, y, {255, 255, 255, 255});
    tex->Apply();
    return engine::Sprite::Create(tex, {0, 0, 4, 4}, pivot, 1.f);
}

// A white rounded frame, nine-sliced around the board.
std::shared_ptr<engine::Sprite> FrameSprite() {
    // The sizes are in texture pixels, and one pixel is one unit: a band 14 thick, with an outer
    // corner radius of 28.
    constexpr int n = 96, thick = 14, radius = 28;
    auto tex = std::make_shared<engine::Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the rounded outer edge, inside positive.
            const float cx = std::clamp(x + 0.5f, float(radius), float(n - radius));
            const float cy = std::clamp(y + 0.5f, float(radius), float(n - radius));
            // The clamped point is the nearest one in the square inset by the radius, so this
            // single formula serves corners and straight sides alike. Halfway up the left side,
            // pixel x = 0 is 27.5 from that point and gets 0.5; in the middle of the texture the
            // distance is 0 and the result is the full 28.
            const float outer = radius - std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The first factor fades the outer edge and the second the inner one, each over about
            // a pixel. On a straight side, pixel 13 has outer = 13.5 and stays opaque, while pixel
            // 14 has 14.5 and becomes transparent, which gives the band its 14 pixels.
            const float a = std::clamp(outer + 0.5f, 0.f, 1.f) * std::clamp(thick - outer + 0.5f, 0.f, 1.f);
            tex->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex, {0, 0, float(n), float(n)}, {0.5f, 0.5f}, 1.f);
    // Each slice margin is 32, a little more than the radius of 28, so the curve lies wholly in
    // the corner slices and is not stretched. The 32 pixels left in the middle of each side are
    // the part that stretches.
    sprite->border = {float(radius + 4), float(radius + 4), float(radius + 4), float(radius + 4)};
    return sprite;
}

// Accepts only a non-empty name made of alphanumeric characters, underscores and hyphens. With no
// dots or slashes allowed, a name cannot carry an extension or lead out of the folder it is
// appended to.
bool SafeName(const std::string& fileName) {
    if (fileName.empty()) return false;
    // The cast is required: std::isalnum has undefined behaviour for negative values, which a
    // plain char can hold for bytes above 127.
    for (char c : fileName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Looks in Sprites/ before content/, so a name found in both comes from Sprites/. A path that
// resolves but fails to load does not end the search; the next folder still gets its turn. Returns
// null for a rejected name or when neither folder yields a texture.
std::shared_ptr<engine::Sprite> LoadPicture(const std::string& fileName) {
    if (!SafeName(fileName)) return nullptr;
    std::shared_ptr<engine::Texture2D> tex;
    for (const char* folder : {"Sprites/", "content/"}) {
        const std::string path = folder + fileName;
        if (!engine::Resources::Resolve(path)) continue;
        tex = engine::Resources::Load<engine::Texture2D>(path);
        if (tex) break;
    }
    if (!tex) return nullptr;
    // Board units are picture pixels; the picture's centre is its pivot.
    return engine::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 1.f);
}

// Finds the picture's address in the catalog, loading the packaged catalog first if none is there
// yet. The first entry with the file name wins; a picture outside the catalog, or no catalog at
// all, gives "local/" plus the name, so the result is never empty because of a missing entry.
std::string AddressOf(const std::string& fileName) {
    if (!CatalogLookups::configData) CatalogLookups::LoadPackaged();
    if (auto& config = CatalogLookups::configData)
        for (const ImageData& img : config->lstImage)
            if (img.fileName == fileName) return img.url;
    return "local/" + fileName;
}

// Puts TileMovementUI's desk tag on an object. BuildTray tags the panel, the scroll area, the
// viewport, the strip and the grid, but not the dock that holds them; a new layer in the tray
// needs the same decision.
void TagDesk(GameObject* go) {
    go->tag = TileMovementUI::kDeskTag;
}

// Plain pointers into the built tray, with no ownership. BuildTray leaves buttons null, and Build
// fills it in once the tools row exists.
struct Tray {
    ui::RectTransform* dock;
    ui::ScrollRect* scroll;
    ui::RectTransform* strip;
    ui::RectTransform* grid;
    GameObject* buttons;
    GameObject* panel;
};

// Puts two containers under one viewport: a strip that is a single sideways row, and a grid for
// the expanded view. The strip starts out active and is the scroll content; the grid starts
// hidden. A switch between them has to change the active object, the scroll content and the scroll
// direction together.
Tray BuildTray(Transform* canvas) {
    Tray t{};
    GameObject* dock = ui::CreateUI("Dock", canvas);
    t.dock = Anchored(dock, {0, 0}, {1, 0}, {0.5f, 0}, {0, GameplayController::kTrayHeight});
    ui::Image* panel = UiKit::Panel("TrayPanel", dock->transform(), "panel", Palette::surface);
    t.panel = panel->gameObject();
    TagDesk(panel->gameObject());

    GameObject* scrollObj = ui::CreateUI("Tray", dock->transform());
    ui::RectOf(scrollObj)->Stretch(12, 12, 12, 12);
    TagDesk(scrollObj);
    // Fully transparent, but still a graphic, so the empty space between pieces can receive
    // pointer input for scrolling.
    auto* hit = scrollObj->AddComponent<ui::Image>();
    hit->color = Color::clear();
    GameObject* viewport = ui::CreateUI("Viewport", scrollObj->transform());
    ui::RectOf(viewport)->Stretch();
    viewport->AddComponent<ui::RectMask2D>();
    TagDesk(viewport);

    GameObject* strip = ui::CreateUI("Strip", viewport->transform());
    TagDesk(strip);
    // Pinned to the left edge at full height with no width of its own. The size fitter below sets
    // the width from the row's contents, so the strip grows to the right as pieces are added.
    t.strip = Anchored(strip, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0});
    auto* row = strip->AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = 6;
    // The row only positions its children: with size control and forced expansion off, each slot
    // keeps the size it came with.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = ui::TextAnchor::MiddleLeft;
    row->padding = {20, 20, 0, 0};
    strip->AddComponent<ui::ContentSizeFitter>()->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;

    GameObject* grid = ui::CreateUI("Grid", viewport->transform());
    TagDesk(grid);
    // Pinned to the top at full width with no height of its own. The fitter sets the height from
    // the rows of cells, and the pivot at the top makes the grid grow downwards.
    t.grid = Anchored(grid, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto* cells = grid->AddComponent<ui::GridLayoutGroup>();
    cells->cellSize = {PiecePrefabs::kSlotSize, PiecePrefabs::kSlotSize};
    cells->spacing = {4, 4};
    cells->childAlignment = ui::TextAnchor::UpperCenter;
    cells->padding = {12, 12, 40, 40};
    grid->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    grid->SetActive(false);

    t.scroll = scrollObj->AddComponent<ui::ScrollRect>();
    t.scroll->viewport = ui::RectOf(viewport);
    t.scroll->content = t.strip;
    t.scroll->horizontal = true;
    t.scroll->vertical = false;

    return t;
}

// The tools row, hanging under the top bar: the space between the board and the tray stays
// free for dropping the bottom row (the piece rides above the finger).
GameObject* BuildTools(Transform* topBar) {
    GameObject* row = ui::CreateUI("Buttons", topBar);
    // The anchors lie on the bar's bottom edge and the pivot on the row's top edge, which is why
    // the row hangs beneath the bar and not inside it.
    Anchored(row, {0, 0}, {1, 0}, {0.5f, 1}, {0, kButtonRow}, {0, -4});
    auto* line = row->AddComponent<ui::HorizontalLayoutGroup>();
    line->spacing = 30;
    line->childControlWidth = line->childControlHeight = false;
    line->childForceExpandWidth = line->childForceExpandHeight = false;
    line->childAlignment = ui::TextAnchor::MiddleCenter;
    return row;
}

// Makes a tool button and then overrides the size UiKit gave it, so that the whole tools row
// matches. The layout row does not control child sizes, so this size is the one that shows.
ui::Button* RoundButton(const std::string& name, Transform* parent, const char* glyph,
                        Color glyphColor = Palette::primary) {
    ui::Button* b = UiKit::IconButton(name, parent, glyph, glyphColor);
    ui::RectOf(b)->SetSizeDelta({118, 118});
    return b;
}

// A small count badge at a button's top right.
ui::Text* Badge(Transform* button, const std::string& text, Color color) {
    GameObject* holder = ui::CreateUI("Badge", button);
    Anchored(holder, {1, 1}, {1, 1}, {0.5f, 0.5f}, {64, 64}, {-14, -14});
    auto* bg = holder->AddComponent<ui::Image>();
    bg->sprite = Skin::Instance().circle();
    bg->color = color;
    // The badge overlaps the button's corner; with this off, its circle does not take presses
    // meant for the button.
    bg->raycastTarget = false;
    // The label is returned, not the badge itself. A caller that wants to show or hide the whole
    // badge has to go through the label's parent.
    return UiKit::Label("Count", holder->transform(), text, TypeScale::badge, Palette::textLight);
}

struct TopBar {
    Menu* menu;
    ui::Button* back;
    GameObject* counter;
    GameObject* clock;
};

// Builds the back button, the counter pill and the clock pill, and connects the three texts that
// change to the Menu component on the bar. The tools row is later added as a child of this bar, so
// hiding the bar hides the tools as well.
TopBar BuildTopBar(Transform* canvas) {
    GameObject* bar = ui::CreateUI("Menu", canvas);
    Anchored(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, kTopBar}, {0, -30});
    auto* menu = bar->AddComponent<Menu>();

    ui::Button* back = UiKit::IconButton("Back", bar->transform(), Icons::back, Palette::textDark);
    Anchored(back->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {130, 130}, {30, 0});

    ui::Image* pill = UiKit::Panel("Counter", bar->transform(), "pill", Palette::surface, false);
    Anchored(pill->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {440, 120}, {-20, 0});
    ui::Text* icon = UiKit::Icon("Icon", pill->transform(), Icons::puzzle, TypeScale::iconSmall, Palette::primary);
    // The insets here and below cut the 440 wide pill into columns: the icon from 26 to 86, the
    // placed count from 96 to 208, the slash from 208 to 232 and the total from 234 to 420. The
    // count is aligned right and the total left, so both stay next to the slash whatever their
    // number of digits.
    ui::RectOf(icon)->Stretch(26, 0, 354, 0);
    ui::Text* placed = UiKit::Label("InPlace", pill->transform(), "0", TypeScale::heading, Palette::textDark,
                                    ui::TextAnchor::MiddleRight);
    ui::RectOf(placed)->Stretch(96, 0, 232, 0);
    ui::Text* slash = UiKit::Label("Slash", pill->transform(), "/", TypeScale::heading, Palette::textMuted);
    ui::RectOf(slash)->Stretch(208, 0, 208, 0);
    ui::Text* total = UiKit::Label("Total", pill->transform(), "0", TypeScale::heading, Palette::textMuted,
                                   ui::TextAnchor::MiddleLeft);
    ui::RectOf(total)->Stretch(234, 0, 20, 0);
    // A number wider than its column spills over sideways instead of wrapping onto a second line.
    for (ui::Text* t : {placed, total}) t->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    menu->TextTilesInPlace = placed;
    menu->TextTotalTiles = total;

    ui::Image* clockPill = UiKit::Panel("Clock", bar->transform(), "pill", Palette::surface, false);
    Anchored(clockPill->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {280, 110}, {-30, 0});
    menu->TextTime = UiKit::Label("Time", clockPill->transform(), "00:00:00", TypeScale::body, Palette::textDark);
    return {menu, back, pill->gameObject(), clockPill->gameObject()};
}

// Makes the full-screen dimmer itself a button, so a press on it closes the preview through the
// same handler as the Preview tool. The picture is fixed when this runs, so it has to be chosen
// beforehand.
GameObject* BuildPreview(Transform* canvas, const std::shared_ptr<engine::Sprite>& picture, GameplayController* scene) {
    GameObject* root = ui::CreateUI("Preview", canvas);
    ui::RectOf(root)->Stretch();
    auto* dim = root->AddComponent<ui::Image>();
    dim->color = Palette::overlayDim;
    auto* close = root->AddComponent<ui::Button>();
    close->transition = ui::Selectable::Transition::None;
    // The listener keeps a Ref and checks it on each press, so it does nothing once the scene is
    // gone. A captured raw pointer would be left dangling.
    engine::Ref<GameplayController> sceneRef = scene;
    close->onClick.AddListener([sceneRef] {
        if (auto* s = sceneRef.Get()) s->onSelectPreView();
    });
    ui::Image* card = UiKit::Panel("Card", root->transform(), "card", Palette::surface, false);
    Anchored(card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {940, 940}, {0, 120});
    ui::Image* image = UiKit::Image("Picture", card->transform(), picture);
    ui::RectOf(image)->Stretch(20, 20, 20, 20);
    image->raycastTarget = false;
    root->SetActive(false);
    return root;
}

GameObject* BuildCornorDone(Transform* canvas) {
    ui::Image* pill = UiKit::Panel("BorderDone", canvas, "pill", Palette::success, false);
    Anchored(pill->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 140}, {0, 300});
    UiKit::Label("Text", pill->transform(), "Border complete!", TypeScale::heading, Palette::textLight)
        ->gameObject()
        ->AddComponent<vantor::LanguageTextUI>("Border_Complete");
    pill->raycastTarget = false;
    pill->gameObject()->SetActive(false);
    return pill->gameObject();
}

// A suggested next picture: a rounded thumbnail button (hidden until its picture arrives).
ui::Button* SuggestionButton(const std::string& name, Transform* parent, float x) {
    GameObject* go = ui::CreateUI(name, parent);
    // The x offset is measured from the card's centre line. The callers pass -170 and 170 with a
    // width of 300, so the two thumbnails span -320 to -20 and 20 to 320, with a gap of 40.
    Anchored(go, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 300}, {x, -250});
    auto* image = go->AddComponent<ui::Image>();
    image->preserveAspect = true;
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = image;
    return button;
}

struct NextGame {
    ui::RectTransform* panel;
    ui::Button* next1;
    ui::Button* next2;
    ui::Button* more;
};

// The room kept on either side of the next-game card's title.
constexpr float kNextGameTitleMargin = 70.f;

NextGame BuildNextGame(Transform* canvas) {
    ui::Image* card = UiKit::Panel("NextGame", canvas, "card", Palette::surface, false);
    // Starts below the screen: the bottom edge is at -800 and the card is 760 high, so even its
    // top is 40 under the canvas edge. A taller card needs a lower starting position to stay out
    // of sight.
    ui::RectTransform* rt = Anchored(card->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {960, 760}, {0, -800});
    ui::Text* title = UiKit::Label("Title", card->transform(), "Puzzle complete!", TypeScale::title, Palette::textDark);
    ui::RectOf(title)->Stretch(kNextGameTitleMargin, 620, kNextGameTitleMargin, 40);
    title->gameObject()->AddComponent<vantor::LanguageTextUI>("Puzzle_Complete");
    // Longer in some languages: it shrinks to stay on one line, clear of the card's sides.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::body.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    ui::Text* next = UiKit::Label("NextLabel", card->transform(), "Next puzzle", TypeScale::body, Palette::textMuted);
    ui::RectOf(next)->Stretch(20, 560, 20, 130);
    next->gameObject()->AddComponent<vantor::LanguageTextUI>("Next_Puzzle");
    NextGame n{rt, SuggestionButton("Next1", card->transform(), -170), SuggestionButton("Next2", card->transform(), 170),
               UiKit::TextButton("MorePuzzles", card->transform(), "More puzzles", Palette::primary, true)};
    Anchored(n.more->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {600, 140}, {0, 50});
    if (ui::Text* label = n.more->gameObject()->GetComponentInChildren<ui::Text>())
        label->gameObject()->AddComponent<vantor::LanguageTextUI>("Button_More_Puzzles");
    card->gameObject()->SetActive(false);
    return n;
}

// What the coin claim needs after it is built. Coins are made from the coin prefab under layer and
// head for target, the small coin beside the balance. The prefab is shared through its pointer;
// the rest are plain pointers into the scene.
struct WinPopup {
    GameObject* root;
    ui::Text* amount;
    ui::Button* claim;
    ui::Button* claimX3;
    std::shared_ptr<engine::Prefab> coin;
    ui::RectTransform* layer;
    ui::RectTransform* target;
    ui::Text* balance;
};

// The coin claim: the payout, a plain claim and a tripled one for a video; coins fly to the
// balance at the top.
WinPopup BuildWinPopup(Transform* canvas) {
    WinPopup w{};
    GameObject* root = ui::CreateUI("WinPopup", canvas);
    ui::RectOf(root)->Stretch();
    w.root = root;
    ui::Image* dim = UiKit::Image("Dim", root->transform(), nullptr, Palette::overlayDim);
    ui::RectOf(dim)->Stretch();

    ui::Image* balancePill = UiKit::Panel("Balance", root->transform(), "pill", Palette::surface, false);
    Anchored(balancePill->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {340, 120}, {0, -60});
    ui::Image* balanceCoin = UiKit::Image("Coin", balancePill->transform(), Skin::Instance().coinSmall());
    Anchored(balanceCoin->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 80}, {24, 0});
    w.target = ui::RectOf(balanceCoin);
    w.balance = UiKit::Label("Amount", balancePill->transform(), "0", TypeScale::heading, Palette::textDark,
                             ui::TextAnchor::MiddleRight);
    ui::RectOf(w.balance)->Stretch(110, 0, 30, 0);

    ui::Image* card = UiKit::Panel("Card", root->transform(), "card", Palette::surface, false);
    Anchored(card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {840, 680}, {0, 370});
    ui::Text* title = UiKit::Label("Title", card->transform(), "Reward", TypeScale::title, Palette::textDark);
    ui::RectOf(title)->Stretch(20, 560, 20, 40);
    title->gameObject()->AddComponent<vantor::LanguageTextUI>("Reward");
    ui::Image* coin = UiKit::Image("BigCoin", card->transform(), Skin::Instance().coin());
    // The coin spans -195 to -25 from the card's centre line and the amount starts at 0 with its
    // text aligned left, so a longer payout grows to the right, away from the coin.
    Anchored(coin->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {170, 170}, {-110, -190});
    w.amount = UiKit::Label("CoinClaim", card->transform(), "+0", TypeScale::display, Palette::coinDark,
                            ui::TextAnchor::MiddleLeft);
    Anchored(w.amount->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, 1}, {360, 170}, {0, -190});
    w.claim = UiKit::TextButton("Claim", card->transform(), "Claim", Palette::primary, true);
    // The two claim buttons are 340 wide and centred at -190 and 190, so they span -360 to -20 and
    // 20 to 360 inside a card that reaches from -420 to 420.
    Anchored(w.claim->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 140}, {-190, 60});
    w.claimX3 = UiKit::TextButton("ClaimX3", card->transform(), "Claim x3", Palette::accent, true);
    Anchored(w.claimX3->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {340, 140}, {190, 60});
    for (auto [button, key] : {std::pair{w.claim, "Button_Claim"}, std::pair{w.claimX3, "Button_Claim_X3"}})
        if (ui::Text* label = button->gameObject()->GetComponentInChildren<ui::Text>())
            label->gameObject()->AddComponent<vantor::LanguageTextUI>(key);
    ui::Text* video = Badge(w.claimX3->transform(), Icons::video, Palette::danger);
    // The badge text is an icon glyph and not a number, so it has to be drawn with the icon font;
    // the Hint button's video badge needs the same.
    video->font = engine::FontFace::Icons;
    // A light crosses the plain claim now and then, inside its shape and under its label.
    if (auto* face = dynamic_cast<ui::Image*>(w.claim->targetGraphic.Get()))
        face->gameObject()->AddComponent<ButtonLightMask>();

    GameObject* layer = ui::CreateUI("Coins", card->transform());
    ui::RectOf(layer)->Stretch();
    w.layer = ui::RectOf(layer);
    // The factory captures nothing, so it stays valid after this function returns. Flying coins
    // ignore the pointer and so cannot block the claim buttons they pass over.
    w.coin = std::make_shared<engine::Prefab>("FlyingCoin", [](Transform* parent) {
        ui::Image* flying = UiKit::Image("FlyingCoin", parent, Skin::Instance().coinSmall());
        ui::RectOf(flying)->SetSizeDelta({90, 90});
        flying->raycastTarget = false;
        return flying->gameObject();
    });
    root->SetActive(false);
    return w;
}

}  // namespace

// Picks up to two pictures that follow the given one in the catalog, wrapping round at the end.
// May return one or none when the catalog is missing or few of its pictures are packaged.
std::vector<ImageData> PlayScene::Suggestions(const std::string& after) {
    if (!CatalogLookups::configData) CatalogLookups::LoadPackaged();
    std::vector<ImageData> out;
    const auto& config = CatalogLookups::configData;
    if (!config) return out;
    const auto& pictures = config->lstImage;
    // Stays 0 when the name is not in the catalog, so the walk then begins at the first picture.
    // For the last entry it equals the list size, which the modulo below turns back into 0.
    size_t start = 0;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].fileName == after) start = i + 1;
    // Visits each entry at most once. With five pictures and the current one at index 3, the order
    // is 4, 0, 1, 2, 3, and the check on the name drops the last. An empty catalog never enters
    // the loop, so the modulo has no zero divisor.
    for (size_t k = 0; k < pictures.size() && out.size() < 2; ++k) {
        const ImageData& p = pictures[(start + k) % pictures.size()];
        if (p.fileName != after && HasPicture(p.fileName)) out.push_back(p);
    }
    return out;
}

// Applies the same name rule and folders as LoadPicture but only resolves the path, without
// loading the texture. A true result therefore means the file was found, not that it can be
// decoded.
bool PlayScene::HasPicture(const std::string& fileName) {
    if (!SafeName(fileName)) return false;
    for (const char* folder : {"Sprites/", "content/"})
        if (engine::Resources::Resolve(folder + fileName)) return true;
    return false;
}

int PlayScene::SizeIndexOfPieces(int pieces) {
    return PieceSizes::IndexOfPieces(pieces);
}

// Reads the picture and the size index from ResourceManager while building, so both must be set
// before this runs; Open does so through HandOver. The order inside matters too: the controller
// comes first because later parts keep references to it, and the theming comes near the end
// because it needs the finished parts.
GameObject* PlayScene::Build(Transform* parent) {
    ResourceManager* rm = ResourceManager::Get();
    GameObject* sceneObj = GameObject::Create("GameplayController", parent);
    auto* scene = sceneObj->AddComponent<GameplayController>();
    Transform* sceneRoot = sceneObj->transform();

    GameObject* camObj = GameObject::Create("Main Camera", sceneRoot);
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 1400;
    cam->backgroundColor = Palette::backgroundTop * 0.55f + Palette::backgroundBottom * 0.45f;
    // The blend above scales and adds alpha along with the colours, so alpha is set outright to
    // keep the backdrop opaque.
    cam->backgroundColor.a = 1;
    // The board covers 0 to 1200 on both axes, with its centre at 600, 600. Aiming 200 below that
    // places the board above the middle of the view and leaves room for the tray.
    camObj->transform()->SetLocalPosition({600, 400, -500});
    camObj->AddComponent<vantor::CameraMovement>()->mCamera = cam;
    auto* controller = camObj->AddComponent<vantor::CameraController>();
    // The starting size of 1400 lies between these limits; keep it there if any of the three
    // changes.
    controller->minZoom = 300;
    controller->maxZoom = 1500;

    // The board: background, frame and finished picture, with the pieces as children.
    GameObject* board = GameObject::Create("Jigsaw", sceneRoot);
    auto* bg = GameObject::Create("Bg", board->transform())->AddComponent<engine::SpriteRenderer>();
    bg->sprite = PlainSprite({0, 0});
    bg->color = {1, 1, 1, 0.28f};
    bg->SetSortingLayerName("Board");
    auto* border = GameObject::Create("Border", board->transform())->AddComponent<engine::SpriteRenderer>();
    border->sprite = FrameSprite();
    border->drawMode = engine::SpriteDrawMode::Sliced;
    // The frame is 36 larger than the board, 18 on each side. Its band is 14 thick, so a gap of 4
    // remains between the frame and the edge of the picture.
    border->size = {1236, 1236};
    border->SetSortingLayerName("Effects");
    border->transform()->SetLocalPosition({600, 600, 0});
    auto* finish = GameObject::Create("Finish", board->transform())->AddComponent<engine::SpriteRenderer>();
    finish->SetSortingLayerName("Effects");
    // Draws the finished picture over the frame, which shares its sorting layer. The completion
    // flash uses 2 in that layer to come out on top of both.
    finish->sortingOrder = 1;
    finish->transform()->SetLocalPosition({600, 600, 0});
    auto* hintSprite = GameObject::Create("Hint", board->transform())->AddComponent<engine::SpriteRenderer>();
    hintSprite->SetSortingLayerName("Transparent");
    hintSprite->transform()->SetLocalPosition({600, 600, 0});
    hintSprite->gameObject()->SetActive(false);

    // The finished picture flashes once as the next pictures come up.
    scene->onShowNextGame.AddListener(board, [boardRef = engine::Ref<Transform>(board->transform())] {
        Transform* b = boardRef.Get();
        if (!b) return;
        auto* flash = GameObject::Create("CompletionFlash", b)->AddComponent<engine::SpriteRenderer>();
        flash->sprite = PlainSprite({0, 0});
        flash->color = {1, 1, 1, 0.6f};
        flash->SetSortingLayerName("Effects");
        flash->sortingOrder = 2;
        // The plain sprite is 4 units a side; the board is 1200.
        flash->transform()->SetLocalScale({300, 300, 1});
        flash->gameObject()->AddComponent<FadeAndDestroy>();
    });

    auto* jigsaw = board->AddComponent<JigsawGame>();
    // Pieces become children of the board, so their local positions are in the same 0 to 1200
    // space as the frame and the finished picture.
    jigsaw->ParentForTiles = board->transform();
    jigsaw->scene = scene;
    jigsaw->sprBg = bg;
    jigsaw->sprBorder = border;
    jigsaw->finishImg = finish;
    jigsaw->hintImge = hintSprite;

    ui::Canvas* canvas = UiKit::SceneCanvas(sceneRoot);
    Transform* root = canvas->transform();

    TopBar top = BuildTopBar(root);
    jigsaw->menu = top.menu;
    Tray tray = BuildTray(root);
    // The tools leave with the menu when the picture is done.
    tray.buttons = BuildTools(top.menu->transform());

    ui::Button* hint = RoundButton("Hint", tray.buttons->transform(), Icons::hint);
    // The count and the video mark sit at the very same spot on the button, so only one of them
    // should be active at a time.
    ui::Text* hintCount = Badge(hint->transform(), "3", Palette::accent);
    ui::Text* video = Badge(hint->transform(), Icons::video, Palette::danger);
    video->font = engine::FontFace::Icons;
    // Dark, so it still shows when the button turns blue with the border view on.
    ui::Button* cornor = RoundButton("Border", tray.buttons->transform(), Icons::border, Palette::textDark);
    ui::Button* view = RoundButton("Preview", tray.buttons->transform(), Icons::eye);
    ui::Button* clear = RoundButton("Clear", tray.buttons->transform(), Icons::undo);
    ui::Button* expandBtn = RoundButton("Expand", tray.buttons->transform(), Icons::grid);
    auto* expand = expandBtn->gameObject()->AddComponent<ExpandPiece>();
    expand->btn = expandBtn;
    expand->scene = scene;
    engine::Ref<ExpandPiece> expandRef = expand;
    expandBtn->onClick.AddListener([expandRef] {
        if (auto* e = expandRef.Get()) e->showPanel();
    });
    // Its look follows the view: a grid to expand, a cross to close and drop the ticked pieces.
    if (ui::Text* glyph = expandBtn->gameObject()->GetComponentInChildren<ui::Text>()) {
        engine::Ref<ui::Text> glyphRef = glyph;
        expand->onThemeIndexChanged.AddListener(expand, [glyphRef](int themeIndex) {
            if (ui::Text* t = glyphRef.Get()) t->text = themeIndex == ExpandPiece::kThemeExpanded ? Icons::close : Icons::grid;
        });
    }

    scene->jigsaw = jigsaw;
    scene->tileContainer = tray.strip;
    scene->tileContainerMultible = tray.grid;
    scene->scrollRect = tray.scroll;
    scene->dock = tray.dock;
    scene->menu = top.menu;
    scene->btnBack = top.back;
    scene->btnHint = hint;
    scene->btnShowConrnor = cornor;
    // Lit in the accent while only the border pieces show.
    scene->cornorOnColor = Palette::accent;
    scene->cornorOffColor = Color::white();
    scene->btnView = view;
    scene->btnClear = clear;
    scene->hintTxt = hintCount;
    // Badge returned the label, so its parent is the badge holder. Passing the holder lets the
    // circle and the glyph be switched together.
    scene->hintAdsObject = video->transform()->parent()->gameObject();
    scene->hintImgObj = BuildPreview(root, rm->curImage, scene);
    scene->cornorDoneEff = BuildCornorDone(root);
    const NextGame next = BuildNextGame(root);
    scene->nextGame = next.panel;
    scene->btnNext1 = next.next1;
    scene->btnNext2 = next.next2;
    scene->btnMorePuzzle = next.more;
    const WinPopup win = BuildWinPopup(root);
    scene->winPopup = win.root;
    scene->claimbtn = win.claim;
    scene->claimx3btn = win.claimX3;
    scene->coinClaimTxt = win.amount;
    scene->coinTemplate = win.coin;
    scene->coinLayer = win.layer;
    scene->coinTarget = win.target;
    scene->coinBalance = win.balance;
    scene->mysteryMat = engine::Material::FromShader("Custom/Mystery");
    // One slot for each piece-size index, and only the current size gets its sprites here; the
    // others stay as default entries. The current index has to be below 6, so adding piece sizes
    // means enlarging this as well.
    scene->peiceConfig.resize(6);
    scene->peiceConfig[static_cast<size_t>(ResourceManager::curTileSizeIndex)] =
        PiecePrefabs::Sprites(ResourceManager::curTileSizeIndex);
    // The hint badge shows the balance; its "watch a video" twin replaces it at zero.
    hintCount->transform()->parent()->gameObject()->SetActive(true);

    engine::Ref<GameplayController> sceneRef = scene;
    // The helper refers to the local sceneRef, so it must not outlive this function, but each
    // listener it adds copies the Ref and the method pointer and can be called long afterwards.
    auto bind = [&sceneRef](ui::Button* b, void (GameplayController::*fn)()) {
        b->onClick.AddListener([sceneRef, fn] {
            if (auto* s = sceneRef.Get()) (s->*fn)();
        });
    };
    bind(hint, &GameplayController::hintImage);
    bind(cornor, &GameplayController::showCornor);
    bind(view, &GameplayController::onSelectPreView);
    bind(clear, &GameplayController::clearOutDock);
    bind(top.back, &GameplayController::backToLib);
    bind(next.more, &GameplayController::showMorePuzzle);

    // The themes: a tool to pick one, and every themed element following the choice.
    ui::Button* themeBtn = RoundButton("Theme", tray.buttons->transform(), Icons::palette);
    scene->btnChangeBG = themeBtn;
    ThemePicker picker = Themes::BuildPicker(
        root,
        [sceneRef](int i) {
            if (auto* s = sceneRef.Get()) s->OnSelectTheme(i);
        },
        [sceneRef] {
            if (auto* s = sceneRef.Get()) s->closeSelectThem();
        });
    scene->themNode = picker.node;
    // The buttons keep the picker's order, so a position in this list matches the position in the
    // picker.
    for (GameObject* b : picker.buttons) scene->lstThemBtn.emplace_back(b);
    bind(themeBtn, &GameplayController::changeBG);

    // Covers the board until it is ready, then fades away.
    ui::Image* cover = UiKit::Image("Fade", root, nullptr, cam->backgroundColor);
    ui::RectOf(cover)->Stretch();
    scene->fadeEff = cover;

    // Gathers the parts that change with the theme. It holds pointers to finished objects, so a
    // new themed button or pill must be created above this point and added to the matching list.
    ThemedPlayScreen themed;
    themed.scene = scene;
    themed.board = bg;
    themed.frame = border;
    themed.trayPanel = tray.panel;
    themed.pills = {top.counter, top.clock};
    themed.roundButtons = {top.back->gameObject(), hint->gameObject(),      cornor->gameObject(),
                           view->gameObject(),     clear->gameObject(),     expandBtn->gameObject(),
                           themeBtn->gameObject()};
    themed.expand = expand;
    themed.camera = cam;
    themed.backdropImages = {cover};
    Themes::ApplyTo(themed);

    // The keys sit on the scene object itself and so go away with it. They need the expand
    // component as well as the controller, since the expanded tray is opened through that
    // component.
    auto* keys = sceneObj->AddComponent<PlayKeys>();
    keys->scene = scene;
    keys->expand = expand;
    HelpOverlayPrefabs::Build(sceneObj, root, HelpOverlayPrefabs::PlayRows());
    return sceneObj;
}

// Must run before Open, which navigates by the same kPath. The piece prefabs are registered along
// with the scene, so a single call prepares both.
void PlayScene::Register() {
    PiecePrefabs::Register();
    engine::Prefab::Register(kPath, [](Transform* parent) { return Build(parent); });
}

// Prepares the shared state that Build reads. Both picture checks come before the first write to
// ResourceManager, so a failed call leaves the previous picture, size and address as they were.
bool PlayScene::HandOver(const PlayOptions& o) {
    ResourceManager* rm = ResourceManager::Get();
    std::shared_ptr<engine::Sprite> picture = LoadPicture(o.fileName);
    if (!picture) {
        engine::Log::Error("no usable packaged picture named '" + o.fileName + "' (looked in Sprites/ and content/)");
        return false;
    }
    // Fitting can fail even though the file was loaded, so the result is checked again before it
    // is used.
    picture = BoardPicture::Fit(picture);
    if (!picture) return false;
    // An index out of range is pulled to the nearest size instead of being refused: -1 becomes 0,
    // and anything too large becomes the last size.
    ResourceManager::curTileSizeIndex = std::clamp(o.sizeIndex, 0, PieceSizes::kCount - 1);
    rm->curImage = std::move(picture);
    rm->urlImage = AddressOf(o.fileName);
    // The flag is shared between games, so it is cleared here; otherwise a value left by an
    // earlier game would carry over into this one.
    rm->isMystery = false;
    JigsawGameData::Instance()->mFilename = o.fileName;
    return true;
}

// Returns the running scene, or null when the picture cannot be used or the navigation yields no
// controller. HandOver has to come first, because the scene is built from what it stores.
GameplayController* PlayScene::Open(const PlayOptions& o) {
    if (!HandOver(o)) return nullptr;
    GameplayController* scene = MySceneManager::Get().Navigation<GameplayController>(kPath);
    if (!scene) return nullptr;
    // The options of this game only: the player's own settings stay as they are.
    scene->context->rotateMode = o.rotate;
    scene->context->multiSelect = o.multiselect;
    // Two suggestions, as the selection scene would hand them over: the next pictures of the
    // catalog after this one.
    const std::vector<ImageData> next = Suggestions(o.fileName);
    // Both arguments are always passed: with fewer than two suggestions, an empty ImageData stands
    // in for each one that is lacking.
    scene->setNextGameData(next.size() > 0 ? next[0] : ImageData{}, next.size() > 1 ? next[1] : ImageData{});
    if (o.autoplay) scene->gameObject()->AddComponent<SelfPlay>()->scene = scene;
    // The piece count is looked up from the stored, clamped index and not from the options, so the
    // log shows the size actually in play.
    engine::Log::Info("play: " + o.fileName + " in " + std::to_string(PieceSizes::At(ResourceManager::curTileSizeIndex).pieces) +
                      " pieces" + (o.rotate ? ", rotation on" : "") + (o.multiselect ? ", multi-select on" : ""));
    return scene;
}

