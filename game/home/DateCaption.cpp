/*
 * Keeps a date on screen in the current language. Tag stores the date's parts in a component on
 * the text object, and Apply composes the string from them again whenever the component is enabled
 * or the language changes, so the fields and not the shown text are what must be kept right.
 */
#include "game/home/DateCaption.h"

#include "engine/core/GameObject.h"
#include "game/resources/LanguageManage.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // can't loop for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string DateCaption::MonthName(int month) {
    if (month < 1 || month > 12) return {};
    return vantor::LanguageManage::Get().getText("Month_" + std::to_string(month));
}

std::string DateCaption::DayMonth(int month, int day) {
    std::string text = vantor::LanguageManage::Get().getText("Date_Day_Month");
    // The day and the number first: a month's name never brings a placeholder of its own in.
    ReplaceAll(text, "{day}", std::to_string(day));
    // The closing brace is part of the match, so this leaves "{month}" alone for the next step.
    ReplaceAll(text, "{m}", std::to_string(month));
    ReplaceAll(text, "{month}", MonthName(month));
    return text;
}

DateCaption* DateCaption::Tag(engine::ui::Text* text, Form form, int month, int day,
                              const std::string& addAfter) {
    if (!text) return nullptr;
    auto* caption = text->GetComponent<DateCaption>();
    // An existing caption is reused, so tagging the same text twice leaves one writer with the
    // latest date.
    if (!caption) caption = text->gameObject()->AddComponent<DateCaption>();
    caption->target = text;
    caption->form = form;
    caption->month = month;
    caption->day = day;
    caption->addAfter = addAfter;
    caption->Apply();
    return caption;
}

std::string DateCaption::Compose() const {
    return (form == Form::Month ? MonthName(month) : DayMonth(month, day)) + addAfter;
}

void DateCaption::Apply() {
    engine::ui::Text* text = target.Get();
    if (!text) {
        text = GetComponent<engine::ui::Text>();
        target = text;
    }
    if (text) text->text = Compose();
}

void DateCaption::OnEnable() {
    languageListener_ = vantor::LanguageManage::onLanguageChanged.AddListener(this, [this] { Apply(); });
    // The language may have changed while the listener was off.
    Apply();
}

void DateCaption::OnDisable() {
    vantor::LanguageManage::onLanguageChanged.RemoveListener(languageListener_);
    languageListener_ = 0;
}
