#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

// The settings screen of the home screen: the player's options (sound, piece rotation, the
// tray's multi-select, the language), the rate-us sheet and the links. The options are stored at
// once and take effect where they are read: sound now, rotation and multi-select with the next
// game, the language on every tagged text on screen.
class SettingPanel : public engine::Behaviour {
public:
    // 0 = pieces come turned and must be turned back, 1 = off (the default).
    static constexpr const char* kRotateKey = "screenType";
    // Greater than 0: the tray offers its multi-select view.
    static constexpr const char* kMultiSelectKey = "multiselect";
    // Where the rate sheet rests while hidden (below the screen), and how long it slides.
    static constexpr float kRatePanelHiddenY = -1183.f;
    static constexpr float kRatePanelSlide = 0.25f;

    // Set by the scene.
    engine::Ref<engine::ui::Toggle> togSound;
    engine::Ref<engine::ui::Toggle> togRotate;
    engine::Ref<engine::ui::Toggle> togMultiSelect;
    // The language choice: one toggle per language, in one group.
    engine::Ref<engine::ui::Toggle> togEnglish;
    engine::Ref<engine::ui::Toggle> togVietnamese;
    engine::Ref<engine::ui::Button> btnRateus;
    engine::Ref<engine::ui::Button> btnHelp;
    engine::Ref<engine::ui::Button> btnFacebook;
    engine::Ref<engine::ui::Button> btnPrivacy;
    engine::Ref<engine::ui::Button> btnTermOfService;
    engine::Ref<engine::ui::Button> btnBack;
    // The scrolling list of the panel, shown from its top at every showing.
    engine::Ref<engine::ui::ScrollRect> scrollList;
    // The rate sheet; its parent is the backdrop that dims the panel behind it.
    engine::Ref<engine::ui::RectTransform> rateUsPanel;
    engine::Ref<engine::ui::Button> btnRateUsNow;
    engine::Ref<engine::ui::Button> btnNotRateUs;

    // Run by the back button (once per showing).
    std::function<void()> closeAction;

    // Keeps `closeCB` for the back button and makes the button usable again.
    void OnShow(std::function<void()> closeCB);

    // The toggles' handlers.
    void onSelectSound(bool enable);
    void onSelectRotate(bool enable);
    void onSelectMultible(bool enable);
    // Loads the texts of a language (SystemLanguage number) and remembers the choice.
    void onSelectLanguage(int languageID);

    void ShowRateUs();
    void HideRateUs();

    void Start() override;
    void OnEnable() override;

private:
    // The toggles show the stored options, without running their handlers.
    void ShowCurrentOptions();
    void OnBackClicked();
    std::string RateTweenId() const;

    bool wired_ = false;
};
