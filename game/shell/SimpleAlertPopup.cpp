/*
 * Opens alert and tip popups through MySceneManager and turns their button presses into one
 * answer. The static functions open the asset first and then fill in the returned popup, or return
 * null if there is none. OK and cancel lead to Answer, which registers the caller's function as a
 * closed listener before it starts closing. The close button closes without giving an answer.
 */
#include "game/shell/SimpleAlertPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/resources/LanguageTextUI.h"
#include "game/shell/MySceneManager.h"

namespace {

SimpleAlertPopup* Open(const std::string& path, bool highest) {
    // The manager's default popup effect (ScaleEffect), with the layers reassigned.
    return MySceneManager::Get().Popup<SimpleAlertPopup>(path, nullptr, true, highest);
}

}  // namespace

SimpleAlertPopup* SimpleAlertPopup::ShowAlertPopup(const std::string& title, const std::string& message,
                                                   std::function<void()> callback) {
    // No answer function is passed: the callback is attached to closing itself, so it does not
    // depend on which button was pressed.
    SimpleAlertPopup* popup = ShowAlertPopup(title, message, std::function<void(bool)>(), false);
    if (popup) popup->AddClosedListener(std::move(callback));
    return popup;
}

SimpleAlertPopup* SimpleAlertPopup::ShowAlertPopup(const std::string& title, const std::string& message,
                                                   std::function<void(bool)> callBack, bool showCancel,
                                                   bool /*showConfirm*/) {
    // Asks for the highest layer, unlike the two variants that take an asset path.
    SimpleAlertPopup* popup = Open(kAssetPath, true);
    if (popup) popup->initPopup(title, message, std::move(callBack), showCancel);
    return popup;
}

SimpleAlertPopup* SimpleAlertPopup::ShowAlertPopupAsset(const std::string& assetPath,
                                                        const std::string& title, const std::string& message,
                                                        std::function<void(bool)> callBack, bool showCancel,
                                                        bool /*showConfirm*/) {
    SimpleAlertPopup* popup = Open(assetPath, false);
    if (popup) popup->initPopup(title, message, std::move(callBack), showCancel);
    return popup;
}

SimpleAlertPopup* SimpleAlertPopup::ShowTipPopupAsset(const std::string& assetPath, const std::string& title,
                                                      const std::vector<std::string>& lines,
                                                      std::function<void()> callback,
                                                      const std::string& okText) {
    SimpleAlertPopup* popup = Open(assetPath, false);
    if (popup) popup->initTipPopup(title, lines, std::move(callback), okText);
    return popup;
}

void SimpleAlertPopup::initPopup(const std::string& title, const std::string& message,
                                 std::function<void(bool)> answer, bool showCancel) {
    callBack = std::move(answer);
    engine::Log::Debug("show content   " + message);
    // An empty title leaves the asset's own text in place; initTipPopup overwrites it even with an
    // empty one.
    if (engine::ui::Text* t = txtTitle.Get(); t && !title.empty()) t->text = title;
    if (engine::ui::Text* t = txtContent.Get()) t->text = message;
    if (engine::ui::Button* ok = btnOk.Get()) {
        // Cleared first, so that filling the same popup twice does not make one press count twice.
        ok->onClick.RemoveAllListeners();
        ok->onClick.AddListener(this, [this] { onOkClick(); });
        ok->gameObject()->SetActive(true);
    }
    if (engine::ui::Button* cancel = btnCancel.Get()) {
        cancel->onClick.RemoveAllListeners();
        cancel->onClick.AddListener(this, [this] { onCancelClick(); });
        cancel->gameObject()->SetActive(showCancel);
    }
}

void SimpleAlertPopup::initTipPopup(const std::string& title, const std::vector<std::string>& lines,
                                    std::function<void()> callback, const std::string& okText) {
    if (engine::ui::Text* t = txtTitle.Get()) t->text = title;
    if (engine::ui::Button* ok = btnOk.Get()) {
        engine::Transform* okTransform = ok->transform();
        // The label is looked for under the button's first child only; without one, okText is not
        // used.
        engine::ui::Text* label =
            okTransform->childCount() > 0
                ? okTransform->GetChild(0)->gameObject()->GetComponentInChildren<engine::ui::Text>(true)
                : nullptr;
        if (label) {
            // The caller's words replace the button's own translated label.
            if (auto* translated = label->gameObject()->GetComponent<vantor::LanguageTextUI>())
                engine::Destroy(translated);
            label->text = okText;
        }
        ok->onClick.RemoveAllListeners();
        // A given callback takes the place of onOkClick, so OK then passes through neither Answer
        // nor closePopup, and closing is left to the callback.
        if (callback)
            ok->onClick.AddListener(this, std::move(callback));
        else
            ok->onClick.AddListener(this, [this] { onOkClick(); });
    }
    if (engine::Transform* container = trfContentContainer.Get()) {
        const int slots = container->childCount();
        // Lines fill the container's existing children in order. Five lines with three slots fill
        // all three, log one warning at index 3 and drop the last two; with fewer lines than
        // slots, the remaining slots are left as they were.
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (i >= slots) {
                engine::Log::Warning(
                    engine::Format("SimpleAlertPopup: {0} tip lines, room for {1}", lines.size(), slots));
                break;
            }
            engine::GameObject* line = container->GetChild(i)->gameObject();
            if (auto* text = line->GetComponentInChildren<engine::ui::Text>(true)) text->text = lines[i];
            line->SetActive(true);
        }
    }
    if (engine::ui::Button* cancel = btnCancel.Get()) {
        cancel->onClick.RemoveAllListeners();
        // The tip popup does not set callBack, so unless it was set elsewhere, cancelling closes
        // without calling anyone.
        cancel->onClick.AddListener(this, [this] { onCancelClick(); });
    }
}

bool SimpleAlertPopup::IsClosing() const {
    return state == SceneState::Closing || state == SceneState::Closed;
}

void SimpleAlertPopup::Answer(bool ok) {
    // A second press while the popup closes is ignored; otherwise it would add another listener
    // and the caller could be answered twice.
    if (IsClosing()) return;
    // Read now: the answer belongs to this press, whatever happens to the field meanwhile.
    std::function<void(bool)> answer = callBack;
    // Registered before closePopup, because an effect without animation calls back at once. The
    // lambda holds copies and not this, so it does not need the popup to be alive when it runs.
    AddClosedListener([answer, ok] {
        if (answer) answer(ok);
    });
    closePopup();
}

void SimpleAlertPopup::onOkClick() {
    Answer(true);
}

void SimpleAlertPopup::onCancelClick() {
    Answer(false);
}

// Leaves callBack uncalled: a caller waiting for true or false hears nothing when the popup is
// closed this way.
void SimpleAlertPopup::onCloseClick() {
    if (!IsClosing()) closePopup();
}

// Goes through onCloseClick to share its guard against closing twice.
void SimpleAlertPopup::Close() {
    onCloseClick();
}
