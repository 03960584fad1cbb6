#include "game/scenes/home/DailyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/DailyPannel.h"
#include "game/home/DailyReward.h"
#include "game/home/DayView.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/HomeTiles.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/shell/ButtonLightMask.h"

namespace DailyPrefabs {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

namespace {

using UiKit::Anchored;
using UiKit::Localized;

// The list's inner width at the reference layout (the scroll content's padding is 24 a side).
constexpr float kRowWidth = 1032.f;
constexpr float kTodayHeight = 640.f;
constexpr float kTodayTile = 580.f;
constexpr float kHeaderHeight = 124.f;
// Four days a row, with a little room to spare so rounding never drops one to the next row.
constexpr float kDayTile = 238.f;
constexpr float kDaySpacing = 24.f;
// The arrow is drawn at a quarter of its size: the header scales it by ±4 to point up or down.
constexpr Vector2 kArrowSize{16, 10};

// A row of the list that keeps its own height.
void FixHeight(GameObject* go, float height) {
    ui::RectOf(go)->SetSizeDelta({kRowWidth, height});
    auto* le = go->AddComponent<ui::LayoutElement>();
    le->SetMinHeight(height);
    le->SetPreferredHeight(height);
}

// A chevron pointing up, white and anti-aliased, for the month headers (tinted by the image).
std::shared_ptr<engine::Sprite> ChevronSprite() {
    static std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int w = 128, h = 80;
        constexpr float halfStroke = 8.f;
        const Vector2 a{w * 0.12f, h * 0.2f}, apex{w * 0.5f, h * 0.8f}, c{w * 0.88f, h * 0.2f};
        auto distance = [](Vector2 p, Vector2 from, Vector2 to) {
            const Vector2 d{to.x - from.x, to.y - from.y};
            const float t =
                std::clamp(((p.x - from.x) * d.x + (p.y - from.y) * d.y) / (d.x * d.x + d.y * d.y), 0.f, 1.f);
            return std::hypot(p.x - (from.x + t * d.x), p.y - (from.y + t * d.y));
        };
        auto tex = std::make_shared<engine::Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Vector2 p{x + 0.5f, y + 0.5f};
                const float dist = std::min(distance(p, a, apex), distance(p, apex, c));
                const float alpha = std::clamp(halfStroke - dist + 0.5f, 0.f, 1.f);
                tex->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(alpha * 255.f + 0.5f)});
            }
        tex->Apply();
        return engine::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, Skin::kPixelsPerUnit);
    }();
    return sprite;
}

// A filled circle with a centred label: the day number of a tile.
ui::Text* Disc(const std::string& name, Transform* parent, Vector2 size, Color color, engine::TextStyle style,
               Color textColor) {
    ui::Image* disc = UiKit::Image(name, parent, Skin::Instance().circle(), color);
    disc->raycastTarget = false;
    ui::RectOf(disc)->SetSizeDelta(size);
    ui::Text* label = UiKit::Label(name + "_text", disc->transform(), "", style, textColor);
    label->fontStyle = ui::Text::FontStyle::Bold;
    label->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    return label;
}

// The completed mark over a picture: a light veil and a tick in the lower right corner. Placed by
// the caller, and added last, as the calendar expects.
GameObject* DoneMark(Transform* parent, Vector2 tickSize, Vector2 tickAt) {
    const Skin& skin = Skin::Instance();
    GameObject* done = ui::CreateUI("Done", parent);
    ui::Image* veil = UiKit::Image("Veil", done->transform(), skin.cardMask(), Palette::Hex(0xFFFFFF, 0.22f));
    veil->type = ui::Image::Type::Sliced;
    veil->raycastTarget = false;
    ui::RectOf(veil)->Stretch();
    ui::Image* tick = UiKit::Image("Tick", done->transform(), skin.tickBadge());
    Anchored(tick->gameObject(), {1, 0}, {1, 0}, {0.5f, 0.5f}, tickSize, tickAt);
    tick->raycastTarget = false;
    done->SetActive(false);
    return done;
}

// One day of a month: its picture with the day number in a corner.
GameObject* BuildDay(Transform* parent) {
    ImageView* tile =
        HomeTiles::PictureTile("Day", parent, {{kDayTile, kDayTile}, false, HomeTiles::Caption::None});
    GameObject* go = tile->gameObject();
    auto* view = go->AddComponent<DayView>();
    view->imgView = tile;
    ui::Text* number = Disc("DayNumber", go->transform(), {80, 80}, Palette::Hex(0xFFFFFF, 0.92f),
                            TypeScale::caption, Palette::textDark);
    Anchored(number->transform()->parent()->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {80, 80}, {54, -54});
    view->txtDay = number;
    // Over the picture, inside the card's rim.
    ui::RectOf(DoneMark(go->transform(), {76, 76}, {-36, 36}))->Stretch(10, 10, 10, 10);
    go->SetActive(false);
    return go;
}

// A month's header: a card-like button with the month and its completed days, and the arrow that
// says whether its days are shown. Child 1 is the arrow.
GameObject* BuildHeader(Transform* parent) {
    ui::Image* hit = UiKit::Panel("MonthHeader", parent, "card", Palette::surface, false);
    GameObject* go = hit->gameObject();
    FixHeight(go, kHeaderHeight);
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = go->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();

    ui::Image* arrow = UiKit::Image("Arrow", go->transform(), ChevronSprite(), Palette::primary);
    Anchored(arrow->gameObject(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, kArrowSize, {-70, 0});
    arrow->transform()->SetLocalScale({DailyPannel::kArrowScale, DailyPannel::kArrowScale, 1});
    arrow->raycastTarget = false;

    // The title is the header's first text; the calendar glyph comes after it.
    ui::Text* label = UiKit::Label("Month", go->transform(), "", TypeScale::button, Palette::textDark,
                                   ui::TextAnchor::MiddleLeft);
    ui::RectOf(label)->Stretch(130, 0, 140, 0);
    label->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    ui::Text* icon =
        UiKit::Icon("Icon", go->transform(), Icons::calendar, TypeScale::iconSmall, Palette::accent);
    Anchored(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 80}, {70, 0});
    go->SetActive(false);
    return go;
}

// A month's days: a grid that grows with them.
GameObject* BuildDays(Transform* parent) {
    GameObject* go = ui::CreateUI("MonthDays", parent);
    ui::RectOf(go)->SetSizeDelta({kRowWidth, 0});
    auto* grid = go->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {kDayTile, kDayTile};
    grid->spacing = {kDaySpacing, kDaySpacing};
    grid->childAlignment = ui::TextAnchor::UpperCenter;
    grid->padding = {0, 0, 4, 16};
    go->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    return go;
}

// Row 0: the title, as the other home panels title their lists.
void BuildTitle(Transform* list) {
    GameObject* row = ui::CreateUI("DailyTitle", list);
    FixHeight(row, 100);
    ui::Text* icon =
        UiKit::Icon("Icon", row->transform(), Icons::calendar, TypeScale::icon, Palette::textLight);
    Anchored(icon->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {90, 90}, {50, 0});
    ui::Text* title = UiKit::Label("Title", row->transform(), "Daily_Puzzle", TypeScale::heading,
                                   Palette::textLight, ui::TextAnchor::MiddleLeft);
    ui::RectOf(title)->Stretch(110, 0, 0, 0);
    Localized(title, "Daily_Puzzle");
}

// Row 1: today, large: the picture on the left; the month, the day and a way to play on the right.
DayView* BuildToday(Transform* list) {
    ui::Image* hit = UiKit::Panel("Today", list, "panel", Palette::surface, false);
    GameObject* card = hit->gameObject();
    FixHeight(card, kTodayHeight);
    auto* view = card->AddComponent<DayView>();

    const float margin = (kTodayHeight - kTodayTile) / 2;
    ImageView* tile = HomeTiles::PictureTile("TodayTile", card->transform(),
                                             {{kTodayTile, kTodayTile}, false, HomeTiles::Caption::None});
    Anchored(tile->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kTodayTile, kTodayTile}, {margin, 0});
    view->imgView = tile;

    GameObject* info = ui::CreateUI("Info", card->transform());
    ui::RectOf(info)->Stretch(kTodayTile + 2 * margin, 50, margin, 50);
    ui::Image* pill = UiKit::Image("TodayPill", info->transform(), Skin::Instance().pill(), Palette::accent);
    pill->type = ui::Image::Type::Sliced;
    pill->raycastTarget = false;
    Anchored(pill->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {230, 72});
    ui::Text* today =
        UiKit::Label("Label", pill->transform(), "Today", TypeScale::caption, Palette::textLight);
    today->fontStyle = ui::Text::FontStyle::Bold;
    Localized(today, "Today");

    ui::Text* month = UiKit::Label("Month", info->transform(), "", TypeScale::heading, Palette::textDark);
    Anchored(month->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 90}, {0, -96});
    month->resizeTextForBestFit = true;
    month->resizeTextMinSize = TypeScale::body.pixelSize;
    month->resizeTextMaxSize = TypeScale::heading.pixelSize;
    view->txdtMonth = month;
    ui::Text* day = UiKit::Label("Day", info->transform(), "", TypeScale::display, Palette::primary);
    Anchored(day->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 160}, {0, -186});
    day->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    view->txtDay = day;

    ui::Button* play = UiKit::TextButton("Play", info->transform(), "Button_Play", Palette::accent, true);
    Anchored(play->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {330, 130});
    if (ui::Text* t = play->gameObject()->GetComponentInChildren<ui::Text>(true)) Localized(t, "Button_Play");

    // The view's last child: over the picture, inside the tile's rim.
    Anchored(DoneMark(card->transform(), {110, 110}, {-60, 60}), {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
             {kTodayTile - 20, kTodayTile - 20}, {margin + 10, 0});
    return view;
}

// Row 2: a line about the calendar.
void BuildSubtitle(Transform* list) {
    GameObject* row = ui::CreateUI("DailySubtitle", list);
    FixHeight(row, 70);
    ui::Text* text = UiKit::Label("Text", row->transform(), "Daily_Subtitle", TypeScale::body,
                                  Palette::textLight, ui::TextAnchor::MiddleLeft);
    ui::RectOf(text)->Stretch(12, 0, 0, 0);
    Localized(text, "Daily_Subtitle");
}

ui::Text* CornerBadge(Transform* button, const char* glyph, Color color) {
    ui::Text* t = Disc("Badge", button, {70, 70}, color, TypeScale::badge, Palette::textLight);
    Anchored(t->transform()->parent()->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {70, 70}, {-18, -14});
    t->text = glyph;
    t->font = engine::FontFace::Icons;
    return t;
}

}  // namespace

DailyPannel* BuildDailyPanel(Transform* parent, SelectImageScene* scene) {
    GameObject* root = ui::CreateUI("DailyPannel", parent);
    ui::RectOf(root)->Stretch();
    // Everything is set before the panel's first enabling, which builds the days.
    root->SetActive(false);
    ui::ScrollRect* scroll = UiKit::VerticalList("DailyList", root->transform(), 28);
    ui::RectOf(scroll)->Stretch();
    // Held at its ends rather than sprung back: the months fill the list in over the first frames,
    // and a spring pulling at the half-built list would leave it gliding past today's card.
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    Transform* list = scroll->content->transform();

    BuildTitle(list);
    DayView* today = BuildToday(list);
    BuildSubtitle(list);

    auto* panel = root->AddComponent<DailyPannel>();
    panel->list = scroll->content.Get();
    panel->curDayView = today;
    panel->dayView = std::make_shared<engine::Prefab>("DailyDay", BuildDay);
    panel->monthHeader = std::make_shared<engine::Prefab>("DailyMonthHeader", BuildHeader);
    panel->container = std::make_shared<engine::Prefab>("DailyMonthDays", BuildDays);
    panel->scene = scene;
    root->SetActive(true);
    return panel;
}

DailyReward* BuildDailyReward(Transform* parent, SelectImageScene* scene) {
    const Skin& skin = Skin::Instance();
    GameObject* root = ui::CreateUI("DailyReward", parent);
    ui::RectOf(root)->Stretch();
    root->SetActive(false);

    // Child 0: the backdrop, which also keeps taps from the screen below.
    ui::Image* dim = UiKit::Image("Backdrop", root->transform(), skin.white(), Palette::overlayDim);
    ui::RectOf(dim)->Stretch();

    // Child 1: the dialog.
    GameObject* dialog = ui::CreateUI("Dialog", root->transform());
    Anchored(dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 900}, {0, -40});
    UiKit::Panel("Box", dialog->transform(), "panel", Palette::surface);

    ui::Image* gift = UiKit::Image("Gift", dialog->transform(), skin.circle(), Palette::accent);
    Anchored(gift->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {220, 220}, {0, 0});
    gift->raycastTarget = false;
    UiKit::Icon("Icon", gift->transform(), Icons::gift, TypeScale::iconLarge, Palette::textLight);

    ui::Text* title =
        UiKit::Label("Title", dialog->transform(), "Daily_Reward_Title", TypeScale::title, Palette::textDark);
    Anchored(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-80, 110}, {0, -130});
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::heading.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    Localized(title, "Daily_Reward_Title");
    ui::Text* body = UiKit::Label("Content", dialog->transform(), "Daily_Reward_Content", TypeScale::body,
                                  Palette::textMuted);
    Anchored(body->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-160, 140}, {0, -250});
    Localized(body, "Daily_Reward_Content");

    GameObject* amountRow = ui::CreateUI("Amount", dialog->transform());
    Anchored(amountRow, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {440, 190}, {0, -520});
    ui::Image* bigCoin = UiKit::Image("Coin", amountRow->transform(), skin.coin());
    Anchored(bigCoin->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {180, 180}, {90, 0});
    bigCoin->raycastTarget = false;
    ui::Text* amount = UiKit::Label("Value", amountRow->transform(), "+5", TypeScale::display,
                                    Palette::coinDark, ui::TextAnchor::MiddleLeft);
    ui::RectOf(amount)->Stretch(210, 0, 0, 0);
    amount->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;

    ui::Button* claim =
        UiKit::TextButton("Claim", dialog->transform(), "Button_Claim", Palette::primary, true);
    Anchored(claim->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {360, 140}, {-195, 70});
    ui::Button* triple =
        UiKit::TextButton("ClaimX3", dialog->transform(), "Button_Claim_X3", Palette::accent, true);
    Anchored(triple->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {360, 140}, {195, 70});
    for (auto [button, key] : {std::pair{claim, "Button_Claim"}, std::pair{triple, "Button_Claim_X3"}})
        if (ui::Text* label = button->gameObject()->GetComponentInChildren<ui::Text>(true)) {
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = TypeScale::caption.pixelSize;
            label->resizeTextMaxSize = TypeScale::button.pixelSize;
            Localized(label, key);
        }
    CornerBadge(triple->transform(), Icons::video, Palette::danger);
    // A light crosses the plain claim now and then, inside its shape and under its label.
    if (auto* face = dynamic_cast<ui::Image*>(claim->targetGraphic.Get()))
        face->gameObject()->AddComponent<ButtonLightMask>();

    // The coins fly in a layer beside the popup, which closes as they take off.
    GameObject* coins = ui::CreateUI("DailyRewardCoins", parent);
    ui::RectOf(coins)->Stretch();
    GameObject* origin = ui::CreateUI("Origin", coins->transform());
    ui::RectOf(origin)->SetSizeDelta({0, 0});

    auto* reward = root->AddComponent<DailyReward>();
    reward->btnOK = claim;
    reward->btnOKWatchAd = triple;
    reward->txtAmount = amount;
    reward->coinContainer = ui::RectOf(origin);
    reward->coinOrigin = ui::RectOf(bigCoin);
    reward->coin = std::make_shared<engine::Prefab>("DailyCoin", [](Transform* p) {
        ui::Image* c = UiKit::Image("DailyCoin", p, Skin::Instance().coin());
        ui::RectOf(c)->SetSizeDelta({100, 100});
        c->raycastTarget = false;
        return c->gameObject();
    });
    if (scene && scene->target) reward->target = scene->target;
    return reward;
}

}  // namespace DailyPrefabs
