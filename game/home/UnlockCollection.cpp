/*
 * Fills the panel with one collection's pictures and, after a purchase, opens the same tiles in
 * place without rebuilding them. show stores the type and the close callback that later clicks
 * work with. Whether the collection is bought is not stored here: show, the unlock button and the
 * tiles each ask SelectCollection::IsUnlocked. Taps on tiles and a shortage of coins are passed on
 * through selectScene, and do nothing when it is unset.
 */
#include "game/home/UnlockCollection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIObject.h"
#include "game/home/CatalogNames.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/progress/PlayerData.h"
#include "game/resources/ResourceManager.h"

namespace ui = engine::ui;

// The listeners are added once and read closeCB and type when clicked, so each show can replace
// those without binding again.
void UnlockCollection::Awake() {
    if (ui::Button* back = btnBackPreview.Get())
        back->onClick.AddListener(this, [this] {
            if (closeCB) closeCB();
        });
    if (ui::Button* buy = btnUnlock.Get()) buy->onClick.AddListener(this, [this] { onUnlockClicked(); });
}

void UnlockCollection::show(const std::string& collectionType, const std::string& itemName,
                            const std::vector<ImageData>& lstItemData, std::function<void()> onClose) {
    closeCB = std::move(onClose);
    type = collectionType;
    const bool unlocked = SelectCollection::IsUnlocked(type);
    if (ui::Button* buy = btnUnlock.Get()) buy->gameObject()->SetActive(!unlocked);
    CatalogNames::Tag(txtItemType.Get(), itemName);

    ui::RectTransform* grid = viewContainer.Get();
    // The old tiles go first, or the pictures of two collections would mix in the grid.
    HomeLists::Clear(grid);
    if (ImageView* hero = mainImg.Get()) {
        // A collection with nothing to show it by leaves no picture of the last one behind.
        const std::optional<CollectionPicture> shown = SelectCollection::PictureOf(type);
        hero->gameObject()->SetActive(shown.has_value());
        if (shown) hero->init(shown->picture, "", true);
    }
    if (grid && btnSelectType) {
        for (const ImageData& picture : lstItemData) {
            // A picture without a file name gets no tile.
            if (picture.fileName.empty()) continue;
            ImageView* view = HomeLists::AddTile(btnSelectType, grid);
            if (!view) continue;
            engine::GameObject* tile = view->gameObject();
            view->init(picture, "", false);
            // The listener keeps a Ref because the tile can be destroyed by a later show;
            // OnTileClicked tests it before use.
            engine::Ref<ImageView> viewRef = view;
            if (auto* button = tile->GetComponent<ui::Button>()) {
                button->interactable = unlocked;
                button->onClick.AddListener(this, [this, viewRef] { OnTileClicked(viewRef); });
            }
            if (ui::Image* lock = view->lockIcon.Get()) lock->gameObject()->SetActive(!unlocked);
        }
    }
    // Comes last: on a closed panel this brings on OnEnable, which lays out and scrolls the grid
    // and so needs the new tiles in place.
    gameObject()->SetActive(true);
}

void UnlockCollection::onUnlockClicked() {
    if (type.empty()) return;
    PlayerData& player = ResourceManager::Get()->playerData();
    // A second tap that arrives after the purchase must not charge again.
    if (SelectCollection::IsUnlocked(type)) {
        ShowUnlocked(true);
        return;
    }
    // Exactly enough is enough: at a cost of 400, a player with 399 coins is sent to the video
    // offer, and one with 400 buys and is left with 0.
    if (player.coin < costUnlock) {
        if (SelectImageScene* scene = selectScene.Get()) scene->watchAdsClicked();
        return;
    }
    // The price is taken as a negative addition to the balance. The tiles are opened after the
    // record holds the purchase, because a tap on them asks the record again.
    player.addCoint(-costUnlock);
    player.unlockCollection(type);
    ShowUnlocked(true);
}

void UnlockCollection::ShowUnlocked(bool unlocked) {
    if (ui::RectTransform* grid = viewContainer.Get())
        for (engine::Transform* t : grid->children()) {
            engine::GameObject* tile = t->gameObject();
            // Tiles being destroyed can still be listed among the grid's children, so they are
            // passed over.
            if (tile->IsDestroying()) continue;
            if (auto* button = tile->GetComponent<ui::Button>()) button->interactable = unlocked;
            if (ImageView* view = tile->GetComponent<ImageView>())
                if (ui::Image* lock = view->lockIcon.Get()) lock->gameObject()->SetActive(!unlocked);
        }
    if (ui::Button* buy = btnUnlock.Get()) buy->gameObject()->SetActive(!unlocked);
}

void UnlockCollection::OnTileClicked(const engine::Ref<ImageView>& tile) {
    ImageView* view = tile.Get();
    SelectImageScene* scene = selectScene.Get();
    // The lock is checked here too, so a preview does not rest on the button's interactable state
    // alone.
    if (!view || !scene || !SelectCollection::IsUnlocked(type)) return;
    // The preview replaces this panel only if PreviewTile returns true; otherwise the panel stays
    // as it is.
    if (HomeLists::PreviewTile(*scene, *view, HomeLists::Either(sprPreview, scene->sprPreview), false))
        showPreview(HomeLists::Either(preview, scene->preview), ui::RectOf(this));
}

void UnlockCollection::showPreview(ui::RectTransform* rectShow, ui::RectTransform* rectHide) {
    if (SelectImageScene* scene = selectScene.Get()) scene->showPanel(rectShow, rectHide, -1);
}

void UnlockCollection::OnEnable() {
    HomeLists::Relayout(ui::RectOf(this));
    HomeLists::ScrollToTop(viewContainer.Get());
}
