#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/BaseScene.h"

// The general alert: a title, a message, OK and an optional Cancel. The answer (true for OK,
// false for Cancel) is given once the popup is gone, after its close animation, so a caller that
// opens another scene from it does so over a clean stack. Its tip form shows a list of lines
// instead of a message.
class SimpleAlertPopup : public BaseScene {
public:
    static constexpr const char* kAssetPath = "Scenes/Pops/SimpleAlertPopup";

    // The answer; may be empty.
    std::function<void(bool)> callBack;
    // Set in the asset.
    engine::Ref<engine::ui::Text> txtTitle;
    engine::Ref<engine::ui::Text> txtContent;
    // One inactive child per tip line.
    engine::Ref<engine::Transform> trfContentContainer;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnCancel;
    // In the asset, never shown.
    engine::Ref<engine::ui::Button> btnConfirm;

    // An OK-only alert above every other scene. `callback` runs once the popup is gone, however it
    // was closed. None when the asset is missing.
    static SimpleAlertPopup* ShowAlertPopup(const std::string& title, const std::string& message,
                                            std::function<void()> callback);
    // Above every other scene; `showConfirm` has no effect (the confirm button is never shown).
    static SimpleAlertPopup* ShowAlertPopup(const std::string& title, const std::string& message,
                                            std::function<void(bool)> callBack, bool showCancel,
                                            bool showConfirm = false);
    // The same from another asset, not forced above the others.
    static SimpleAlertPopup* ShowAlertPopupAsset(const std::string& assetPath, const std::string& title,
                                                 const std::string& message,
                                                 std::function<void(bool)> callBack, bool showCancel,
                                                 bool showConfirm = false);
    // The tip form from `assetPath`: a line per entry of `lines`, and OK reading `okText`.
    static SimpleAlertPopup* ShowTipPopupAsset(const std::string& assetPath, const std::string& title,
                                               const std::vector<std::string>& lines,
                                               std::function<void()> callback, const std::string& okText);

    // An empty title keeps the asset's. Replaces the buttons' listeners.
    void initPopup(const std::string& title, const std::string& message, std::function<void(bool)> answer,
                   bool showCancel);
    // With `callback`, OK runs it and nothing else (the popup stays open); without, OK answers and
    // closes. Lines beyond the asset's line slots are left out (and logged).
    void initTipPopup(const std::string& title, const std::vector<std::string>& lines,
                      std::function<void()> callback, const std::string& okText);

    // Answer true / false once the popup is gone, and close it. A popup already closing ignores
    // further answers.
    void onOkClick();
    void onCancelClick();
    // Close with no answer.
    void onCloseClick();
    void Close();

private:
    void Answer(bool ok);
    bool IsClosing() const;
};
