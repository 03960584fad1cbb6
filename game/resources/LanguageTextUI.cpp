/*
 * Puts a key's translated text on a UI text, with OnEnable, Start and the language listener all
 * ending in initLangue.
 */
#include "game/resources/LanguageTextUI.h"

#include "engine/core/GameObject.h"
#include "game/resources/LanguageManage.h"

namespace vantor {

void LanguageTextUI::OnEnable() {
    appliedSinceEnable_ = false;
    // isReload is read when the event fires, so a later change of the field counts.
    languageListener_ = LanguageManage::onLanguageChanged.AddListener(this, [this] {
        if (isReload) initLangue();
    });
    if (!key.empty()) initLangue();
}

void LanguageTextUI::Start() {
    // When OnEnable has applied the text already, the flag is true and Start does not apply it
    // again.
    if (!appliedSinceEnable_) initLangue();
}

void LanguageTextUI::OnDisable() {
    LanguageManage::onLanguageChanged.RemoveListener(languageListener_);
    languageListener_ = 0;
}

void LanguageTextUI::initLangue() {
    engine::ui::Text* target = txtTextToChange.Get();
    if (!target) {
        target = GetComponent<engine::ui::Text>();
        txtTextToChange = target;
    }
    if (target) {
        LanguageManage& language = LanguageManage::Get();
        std::string shown;
        if (fallback.empty()) {
            shown = language.getText(key, TextCase::Normal);
        } else {
            shown = language.findText(key).value_or(fallback);
        }
        // Casing comes after joining, so addBefore and addAfter are cased along with the
        // translation.
        const std::string text = addBefore + shown + addAfter;
        target->text = textcase::Convert(text, txtCase);
    }
    appliedSinceEnable_ = true;
    if (!isReload && !IsDestroying()) engine::Destroy(this);
}

}  // namespace vantor
