/*
 * Builds the photo tiles from PhotoLibrary when the panel is enabled and clears them when it is
 * disabled. A tap on a tile leads through SelectImageScene to the preview; a tap on its delete
 * button leads through AskDelete and Delete to the library, whose change event comes back as a
 * Refresh. Fill appends without clearing, so the list must be empty before it runs, which
 * OnDisable and Refresh see to.
 */
#include "game/home/MyPhotosPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/PhotoLibrary.h"
#include "game/shell/SimpleAlertPopup.h"

namespace ui = engine::ui;

void MyPhotosPanel::Awake() {
    if (ui::Button* back = btnBack.Get())
        back->onClick.AddListener(this, [this] {
            if (SelectImageScene* scene = selectImage.Get())
                scene->showPanel(scene->allImage.Get(), ui::RectOf(this), -1);
        });
    // Imports made while the panel is open (a drop) show up at once.
    PhotoLibrary::changed.AddListener(this, [this] {
        // A hidden panel skips the change, since OnEnable reads the library afresh; filling now
        // would make that next Fill list each photo twice.
        if (gameObject()->activeInHierarchy()) Refresh();
    });
}

void MyPhotosPanel::OnEnable() {
    Fill();
    HomeLists::Relayout(ui::RectOf(this));
    // Opening the panel starts at the top of the list; Refresh makes no such call, so a change to
    // the library does not ask for a jump.
    HomeLists::ScrollToTop(container.Get());
}

void MyPhotosPanel::OnDisable() {
    HomeLists::Clear(container.Get());
}

void MyPhotosPanel::Open() {
    SelectImageScene* scene = selectImage.Get();
    if (!scene) return;
    scene->showPanel(ui::RectOf(this), scene->allImage.Get(), 1);
}

void MyPhotosPanel::Refresh() {
    HomeLists::Clear(container.Get());
    Fill();
    HomeLists::Relayout(ui::RectOf(this));
}

void MyPhotosPanel::Fill() {
    PhotoLibrary& library = PhotoLibrary::Shared();
    ui::RectTransform* list = container.Get();
    // Without a list or a tile prefab no tiles are made, yet the count and the empty notice below
    // still follow the library.
    if (list && btnPhoto)
        for (const Photo& photo : library.photos()) {
            ImageView* view = HomeLists::AddTile(btnPhoto, list);
            if (!view) continue;
            view->init(PhotoLibrary::PictureOf(photo), photo.title, false);
            engine::Ref<ImageView> viewRef = view;
            if (auto* button = view->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, viewRef] { OnPhotoClicked(viewRef); });
            // The listener keeps its own copy of the id, because the library's photo record may be
            // gone by the time the button is pressed.
            const std::string id = photo.id;
            if (engine::Transform* del = view->transform()->Find(kDeleteName))
                if (auto* button = del->gameObject()->GetComponent<ui::Button>())
                    button->onClick.AddListener(this, [this, id] { AskDelete(id); });
        }
    const int count = static_cast<int>(library.photos().size());
    if (engine::GameObject* e = empty.Get()) e->SetActive(count == 0);
    if (ui::Text* t = txtCount.Get()) t->text = count > 0 ? std::to_string(count) : std::string();
}

void MyPhotosPanel::OnPhotoClicked(const engine::Ref<ImageView>& tile) {
    ImageView* view = tile.Get();
    SelectImageScene* scene = selectImage.Get();
    if (!view || !scene) return;
    std::shared_ptr<engine::Sprite> sprite = HomeLists::SpriteOf(view);
    // A tile gets its picture once it is visible enough, so a tap can come before it has a sprite;
    // the photo is then loaded straight from the library.
    if (!sprite) sprite = PhotoLibrary::Shared().LoadSprite(PhotoLibrary::IdOfUrl(view->imgData.url));
    // The panel gives way to the preview only if the scene accepts the picture.
    if (scene->setPreviewImage(view->imgData.url, sprite, false))
        scene->showPanel(scene->preview.Get(), ui::RectOf(this), 1);
}

void MyPhotosPanel::AskDelete(const std::string& id) {
    vantor::LanguageManage& texts = vantor::LanguageManage::Get();
    // The answer comes through a callback, perhaps after the panel is gone, so the reference is
    // checked again before deleting.
    engine::Ref<MyPhotosPanel> self = this;
    SimpleAlertPopup::ShowAlertPopup(
        texts.getText("Photo_Delete_Title"), texts.getText("Photo_Delete_Content"),
        [self, id](bool yes) {
            if (MyPhotosPanel* panel = self.Get(); panel && yes) panel->Delete(id);
        },
        true);
}

bool MyPhotosPanel::Delete(const std::string& id) {
    // A removal raises the library's change, which lists the photos again.
    if (PhotoLibrary::Shared().Remove(id)) return true;
    vantor::LanguageManage& texts = vantor::LanguageManage::Get();
    SimpleAlertPopup::ShowAlertPopup(texts.getText("Photo_Refused_Title"),
                                     texts.getText("Photo_Delete_Failed"), [] {});
    // A refused removal leaves the tiles as they are, with the alert as the sign of it.
    return false;
}
