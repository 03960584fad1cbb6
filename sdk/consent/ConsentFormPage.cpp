/*
 * Shows the consent form on the services' overlay and reports how it ended, once. Show takes the
 * texts, builds a backdrop with a card holding title, body and two buttons, and attaches the page
 * component that keeps the callback. A button press goes through Answer, which destroys the form
 * and passes the choice on. A form destroyed without an answer reports no value from OnDestroy
 * instead, and the answered_ flag keeps the two paths from both reporting.
 */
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

ui::Text* AddText(const char* name, engine::Transform* parent, const std::string& text, int size,
                  ui::Text::FontStyle style, engine::Color color, ui::TextAnchor alignment) {
    engine::GameObject* go = ui::CreateUI(name, parent);
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = style;
    t->color = color;
    t->alignment = alignment;
    // Markup characters in a translated text are shown as they are written.
    t->supportRichText = false;
    // Text does not take presses, so one that lands on a button's label reaches the button's
    // background.
    t->raycastTarget = false;
    return t;
}

// `x` is the offset from the middle of the card's bottom edge. The form passes -205 and 205: at
// 380 wide the buttons cover -395 to -15 and 15 to 395, leaving a gap of 30 inside a card that
// reaches 460 to each side.
ui::Button* AddButton(const char* name, engine::Transform* card, const std::string& label, float x) {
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

ConsentFormTexts ConsentFormPage::CurrentTexts() {
    // A default-constructed set holds the English texts, used whole when the game has set no
    // `texts` source and one by one for the entries it leaves empty.
    const ConsentFormTexts english;
    if (!texts) return english;
    ConsentFormTexts given = texts();
    // A text the game has not translated is better read in English than left blank.
    for (auto [text, fallback] :
         {std::pair{&given.title, &english.title}, std::pair{&given.body, &english.body},
          std::pair{&given.consent, &english.consent}, std::pair{&given.doNotConsent, &english.doNotConsent}})
        if (text->empty()) *text = *fallback;
    return given;
}

ConsentFormPage* ConsentFormPage::Show(Closed onClosed) {
    const ConsentFormTexts words = CurrentTexts();
    ui::Canvas* overlay = Overlay::Canvas();

    engine::GameObject* root = ui::CreateUI(kRootName, overlay->transform());
    ui::RectOf(root)->Stretch();
    // The backdrop catches every press that misses the card, so the scene below gets none.
    auto* backdrop = root->AddComponent<ui::Image>();
    backdrop->color = kBackdrop;
    // Places the form after the other children of the overlay, so it is drawn over a banner or
    // page already there.
    root->transform()->SetAsLastSibling();

    engine::GameObject* card = ui::CreateUI("Card", root->transform());
    ui::RectOf(card)->SetSizeDelta({920, 1000});
    card->AddComponent<ui::Image>()->color = kCard;

    ui::Text* title = AddText("Title", card->transform(), words.title, 64, ui::Text::FontStyle::Bold, kInk,
                              ui::TextAnchor::UpperCenter);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 40;
    title->resizeTextMaxSize = 64;
    ui::RectTransform* titleRect = ui::RectOf(title);
    titleRect->SetAnchors({0, 1}, {1, 1});
    titleRect->SetPivot({0.5f, 1});
    // Width is relative to the card because the anchors span it: 920 - 120 = 800.
    titleRect->SetSizeDelta({-120, 100});
    titleRect->SetAnchoredPosition({0, -70});

    ui::Text* body = AddText("Body", card->transform(), words.body, 40, ui::Text::FontStyle::Normal, kInk,
                             ui::TextAnchor::UpperLeft);
    // The top and bottom insets are both at least 200, which clears the title: it starts 70 below
    // the card's top and is 100 high, so it ends at 170.
    ui::RectOf(body)->Stretch(70, 260, 70, 200);
    // Another language may run longer than the English: the body shrinks rather than spill.
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 30;
    body->resizeTextMaxSize = 40;

    auto* page = root->AddComponent<ConsentFormPage>();
    // The callback is in place before either button can call Answer.
    page->onClosed_ = std::move(onClosed);
    ui::Button* consent = AddButton(kConsentName, card->transform(), words.consent, -205);
    ui::Button* refuse = AddButton(kDoNotConsentName, card->transform(), words.doNotConsent, 205);
    consent->onClick.AddListener(page, [page] { page->Answer(ConsentAnswer::Consent); });
    refuse->onClick.AddListener(page, [page] { page->Answer(ConsentAnswer::DoNotConsent); });

    overlay->ForceUpdateLayout();
    return page;
}

void ConsentFormPage::Answer(ConsentAnswer answer) {
    // The first answer counts; a press on the other button before the form is gone is ignored.
    if (answered_) return;
    // Must come before Destroy: OnDestroy sees the flag and stays silent, where otherwise it would
    // report a form closed without an answer.
    answered_ = true;
    // Taken out of the page so that it can still be called after the form has been given up for
    // destruction.
    Closed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    engine::Destroy(gameObject());
    if (closed) closed(answer);
}

// Covers a form that goes away without a press, for example when its overlay is destroyed. The
// caller still hears back, with nullopt in place of an answer.
void ConsentFormPage::OnDestroy() {
    if (answered_) return;
    answered_ = true;
    Closed closed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (closed) closed(std::nullopt);
}

}  // namespace sdk::consent
