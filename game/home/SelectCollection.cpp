/*
 * Lists the collections that follow the main categories in the catalog, each as a card with a
 * caption and a lock, and leads from a card to the unlock panel. The first show builds the cards
 * through init; later ones only activate the panel. PictureOf chooses a card's picture and is
 * static, so MyPuzzle uses it too. A tap fills the UnlockCollection and slides it in, and the
 * callback given to it slides back here and refreshes that card's lock.
 */
#include "game/home/SelectCollection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"
#include "game/home/CatalogNames.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/home/UnlockCollection.h"
#include "game/resources/ResourceManager.h"

namespace ui = engine::ui;

bool SelectCollection::IsBannerType(const std::string& type) {
    return std::find(lstSpecBanner.begin(), lstSpecBanner.end(), type) != lstSpecBanner.end();
}

ImageData SelectCollection::BannerImage(const std::string& type) {
    // Both names are derived from the type: "Cats" gives "local/Cats_banner" and "Cats_banner".
    return ImageData(type, "local/" + type + "_banner", true, type + "_banner");
}

std::optional<CollectionPicture> SelectCollection::PictureOf(const std::string& type) {
    // The cover is the type's picture "1". A banner type gets a result even without one; any other
    // type then yields none, and callers leave the collection out.
    const std::optional<ImageData> cover = CatalogLookups::getImageData(type, "1");
    // The banner belongs to the cover's type, which is the entry's own type whenever the cover
    // exists; without a cover the entry's type still names the banner.
    if (IsBannerType(type)) return CollectionPicture{BannerImage(cover ? cover->type : type), true};
    if (!cover) return std::nullopt;
    return CollectionPicture{*cover, false};
}

std::string SelectCollection::Caption(int pictureCount, const std::string& title) {
    // Caption(12, "Cats") gives five spaces and 12 on the first line and Cats on the second.
    return "     " + std::to_string(pictureCount) + "\n" + title;
}

bool SelectCollection::IsUnlocked(const std::string& type) {
    const std::vector<std::string>& unlocked = ResourceManager::Get()->playerData().CollectionUnlocked;
    return std::find(unlocked.begin(), unlocked.end(), type) != unlocked.end();
}

void SelectCollection::show() {
    // init must run only once: it adds tiles without clearing the list and adds the back listener
    // without removing an earlier one.
    if (!inited) {
        init();
        inited = true;
    }
    gameObject()->SetActive(true);
}

void SelectCollection::init() {
    const std::shared_ptr<Config>& config = CatalogLookups::configData;
    ui::RectTransform* list = viewContainer.Get();
    if (config && list && btnSelectType) {
        const std::vector<CategoryEntry> entries = Config::ParseCategories(config->categorie);
        // Starts past the main categories, which are not collections. With that many entries or
        // fewer, the loop does not run.
        for (size_t i = Config::kMainCategoryCount; i < entries.size(); ++i) {
            const std::string type = entries[i].type;
            const std::string title = entries[i].title;
            const std::optional<CollectionPicture> shown = PictureOf(type);
            if (!shown) continue;
            ImageView* view = HomeLists::AddTile(btnSelectType, list);
            if (!view) continue;
            engine::GameObject* tile = view->gameObject();
            view->init(shown->picture, Caption(config->getNumImage(type), title), shown->nativeSize);
            CatalogNames::Tag(view->txtMess.Get(), title, Caption(config->getNumImage(type), ""));
            // This sets the lock as of the first show. Since tiles are not rebuilt, a later unlock
            // reaches the card through the callback in OnTileClicked.
            if (ui::Image* lock = view->lockIcon.Get()) lock->gameObject()->SetActive(!IsUnlocked(type));
            engine::Ref<ImageView> viewRef = view;
            if (auto* button = tile->GetComponent<ui::Button>())
                button->onClick.AddListener(
                    this, [this, type, title, viewRef] { OnTileClicked(type, title, viewRef); });
        }
    }
    if (ui::Button* back = btnBackPreview.Get())
        back->onClick.AddListener(this, [this] {
            if (SelectImageScene* scene = selectScene.Get())
                scene->showPanel(scene->allImage.Get(), ui::RectOf(this), -1);
        });
}

void SelectCollection::OnTileClicked(const std::string& type, const std::string& title,
                                     const engine::Ref<ImageView>& tile) {
    UnlockCollection* panel = unlock.Get();
    if (!panel) return;
    engine::Ref<SelectCollection> self = this;
    engine::Ref<UnlockCollection> panelRef = panel;
    // The callback copies the type and holds Refs to both panels and the tile, since it runs after
    // this method has returned. A missing panel stops it; a missing tile only skips the lock.
    panel->show(type, title, CatalogLookups::getImageType(type), [self, panelRef, tile, type] {
        SelectCollection* list = self.Get();
        UnlockCollection* opened = panelRef.Get();
        if (!list || !opened) return;
        list->showPreview(ui::RectOf(list), ui::RectOf(opened), -1);
        // The collection may have been bought meanwhile.
        if (ImageView* view = tile.Get())
            if (ui::Image* lock = view->lockIcon.Get()) lock->gameObject()->SetActive(!IsUnlocked(type));
    });
    // Slides only after show has filled the panel, so the right collection is in view from the
    // start.
    showPreview(ui::RectOf(panel), ui::RectOf(this), -1);
}

void SelectCollection::showPreview(ui::RectTransform* rectShow, ui::RectTransform* rectHide, int dir) {
    if (SelectImageScene* scene = selectScene.Get()) scene->showPanel(rectShow, rectHide, dir);
}

void SelectCollection::OnEnable() {
    HomeLists::Relayout(ui::RectOf(this));
}
