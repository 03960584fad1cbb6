#include "sdk/consent/ConsentFormPage.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "sdk/common/Overlay.h"

namespace sdk::consent {

namespace ui = engine::ui;

namespace {

constexpr engine::Color kBackdrop{0, 0, 0, 0.6f};
constexpr engine::Color kCard{1, 1, 1, 1};
constexpr engine::Color kInk{0.13f, 0.15f, 0.2f, 1};
constexpr engine::Color kButton{0.1f, 0.43f, 0.86f, 1};

constexpr const char* kTitle = "Your privacy";
constexpr const char* kBody =
    "This game is free because it shows ads.\n\n"
    "With your consent, our ads partner may use an identifier of this device and how you use the "
    "game to pick ads that suit you. Without it you still see ads, but they are not chosen for "
    "you.\n\n"
    "Either way, you can keep playing.";

ui::Text* AddText(const char* name, engine::Transform* parent, const std::string& text, int size,
                  ui::Text::FontStyle style, engine::Color color, ui::TextAnchor alignment) {
    engine::GameObject* go = ui::CreateUI(name, parent);
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = style;
    t->color = color;
    t->alignment = alignment;
    t->supportRichText = false;
    t->raycastTarget = false;
    return t;
}

ui::Button* AddButton(const char* name, engine::Transform* card, const char* label, float x) {
    engine::GameObject* go = ui::CreateUI(name, card);
    ui::RectTransform* rect = ui::RectOf(go);
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetSizeDelta({380, 140});
    rect->SetAnchoredPosition({x, 130});
    auto* background = go->AddComponent<ui::Image>();
    background->color = kButton;
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = background;
    ui::Text* text = AddText("Label", go->transform(), label, 42, ui::Text::FontStyle::Bold,
                             engine::Color::white(), ui::TextAnchor::MiddleCenter);
    ui::RectOf(text)->Stretch(12, 0, 12, 0);
    return button;
}

}  // namespace

ConsentFormPage* ConsentFormPage::Show(Closed onClosed) {
    ui::Canvas* overlay = Overlay::Canvas();

    engine::GameObject* root = ui::CreateUI(kRootName, overlay->transform());
    ui::RectOf(root)->Stretch();
    // The backdrop catches every press that misses the card, so the scene below gets none.
    auto* backdrop = root->AddComponent<ui::Image>();
    backdrop->color = kBackdrop;
    root->transform()->SetAsLastSibling();

    engine::GameObject* card = ui::CreateUI("Card", root->transform());
    ui::RectOf(card)->SetSizeDelta({920, 1000});
    card->AddComponent<ui::Image>()->color = kCard;

    ui::Text* title = AddText("Title", card->transform(), kTitle, 64, ui::Text::FontStyle::Bold, kInk,
                              ui::TextAnchor::UpperCenter);
    ui::RectTransform* titleRect = ui::RectOf(title);
    titleRect->SetAnchors({0, 1}, {1, 1});
    titleRect->SetPivot({0.5f, 1});
    titleRect->SetSizeDelta({-120, 100});
    titleRect->SetAnchoredPosition({0, -70});

    ui::Text* body = AddText("Body", card->transform(), kBody, 40, ui::Text::FontStyle::Normal, kInk,
                             ui::TextAnchor::UpperLeft);
    ui::RectOf(body)->Stretch(70, 260, 70, 200);

    auto* page = root->AddComponent<ConsentFormPage>();
    page->onClosed_ = std::move(onClosed);
    ui::Button* consent = AddButton(kConsentName, card->transform(), "Consent", -205);
    ui::Button* refuse = AddButton(kDoNotConsentName, card->transform(), "Do not consent", 205);
    consent->onClick.AddListener(page, [page] { page->Answer(ConsentAnswer::Consent); });
    refuse->onClick.AddListener(page, [page] { page->Answer(ConsentAnswer::DoNotConsent); });

    overlay->ForceUpdateLayout();
    return page;
}

void ConsentFormPage::Answer(ConsentAnswer answer) {
    if (answered_) return;
    answered_ = true;
    Closed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    engine::Destroy(gameObject());
    if (closed) closed(answer);
}

void ConsentFormPage::OnDestroy() {
    if (answered_) return;
    answered_ = true;
    Closed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (closed) closed(std::nullopt);
}

}  // namespace sdk::consent
