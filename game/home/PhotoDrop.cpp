/*
 * Turns a file dropped on the window into an imported photo and an alert about the outcome.
 * Install ties Accept to the application's drop event; Accept imports the file, words the alert
 * with TitleOf and MessageOf, and may then open the photos panel.
 */
#include "game/home/PhotoDrop.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/home/MyPhotosPanel.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageManage.h"
#include "game/shell/SimpleAlertPopup.h"

namespace PhotoDrop {

void Install() {
    // The flag lasts for the whole run. A second listener would import every dropped file twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Application::fileDropped.AddListener([](const std::string& path) { Accept(path); });
}

std::string TitleOf(const PhotoLibrary::ImportResult& result) {
    return vantor::LanguageManage::Get().getText(result.ok() ? "Photo_Imported_Title"
                                                             : "Photo_Refused_Title");
}

std::string MessageOf(const PhotoLibrary::ImportResult& result) {
    return vantor::LanguageManage::Get().getText(result.MessageKey());
}

PhotoLibrary::ImportResult Accept(const std::string& path) {
    PhotoLibrary::ImportResult result = PhotoLibrary::Shared().ImportFile(path);
    SimpleAlertPopup::ShowAlertPopup(TitleOf(result), MessageOf(result), [] {});
    // On the picture list, the new photo is shown where it now lives.
    if (result.ok())
        if (MyPhotosPanel* panel = MyPhotosPanel::current.Get()) {
            const SelectImageScene* home = panel->selectImage.Get();
            const engine::ui::RectTransform* list = home ? home->allImage.Get() : nullptr;
            // The list must be active together with all its parents, so a photo dropped during
            // another screen opens nothing; a panel that is already switched on is not opened
            // again.
            if (list && list->gameObject()->activeInHierarchy() && !panel->gameObject()->activeSelf())
                panel->Open();
        }
    return result;
}

}  // namespace PhotoDrop
