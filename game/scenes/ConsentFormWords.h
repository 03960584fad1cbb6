#pragma once

#include "sdk/consent/ConsentFormPage.h"

// The consent form's texts in the player's language. The form belongs to the services layer, which
// knows nothing of the game's languages, so the game hands it this source when it starts.
class ConsentFormWords {
public:
    // "Consent_Title", "Consent_Body", "Consent_Agree", "Consent_Refuse" in the current language.
    static sdk::consent::ConsentFormTexts Current();
    // Makes every consent form built from now on ask Current().
    static void Install();
};
