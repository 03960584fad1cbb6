#include "game/resources/LanguageTextUI.h"

#include "engine/core/GameObject.h"
#include "game/resources/LanguageManage.h"

namespace vantor {

void LanguageTextUI::OnEnable() {
    appliedSinceEnable_ = false;
    languageListener_ = LanguageManage::onLanguageChanged.AddListener(this, [this] {
        if (isReload) initLangue();
    });
    if (!key.empty()) initLangue();
}

void LanguageTextUI::Start() {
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
        const std::string text = addBefore + LanguageManage::Get().getText(key, TextCase::Normal) + addAfter;
        target->text = textcase::Convert(text, txtCase);
    }
    appliedSinceEnable_ = true;
    if (!isReload && !IsDestroying()) engine::Destroy(this);
}

}  // namespace vantor
