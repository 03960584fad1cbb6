#include "game/scenes/ConsentFormWords.h"

#include <string>

#include "game/resources/LanguageManage.h"

namespace {

// A key the language lacks leaves the form's own English text in place, never a "not found" marker.
std::string TextOr(const char* key, const std::string& english) {
    return vantor::LanguageManage::Get().findText(key).value_or(english);
}

}  // namespace

sdk::consent::ConsentFormTexts ConsentFormWords::Current() {
    sdk::consent::ConsentFormTexts words;
    words.title = TextOr("Consent_Title", words.title);
    words.body = TextOr("Consent_Body", words.body);
    words.consent = TextOr("Consent_Agree", words.consent);
    words.doNotConsent = TextOr("Consent_Refuse", words.doNotConsent);
    return words;
}

void ConsentFormWords::Install() {
    sdk::consent::ConsentFormPage::texts = &ConsentFormWords::Current;
}
