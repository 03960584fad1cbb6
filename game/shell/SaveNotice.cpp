/*
 * Shows a scrolling banner whenever saving starts or stops failing, and an alert if the user
 * folder is read-only at start. Start subscribes with a lambda that captures this, so OnDestroy
 * has to remove that listener by its stored id.
 */
#include "game/shell/SaveNotice.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/resources/LanguageManage.h"
#include "game/shell/NotificationMove.h"
#include "game/shell/SimpleAlertPopup.h"

namespace {

std::string Text(const char* key) {
    return vantor::LanguageManage::Get().getText(key);
}

}  // namespace

void SaveNotice::Start() {
    listener_ = engine::PlayerPrefs::saveFailingChanged.AddListener(
        this, [this](bool failing) { OnSaveFailingChanged(failing); });
    if (engine::PlayerPrefs::IsReadOnly() && !toldReadOnly_) {
        toldReadOnly_ = true;
        engine::Log::Warning("another running copy of the game holds the user folder: nothing here will be saved");
        SimpleAlertPopup::ShowAlertPopup(Text("Save_Busy_Header"), Text("Save_Busy_Content"), [] {});
    }
}

void SaveNotice::OnDestroy() {
    engine::PlayerPrefs::saveFailingChanged.RemoveListener(listener_);
}

void SaveNotice::OnSaveFailingChanged(bool failing) {
    // Without a banner asset the change goes unannounced on screen.
    if (NotificationMove* banner = NotificationMove::Get())
        banner->MoveContent(Text(failing ? "Save_Failing" : "Save_Working"));
}
