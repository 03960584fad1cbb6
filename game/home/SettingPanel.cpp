#include "game/home/SettingPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiTweens.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/LanguageManage.h"

namespace tw = engine::tween;
using vantor::LanguageManage;
using vantor::SystemLanguage;

namespace {

constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
constexpr int kVietnamese = static_cast<int>(SystemLanguage::Vietnamese);

void SetQuietly(const engine::Ref<engine::ui::Toggle>& toggle, bool on) {
    if (engine::ui::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
}

// A list built while hidden has had no layout: laid out now, it opens at its top and still, instead
// of springing from the size it had before.
void ShowFromTop(engine::ui::ScrollRect* list) {
    engine::ui::RectTransform* content = list ? list->content.Get() : nullptr;
    if (!content) return;
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    list->StopMovement();
    content->SetAnchoredPositionY(0);
}

}  // namespace

void SettingPanel::Start() {
    ShowCurrentOptions();
    // Handlers only after the toggles show the stored values, so showing them changes nothing.
    if (auto* t = togSound.Get()) t->onValueChanged.AddListener(this, [this](bool on) { onSelectSound(on); });
    if (auto* t = togRotate.Get())
        t->onValueChanged.AddListener(this, [this](bool on) { onSelectRotate(on); });
    if (auto* t = togMultiSelect.Get())
        t->onValueChanged.AddListener(this, [this](bool on) { onSelectMultible(on); });
    if (auto* t = togEnglish.Get())
        t->onValueChanged.AddListener(this, [this](bool on) {
            if (on) onSelectLanguage(kEnglish);
        });
    if (auto* t = togVietnamese.Get())
        t->onValueChanged.AddListener(this, [this](bool on) {
            if (on) onSelectLanguage(kVietnamese);
        });

    if (auto* b = btnRateus.Get()) b->onClick.AddListener(this, [this] { ShowRateUs(); });
    if (auto* b = btnRateUsNow.Get()) b->onClick.AddListener(this, [this] { HideRateUs(); });
    if (auto* b = btnNotRateUs.Get()) b->onClick.AddListener(this, [this] { HideRateUs(); });
    // Help, the social page, privacy and terms have no destination in this game yet.
    if (auto* b = btnBack.Get()) b->onClick.AddListener(this, [this] { OnBackClicked(); });
    wired_ = true;
}

void SettingPanel::OnEnable() {
    // Every showing starts with the rate sheet put away and the options as they are stored now.
    tw::Kill(RateTweenId());
    if (engine::ui::RectTransform* sheet = rateUsPanel.Get()) {
        sheet->SetAnchoredPositionY(kRatePanelHiddenY);
        if (engine::Transform* backdrop = sheet->parent()) backdrop->gameObject()->SetActive(false);
    }
    ShowFromTop(scrollList.Get());
    if (wired_) ShowCurrentOptions();
}

void SettingPanel::ShowCurrentOptions() {
    SetQuietly(togSound, !vantor::AudioUtility::GetSound()->IsMute());
    SetQuietly(togRotate, engine::PlayerPrefs::GetInt(kRotateKey, 1) == 0);
    SetQuietly(togMultiSelect, engine::PlayerPrefs::GetInt(kMultiSelectKey, 0) > 0);
    LanguageManage& language = LanguageManage::Get();
    if (!language.HasLanguage()) language.initLanguage();
    const bool vietnamese = language.curLangue == kVietnamese;
    // The group keeps one on: switch the new one on first.
    SetQuietly(vietnamese ? togVietnamese : togEnglish, true);
    SetQuietly(vietnamese ? togEnglish : togVietnamese, false);
}

void SettingPanel::OnShow(std::function<void()> closeCB) {
    closeAction = std::move(closeCB);
    if (auto* b = btnBack.Get()) b->interactable = true;
}

void SettingPanel::OnBackClicked() {
    // A second tap while the panel slides away finds the button off.
    if (auto* b = btnBack.Get()) b->interactable = false;
    if (closeAction) closeAction();
}

void SettingPanel::onSelectSound(bool /*enable*/) {
    // Coming back from silence goes to full volume, whatever the volume was before.
    vantor::AudioUtility* sound = vantor::AudioUtility::GetSound();
    sound->SetVolume(sound->IsMute() ? 1.f : 0.f);
}

void SettingPanel::onSelectRotate(bool enable) {
    engine::PlayerPrefs::SetInt(kRotateKey, enable ? 0 : 1);
}

void SettingPanel::onSelectMultible(bool enable) {
    engine::PlayerPrefs::SetInt(kMultiSelectKey, enable ? 1 : 0);
}

void SettingPanel::onSelectLanguage(int languageID) {
    LanguageManage& language = LanguageManage::Get();
    if (language.HasLanguage() && language.curLangue == languageID) return;
    // Every tagged text on screen follows the change.
    language.SelectLanguage(languageID);
}

std::string SettingPanel::RateTweenId() const {
    return "SettingPanel.rate." + std::to_string(GetInstanceID());
}

void SettingPanel::ShowRateUs() {
    engine::ui::RectTransform* sheet = rateUsPanel.Get();
    if (!sheet) return;
    tw::Kill(RateTweenId());
    if (engine::Transform* backdrop = sheet->parent()) backdrop->gameObject()->SetActive(true);
    sheet->SetAnchoredPositionY(kRatePanelHiddenY);
    tw::DOAnchorPosY(sheet, 0.f, kRatePanelSlide)->SetId(RateTweenId());
}

void SettingPanel::HideRateUs() {
    engine::ui::RectTransform* sheet = rateUsPanel.Get();
    if (!sheet) return;
    tw::Kill(RateTweenId());
    engine::Ref<engine::GameObject> backdrop = sheet->parent() ? sheet->parent()->gameObject() : nullptr;
    tw::DOAnchorPosY(sheet, kRatePanelHiddenY, kRatePanelSlide)->SetId(RateTweenId())->OnComplete([backdrop] {
        if (backdrop) backdrop->SetActive(false);
    });
}
